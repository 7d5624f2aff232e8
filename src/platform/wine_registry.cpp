#include "platform/wine_registry.h"

#include <vector>

#include "platform/text.h"

namespace quorvane::platform::wine {
namespace {

constexpr std::string_view kHeader = "WINE REGISTRY Version 2";
constexpr char32_t kReplacement = 0xFFFD;

bool isSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDFFF; }
bool isHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isOctal(char c) { return c >= '0' && c <= '7'; }

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Wine holds names and strings as UTF-16; this turns its units (and raw code points) into
// UTF-8, joining surrogate pairs and replacing lone surrogates.
class Utf8Builder {
 public:
  void unit(char32_t u) {
    if (high_ != 0) {
      const char32_t high = high_;
      high_ = 0;
      if (isSurrogate(u) && !isHighSurrogate(u)) {
        appendUtf8(out_, 0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00));
        return;
      }
      appendUtf8(out_, kReplacement);
    }
    if (isHighSurrogate(u)) high_ = u;
    else appendUtf8(out_, isSurrogate(u) ? kReplacement : u);
  }
  void codePoint(char32_t c) {
    if (c <= 0xFFFF) return unit(c);
    flush();
    appendUtf8(out_, c);
  }
  std::string take() {
    flush();
    return std::move(out_);
  }

 private:
  void flush() {
    if (high_ != 0) appendUtf8(out_, kReplacement);
    high_ = 0;
  }
  std::string out_;
  char32_t high_ = 0;
};

// The lines of the file one by one; Wine writes LF, a CR before it is tolerated.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  bool next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

std::string_view skipBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

enum class Kind { malformed, string, other };
struct Value {
  Kind kind;
  std::string text;
};

// Bytes written as "43,00,3a,00," with lines ending in a backslash continued on the next.
std::optional<std::string> parseHexBytes(std::string_view line, Lines& lines) {
  std::string bytes;
  for (;;) {
    while (!line.empty() && hexValue(line.front()) >= 0) {
      int byte = 0;
      for (int digits = 0; !line.empty() && hexValue(line.front()) >= 0; ++digits) {
        if (digits == 2) return std::nullopt;  // more than a byte
        byte = byte * 16 + hexValue(line.front());
        line.remove_prefix(1);
      }
      bytes.push_back(static_cast<char>(byte));
      line = skipBlanks(line);
      if (line.starts_with(',')) line = skipBlanks(line.substr(1));
    }
    if (!line.starts_with('\\')) return bytes;
    if (!lines.next(line)) return std::nullopt;  // the file ends inside the value
    line = skipBlanks(line);
  }
}

std::string decodeUtf16Le(std::string_view bytes) {
  Utf8Builder out;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {  // an odd last byte is no unit
    out.unit(static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) |
                                  static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return out.take();
}

Value quoted(std::string_view afterQuote) {
  auto text = unescape(afterQuote, '"');
  if (!text) return {Kind::malformed, {}};
  return {Kind::string, std::move(text->text)};
}

// The data after "=": the value types Wine writes, strings decoded, the others only named.
Value parseData(std::string_view data, Lines& lines) {
  if (data.starts_with("\"")) return quoted(data.substr(1));
  if (data.starts_with("str:\"")) return quoted(data.substr(5));
  if (data.starts_with("str(2):\"")) return quoted(data.substr(8));  // REG_EXPAND_SZ
  if (data.starts_with("str(7):\"") || data.starts_with("dword:") || data.starts_with("hex:")) {
    return {Kind::other, {}};
  }
  if (!data.starts_with("hex(")) return {Kind::malformed, {}};
  data.remove_prefix(4);
  unsigned long type = 0;
  std::size_t digits = 0;
  for (; digits < data.size() && hexValue(data[digits]) >= 0; ++digits) {
    if (digits == 8) return {Kind::malformed, {}};
    type = type * 16 + static_cast<unsigned long>(hexValue(data[digits]));
  }
  if (digits == 0 || !data.substr(digits).starts_with("):")) return {Kind::malformed, {}};
  if (type != 1 && type != 2) return {Kind::other, {}};  // REG_SZ, REG_EXPAND_SZ
  auto bytes = parseHexBytes(skipBlanks(data.substr(digits + 2)), lines);
  if (!bytes) return {Kind::malformed, {}};
  return {Kind::string, decodeUtf16Le(*bytes)};
}

// Most key names in a system.reg are plain ASCII with only their separators escaped
// ("Software\\Classes\\..."). For those the name is compared here as it stands, without
// unescaping or case mapping every header of a file of megabytes; true when `header`
// (after its '[') is such a name, with `matched` the wanted key it equals, if any.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);  // no wanted key
bool matchPlainHeader(std::string_view header, const std::vector<std::string>& wantedKeys, std::size_t& matched) {
  std::size_t length = 0;  // of the name once unescaped
  std::size_t end = 0;
  for (;; ++end) {
    if (end == header.size()) return false;  // no ']': left to the full reading
    const unsigned char c = static_cast<unsigned char>(header[end]);
    if (c == ']') break;
    if (c < 0x20 || c >= 0x7F) return false;
    if (c == '\\') {
      if (end + 1 == header.size() || header[end + 1] != '\\') return false;
      ++end;
    }
    ++length;
  }
  matched = kNone;
  for (std::size_t k = 0; k < wantedKeys.size() && matched == kNone; ++k) {
    const std::string& key = wantedKeys[k];
    if (key.size() != length) continue;
    std::size_t i = 0;
    for (std::size_t at = 0; at < end; ++at, ++i) {
      char c = header[at];
      if (c == '\\') ++at;
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != key[i]) break;
    }
    if (i == length) matched = k;
  }
  return true;
}

}  // namespace

std::optional<Unescaped> unescape(std::string_view s, char end) {
  Utf8Builder out;
  std::size_t i = 0;
  auto raw = [&] {
    const Decoded d = decodeUtf8(s, i);
    if (d.length == 0) {
      out.codePoint(static_cast<unsigned char>(s[i]));
      ++i;
    } else {
      out.codePoint(d.codePoint);
      i += d.length;
    }
  };
  while (i < s.size()) {
    if (s[i] == end) return Unescaped{out.take(), i + 1};
    if (s[i] != '\\') {
      raw();
      continue;
    }
    if (++i == s.size()) break;
    const char c = s[i];
    switch (c) {
      case 'a': out.unit(0x07); ++i; break;
      case 'b': out.unit(0x08); ++i; break;
      case 'e': out.unit(0x1B); ++i; break;
      case 'f': out.unit(0x0C); ++i; break;
      case 'n': out.unit(0x0A); ++i; break;
      case 'r': out.unit(0x0D); ++i; break;
      case 't': out.unit(0x09); ++i; break;
      case 'v': out.unit(0x0B); ++i; break;
      case 'x': {
        ++i;
        char32_t unit = 0;
        std::size_t digits = 0;
        for (; digits < 4 && i < s.size() && hexValue(s[i]) >= 0; ++digits, ++i) {
          unit = unit * 16 + static_cast<char32_t>(hexValue(s[i]));
        }
        out.unit(digits == 0 ? U'x' : unit);
        break;
      }
      default:
        if (isOctal(c)) {
          char32_t unit = 0;
          for (std::size_t digits = 0; digits < 3 && i < s.size() && isOctal(s[i]); ++digits, ++i) {
            unit = unit * 8 + static_cast<char32_t>(s[i] - '0');
          }
          out.unit(unit);
        } else {
          raw();  // "\\", "\"" and any other character stand for themselves
        }
    }
  }
  return std::nullopt;
}

std::optional<std::string> findStringValue(std::string_view systemReg,
                                           std::span<const std::string_view> keyPaths,
                                           std::string_view valueName) {
  Lines lines(systemReg);
  std::string_view line;
  if (!lines.next(line) || line != kHeader) return std::nullopt;

  std::vector<std::string> wantedKeys;
  for (std::string_view key : keyPaths) wantedKeys.push_back(toLower(key));
  const std::string wantedValue = toLower(valueName);

  // Per wanted key, the value as last defined (Wine lets a later line replace an earlier one).
  std::vector<std::optional<Value>> found(keyPaths.size());
  std::size_t section = kNone;  // which wanted key the current section is, if any

  while (lines.next(line)) {
    line = skipBlanks(line);
    if (line.empty()) continue;
    if (line.front() == '[') {  // "[Software\\SBDT AB\\GTR] 1700000000"
      section = kNone;
      if (matchPlainHeader(line.substr(1), wantedKeys, section)) continue;
      if (auto name = unescape(line.substr(1), ']')) {
        const std::string lowered = toLower(name->text);
        for (std::size_t k = 0; k < wantedKeys.size() && section == kNone; ++k) {
          if (wantedKeys[k] == lowered) section = k;
        }
      }
      continue;
    }
    // Comments (;), options (#arch=, #time=) and lines Wine would reject are passed over,
    // as are continuation lines of values not read here (they start with a hex digit).
    if (section == kNone || (line.front() != '"' && line.front() != '@')) continue;

    std::string name;
    std::string_view rest;
    if (line.front() == '@') {  // the key's default value
      rest = line.substr(1);
    } else {
      auto unescaped = unescape(line.substr(1), '"');
      if (!unescaped) continue;
      name = std::move(unescaped->text);
      rest = line.substr(1 + unescaped->consumed);
    }
    rest = skipBlanks(rest);
    if (!rest.starts_with('=') || toLower(name) != wantedValue) continue;
    Value value = parseData(skipBlanks(rest.substr(1)), lines);
    if (value.kind != Kind::malformed) found[section] = std::move(value);
  }

  for (auto& value : found) {
    if (!value) continue;
    if (value->kind != Kind::string) return std::nullopt;
    // Windows callers see a string up to its terminator; a path cannot hold a NUL anyway.
    if (auto nul = value->text.find('\0'); nul != std::string::npos) value->text.resize(nul);
    return std::move(value->text);
  }
  return std::nullopt;
}

}  // namespace quorvane::platform::wine
