// The console trace's way out of a windowed program: files and pipes get the UTF-8 bytes
// with CR LF line ends; a reader that went away never stops the program.
#include "win32/standard_output.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <string>

#include "support/temp_dir.h"

namespace quorvane::win32 {
namespace {

TEST(StandardOutput, AFileGetsTheBytesWithWindowsLineEnds) {
  quorvane::testing::TempDir dir;
  const std::filesystem::path file = dir.path() / "trace.txt";
  HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  {
    HandleOutputBuffer buffer(h);
    std::ostream out(&buffer);
    out << "s = C:\\Games\\GTR\n"
        << "streng = \xC3\x85TR";  // a line cut between writes
    out << " Cup\n\n";
    out.flush();
  }
  CloseHandle(h);
  EXPECT_EQ(quorvane::testing::readBytes(file), "s = C:\\Games\\GTR\r\nstreng = \xC3\x85TR Cup\r\n\r\n");
}

TEST(StandardOutput, AClosedPipeEndsTheWritesButNotTheProgram) {
  HANDLE read = nullptr, write = nullptr;
  ASSERT_TRUE(CreatePipe(&read, &write, nullptr, 0));
  CloseHandle(read);
  HandleOutputBuffer buffer(write);
  std::ostream out(&buffer);
  out << "line one\n" << std::flush;
  out << "line two\n" << std::flush;
  EXPECT_TRUE(out.good()) << "the trace's stream stays usable";
  CloseHandle(write);

  HandleOutputBuffer nowhere(nullptr);  // no standard output at all
  std::ostream none(&nowhere);
  none << "dropped\n" << std::flush;
  EXPECT_TRUE(none.good());
}

}  // namespace
}  // namespace quorvane::win32
