/*
 * Pulls the library folder paths out of the text in a single pass. Tokens cuts the text into
 * braces and strings, and libraryFolders pairs the strings into keys and values while counting the
 * depth of the braces. A value is kept by its depth and key alone, so the name of the top-level
 * object isn't checked.
 */
#include "platform/steam_library_list.h"

#include <optional>

namespace quorvane::platform::steam {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

struct Token {
  enum class Kind { open, close, text, end } kind;
  std::string text;
  bool quoted = false;
};

class Tokens {
 public:
  explicit Tokens(std::string_view in) : in_(in) {}

  Token next() {
    for (;;) {
      while (pos_ < in_.size() && isBlank(in_[pos_])) ++pos_;
      // Runs again after each comment, since blanks or another comment may follow. Slashes inside
      // a bare word don't end it, because only the start of a token is tested.
      if (in_.substr(pos_, 2) != "//") break;
      const auto eol = in_.find('\n', pos_);
      pos_ = eol == std::string_view::npos ? in_.size() : eol;
    }
    if (pos_ >= in_.size()) return {Token::Kind::end, {}};
    const char c = in_[pos_];
    if (c == '{') return ++pos_, Token{Token::Kind::open, {}};
    if (c == '}') return ++pos_, Token{Token::Kind::close, {}};
    if (c == '"') return quoted();
    std::size_t start = pos_;
    while (pos_ < in_.size() && !isBlank(in_[pos_]) && in_[pos_] != '{' && in_[pos_] != '}' && in_[pos_] != '"') {
      ++pos_;
    }
    return {Token::Kind::text, std::string(in_.substr(start, pos_ - start))};
  }

 private:
  // Backslash escapes as Steam writes them (\\ \" \n \t); any other escaped character
  // stands for itself. An unterminated string ends the text.
  Token quoted() {
    std::string out;
    for (++pos_; pos_ < in_.size(); ++pos_) {
      char c = in_[pos_];
      if (c == '"') return ++pos_, Token{Token::Kind::text, std::move(out), true};
      // A backslash that is the text's last byte has nothing to escape and is taken literally.
      if (c == '\\' && pos_ + 1 < in_.size()) {
        c = in_[++pos_];
        if (c == 'n') c = '\n';
        else if (c == 't') c = '\t';
      }
      out.push_back(c);
    }
    return {Token::Kind::end, {}};
  }

  std::string_view in_;
  std::size_t pos_ = 0;
};

bool isNumber(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Setting bit 0x20 folds ASCII case, so "Path" and "PATH" match too.
bool isPathKey(const std::string& s) {
  return s.size() == 4 && (s[0] | 0x20) == 'p' && (s[1] | 0x20) == 'a' && (s[2] | 0x20) == 't' &&
         (s[3] | 0x20) == 'h';
}

}  // namespace

std::vector<std::string> libraryFolders(std::string_view vdf) {
  std::vector<std::string> folders;
  Tokens tokens(vdf);
  // Depth 1 is inside the top-level object, depth 2 inside one of its entries.
  long depth = 0;
  // Set only on entering depth 2, so it survives deeper objects: in "0" { "apps" { ... } "path"
  // "/x" } the path still counts, while a "path" inside "apps" is at depth 3 and doesn't.
  bool inNumberedEntry = false;
  std::optional<std::string> key;
  for (Token t = tokens.next(); t.kind != Token::Kind::end; t = tokens.next()) {
    switch (t.kind) {
      case Token::Kind::open:
        ++depth;
        if (depth == 2) inNumberedEntry = key && isNumber(*key);
        key.reset();
        break;
      case Token::Kind::close:
        // A stray closing brace at depth 0 is ignored, which keeps the depth from going negative.
        if (depth > 0) --depth;
        key.reset();
        break;
      case Token::Kind::text:
        // Skipped without touching the key, so the pairing of keys and values doesn't shift. A
        // quoted string starting with a bracket is ordinary text.
        if (!t.quoted && !t.text.empty() && t.text.front() == '[') break;  // a condition such as [$WIN32]
        if (!key) {
          key = std::move(t.text);
          break;
        }
        if ((depth == 1 && isNumber(*key)) || (depth == 2 && inNumberedEntry && isPathKey(*key))) {
          folders.push_back(std::move(t.text));
        }
        key.reset();
        break;
      case Token::Kind::end:
        break;
    }
  }
  return folders;
}

}  // namespace quorvane::platform::steam
