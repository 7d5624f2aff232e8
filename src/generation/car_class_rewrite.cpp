#include "generation/car_class_rewrite.h"

#include <string>
#include <unordered_set>
#include <vector>

#include "diagnostics/fixed_texts.h"
#include "platform/filesystem.h"
#include "platform/text.h"

namespace quorvane {

namespace {

constexpr std::string_view kPrefix = "classes=";

// Names compared by their lower-case form; each keeps the spelling it first came with, and
// they are written in the order they entered.
class ClassSet {
 public:
  bool insert(std::string_view name) {
    if (!keys_.insert(platform::toLower(name)).second) return false;
    names_.emplace_back(name);
    return true;
  }

  std::string classLine() const {
    std::string line(kPrefix);
    line.push_back('"');
    for (std::size_t i = 0; i < names_.size(); ++i) {
      if (i > 0) line.append(", ");
      line.append(names_[i]);
    }
    line.push_back('"');
    return line;
  }

 private:
  std::unordered_set<std::string> keys_;
  std::vector<std::string> names_;
};

// Enters the names of one class line into the set. A comma byte is always a comma, in
// UTF-8 and in any single-byte code page alike, so the walk goes byte by byte.
void collectNames(std::string_view value, ClassSet& set, DebugLog& log) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != ',') continue;
    const std::string_view piece = value.substr(start, i - start);
    log.append(std::string(fixed::kNameRead).append(piece));
    const std::string_view name = platform::trimWhiteSpace(piece);
    if (!name.empty() && set.insert(name)) log.append(fixed::kNameAdded);
    start = i + 1;
  }
  const std::string_view name = platform::trimWhiteSpace(value.substr(start));
  if (!name.empty()) set.insert(name);
}

}  // namespace

// Every leading byte-order mark goes (a file saved twice by a careless editor starts with
// two), so what is written starts with none and the next run reads the same first line.
// A UTF-16 file is decoded: cut into lines as bytes it would be ruined.
std::string_view textOf(std::string_view bytes, std::string& decoded) {
  for (;;) {
    while (platform::skipUtf8Bom(bytes).size() != bytes.size()) bytes = platform::skipUtf8Bom(bytes);
    if (!bytes.starts_with("\xFF\xFE") && !bytes.starts_with("\xFE\xFF")) return bytes;
    decoded = platform::decodeText(bytes);
    bytes = decoded;
  }
}

std::string_view classValue(std::string_view line) {
  std::string_view value = platform::trimWhiteSpace(line.substr(kPrefix.size()));
  const auto first = value.find_first_not_of("\" ");
  if (first == std::string_view::npos) return {};
  const auto last = value.find_last_not_of("\" ");
  return value.substr(first, last - first + 1);
}

bool startsWithClassesAssignment(std::string_view line) {
  if (line.size() < kPrefix.size()) return false;
  for (std::size_t i = 0; i < kPrefix.size(); ++i) {
    char c = line[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kPrefix[i]) return false;
  }
  return true;
}

ClassRewrite rewriteClassLines(std::string_view fileBytes, std::string_view seasonCode, Diagnostics& d) {
  ClassSet set;
  set.insert(seasonCode);
  d.log.append(fixed::kCodeAdded);

  std::string decoded;
  const std::string_view text = textOf(fileBytes, decoded);

  ClassRewrite result;
  result.bytes.reserve(text.size() + text.size() / 16 + seasonCode.size() + 16);
  for (std::string_view line : platform::splitLines(text)) {
    if (startsWithClassesAssignment(line)) {
      result.classLineFound = true;
      collectNames(classValue(line), set, d.log);
      const std::string rewritten = set.classLine();
      d.trace.line(std::string(fixed::kClassLineRead).append(line));
      d.trace.line(rewritten);
      result.bytes.append(rewritten);
    } else {
      d.trace.line(line);
      result.bytes.append(line);
    }
    result.bytes.append("\r\n");
  }
  return result;
}

Result<CarFileUpdate> tagCarFile(const std::string& file, const std::string& seasonCode, Diagnostics& d) {
  // Read everything first: a file that fails to read is never written, so never cut short.
  Result<std::string> content = platform::readFile(file);
  if (!content) {
    const std::string description = content.failure().message();
    d.log.append(fixed::kCodeAdded);
    d.log.append(std::string(fixed::kCarFileReadError) + file);
    d.log.append(std::string(fixed::kCarFileErrorMessage) + description);
    d.trace.line(fixed::kFileUnreadable);
    d.trace.line(description);
    return CarFileUpdate::Unreadable;
  }

  const ClassRewrite rewrite = rewriteClassLines(content.value(), seasonCode, d);
  if (Status written = platform::replaceFile(file, rewrite.bytes); !written) return written.failure();
  return rewrite.classLineFound ? CarFileUpdate::Tagged : CarFileUpdate::NoClassLine;
}

}  // namespace quorvane
