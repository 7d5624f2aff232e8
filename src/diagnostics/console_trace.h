#pragma once
// The console trace: lines on standard output, buffered and written out at the end of
// each operation (flush), so a scan of thousands of files makes few system calls. A trace
// that cannot be written (standard output closed, or a pipe whose reader has gone) is
// dropped, and the program goes on.
#include <ostream>
#include <string>
#include <string_view>

namespace quorvane {

class ConsoleTrace {
 public:
  explicit ConsoleTrace(std::ostream& out);
  ~ConsoleTrace();
  ConsoleTrace(const ConsoleTrace&) = delete;
  ConsoleTrace& operator=(const ConsoleTrace&) = delete;

  void line(std::string_view text);
  // Whole lines, each ended with "\n", as another trace collected them.
  void lines(std::string_view text);
  // `format` with its "{0}" replaced by `description`, as one line.
  void error(std::string_view format, std::string_view description);
  void flush();

 private:
  void write(std::string_view text);
  std::ostream& out_;
  std::string pending_;
};

}  // namespace quorvane
