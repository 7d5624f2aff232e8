#include <algorithm>
#include <array>
#include <cstring>

#include "catalogue/car_catalogue.h"
#include "catalogue/car_file_reading.h"
#include "catalogue/class_line_scanner.h"
#include "diagnostics/fixed_texts.h"
#include "platform/filesystem.h"
#include "platform/text.h"

namespace quorvane {

namespace {

constexpr std::string_view kClasses = "CLASSES";

// Position of the first CR or LF at or after `from`, or the size.
std::size_t lineEnd(std::string_view bytes, std::size_t from) {
  for (std::size_t i = from; i < bytes.size(); ++i)
    if (bytes[i] == '\r' || bytes[i] == '\n') return i;
  return bytes.size();
}

}  // namespace

// Upper-cases character by character and stops at the first one that differs, so a
// long line costs no more than a short one.
bool startsWithClassesWord(std::string_view line) {
  std::size_t pos = 0;
  for (const char wanted : kClasses) {
    if (pos >= line.size()) return false;
    const auto byte = static_cast<unsigned char>(line[pos]);
    char32_t c;
    if (byte < 0x80) {
      c = byte;
      ++pos;
    } else {
      const platform::Decoded d = platform::decodeUtf8(line, pos);
      if (d.length == 0) return false;  // a byte that is not UTF-8 is no letter
      c = d.codePoint;
      pos += d.length;
    }
    if (platform::simpleUpper(c) != static_cast<char32_t>(wanted)) return false;
  }
  return true;
}

bool ClassLineScanner::decide(std::string_view head) {
  decided_ = true;
  found_ = startsWithClassesWord(head);
  return found_;
}

bool ClassLineScanner::feed(std::string_view bytes) {
  if (keeping_) {
    const std::size_t end = lineEnd(bytes, 0);
    keep(bytes.substr(0, end), end < bytes.size());
    return found_;
  }
  std::size_t i = 0;
  while (!found_ && i < bytes.size()) {
    const std::size_t end = lineEnd(bytes, i);
    const bool complete = end < bytes.size();
    if (!decided_) {
      const std::string_view piece = bytes.substr(i, end - i);
      if (headSize_ == 0 && (complete || piece.size() >= kHeadBytes)) {
        // The common case: no copy.
        if (decide(piece.substr(0, kHeadBytes)) && line_) keep(piece, complete);
      } else {
        const std::size_t take = std::min(kHeadBytes - headSize_, piece.size());
        std::memcpy(head_ + headSize_, piece.data(), take);
        headSize_ += take;
        if ((complete || headSize_ == kHeadBytes) && decide({head_, headSize_}) && line_) {
          line_->assign(head_, headSize_);
          keep(piece.substr(take), complete);
        }
      }
    }
    if (!complete) break;  // the line goes on in the next piece
    // A CR LF gives an empty line between the two, which never qualifies.
    i = end + 1;
    headSize_ = 0;
    decided_ = false;
  }
  return found_;
}

void ClassLineScanner::keep(std::string_view piece, bool complete) {
  keeping_ = false;
  if (line_->size() + piece.size() > kLongestKeptLine) {
    line_->clear();  // too long to be a class line anyone wrote: it tells nothing
    return;
  }
  line_->append(piece);
  keeping_ = !complete;
}

bool ClassLineScanner::finish() {
  if (!found_ && !decided_ && headSize_ > 0 && decide({head_, headSize_}) && line_) line_->assign(head_, headSize_);
  keeping_ = false;  // the end of the text ends the line
  return found_;
}

namespace {

// Reads until `buffer` holds `size` bytes or the file ends; false on a read error.
Result<std::size_t> readAtLeast(platform::InputFile& file, char* buffer, std::size_t capacity, std::size_t size) {
  std::size_t have = 0;
  while (have < size) {
    auto n = file.read(buffer + have, capacity - have);
    if (!n) return n.failure();
    if (n.value() == 0) break;
    have += n.value();
  }
  return have;
}

bool isUtf16Bom(std::string_view bytes) {
  return bytes.size() >= 2 && (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF");
}

}  // namespace

Result<bool> hasClassLine(platform::InputFile& file, std::string* classLine) {
  std::array<char, 8192> buffer;
  // Enough bytes to see any byte-order mark.
  auto first = readAtLeast(file, buffer.data(), buffer.size(), 3);
  if (!first) return first.failure();
  std::string_view bytes(buffer.data(), first.value());

  if (classLine) classLine->clear();
  ClassLineScanner scanner(classLine);
  if (isUtf16Bom(bytes)) {
    // UTF-16 car files are rare and small: decode the whole file at once.
    std::string raw(bytes);
    for (;;) {
      auto n = file.read(buffer.data(), buffer.size());
      if (!n) return n.failure();
      if (n.value() == 0) break;
      raw.append(buffer.data(), n.value());
    }
    return scanner.feed(platform::decodeText(raw)) || scanner.finish();
  }

  bytes = platform::skipUtf8Bom(bytes);
  while (!bytes.empty()) {
    if (scanner.feed(bytes) && !scanner.keepsReading()) return true;
    auto n = file.read(buffer.data(), buffer.size());
    if (!n) return n.failure();
    bytes = std::string_view(buffer.data(), n.value());
  }
  return scanner.finish();
}

Result<bool> hasClassLine(Result<platform::InputFile> opened, std::string* classLine) {
  if (!opened) return opened.failure();
  return hasClassLine(opened.value(), classLine);
}

std::optional<std::string> firstClassLine(const std::string& path) {
  std::string line;
  const Result<bool> found = hasClassLine(platform::InputFile::open(path), &line);
  if (!found || !found.value()) return std::nullopt;
  return line;
}

bool hasClassesLine(const std::string& path, Diagnostics& d) {
  auto result = hasClassLine(platform::InputFile::open(path));
  if (result) return result.value();
  d.trace.line(fixed::kFileUnreadable);
  d.trace.line(result.failure().message());
  return false;
}

}  // namespace quorvane
