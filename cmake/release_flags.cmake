# Flags every build of the program gets on top of the warning policy: a build that does
# not depend on the folder it is made in, and the usual hardening of a Linux program.
# Included by the top CMakeLists.txt; adds to quorvane_options, which every target links.

# The same sources built in another folder give the same bytes: the folders' names leave
# the debug information, __FILE__ and the build id computed over both. The build folder
# comes last: GCC and Clang try the last map first, and it usually lies inside the sources.
if(NOT MSVC)
  target_compile_options(quorvane_options INTERFACE
    -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=build/)
endif()

# Hardening of the ELF programs: glibc's checked string and memory functions, and
# relocations read-only after start-up. _FORTIFY_SOURCE needs the optimiser (at -O0 glibc
# warns, which -Werror makes fatal), and the sanitizers want the unchecked functions they
# intercept, so the Debug, sanitize and fuzz builds go without it. A packager's own
# _FORTIFY_SOURCE in CXXFLAGS is left as it is.
if(NOT WIN32 AND NOT APPLE AND NOT MSVC)
  if(NOT QUORVANE_SANITIZE AND NOT QUORVANE_FUZZ AND NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
    target_compile_definitions(quorvane_options INTERFACE
      $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
  endif()
  target_link_options(quorvane_options INTERFACE LINKER:-z,relro LINKER:-z,now)
endif()
