#pragma once
// Where a program without a console of its own writes its standard output and error: the
// handle it was started with when that is a file or a pipe (redirected), else the console
// of the program that started it (a command prompt), else nowhere. Lines end in CR LF, as
// Windows text does; a console gets UTF-16, a file or pipe the UTF-8 bytes. A write that
// fails (a closed pipe) ends that stream's writes, never the program.
#include <ostream>
#include <streambuf>
#include <string>

namespace quorvane::win32 {

class HandleOutputBuffer final : public std::streambuf {
 public:
  // `handle` may be null: everything written is then dropped.
  explicit HandleOutputBuffer(void* handle);

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;

 private:
  void write(std::string_view text);
  void* handle_;
  bool console_ = false;
  bool broken_ = false;
  std::string partial_;  // the start of a UTF-8 sequence that the next write completes
};

enum class StandardStream { output, error };

// The handle for `stream` as described above; null when there is none.
void* findStandardHandle(StandardStream stream);

// A stream over findStandardHandle(stream), made once and kept for the whole run.
std::ostream& standardStream(StandardStream stream);

}  // namespace quorvane::win32
