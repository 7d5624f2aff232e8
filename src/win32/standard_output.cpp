#include "win32/standard_output.h"

#include <windows.h>

#include <memory>

#include "platform/utf16_win32.h"

namespace quorvane::win32 {

namespace {
bool usable(HANDLE h) { return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_UNKNOWN; }

// How many bytes at the end of `text` begin a UTF-8 sequence that is not complete yet.
std::size_t incompleteTail(std::string_view text) {
  const std::size_t n = text.size();
  for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
    const auto c = static_cast<unsigned char>(text[n - back]);
    if ((c & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

std::string withCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}
}  // namespace

HandleOutputBuffer::HandleOutputBuffer(void* handle) : handle_(handle) {
  DWORD mode = 0;
  console_ = handle_ != nullptr && GetConsoleMode(handle_, &mode);
}

HandleOutputBuffer::int_type HandleOutputBuffer::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  const char ch = traits_type::to_char_type(c);
  write(std::string_view(&ch, 1));
  return c;
}

std::streamsize HandleOutputBuffer::xsputn(const char* s, std::streamsize n) {
  write(std::string_view(s, static_cast<std::size_t>(n)));
  return n;
}

void HandleOutputBuffer::write(std::string_view text) {
  if (handle_ == nullptr || broken_) return;
  std::string bytes = withCrLf(text);
  bool ok = true;
  if (console_) {
    // A console shows UTF-16; a sequence cut between two writes waits for its end.
    partial_.append(bytes);
    const std::size_t keep = incompleteTail(partial_);
    const std::wstring wide = platform::win32::widen(std::string_view(partial_).substr(0, partial_.size() - keep));
    partial_.erase(0, partial_.size() - keep);
    DWORD written = 0;
    ok = wide.empty() || WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  } else {
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    while (ok && left > 0) {
      DWORD written = 0;
      ok = WriteFile(handle_, at, static_cast<DWORD>(left), &written, nullptr) && written > 0;
      at += written;
      left -= written;
    }
  }
  if (!ok) broken_ = true;  // a closed pipe or a full disk: the program carries on
}

void* findStandardHandle(StandardStream stream) {
  const DWORD which = stream == StandardStream::output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
  HANDLE h = GetStdHandle(which);
  if (usable(h)) return h;
  // Started from a command prompt: a windowed program has no console, but may write to
  // its parent's. AttachConsole fails harmlessly when there is none or it is attached.
  AttachConsole(ATTACH_PARENT_PROCESS);
  h = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                  0, nullptr);
  return usable(h) ? h : nullptr;
}

std::ostream& standardStream(StandardStream stream) {
  struct Stream {
    explicit Stream(StandardStream s) : buffer(findStandardHandle(s)), out(&buffer) {}
    HandleOutputBuffer buffer;
    std::ostream out;
  };
  // Never destroyed: static objects that write at exit may still use them.
  static Stream* const output = new Stream(StandardStream::output);
  static Stream* const error = new Stream(StandardStream::error);
  return stream == StandardStream::output ? output->out : error->out;
}

}  // namespace quorvane::win32
