# Cross-builds the core and its tests for 64-bit Windows with Debian's mingw-w64
# (g++-mingw-w64-x86-64); the tests then run under Wine (cmake/wine-run.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUORVANE_MINGW_TRIPLE x86_64-w64-mingw32)

set(CMAKE_FIND_ROOT_PATH /usr/${QUORVANE_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The posix thread model carries the whole C++ thread library.
find_program(CMAKE_C_COMPILER NAMES ${QUORVANE_MINGW_TRIPLE}-gcc-posix ${QUORVANE_MINGW_TRIPLE}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${QUORVANE_MINGW_TRIPLE}-g++-posix ${QUORVANE_MINGW_TRIPLE}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${QUORVANE_MINGW_TRIPLE}-windres)

# Static runtime: the programs need no DLL beside them, in a bare Wine prefix or on Windows.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Test programs (and their discovery) run through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
