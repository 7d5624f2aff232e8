/*
 * Works on car files' bytes in two ways. The readers have the text decoded by textOf, pick out the
 * class lines and cut each line's value at its commas. removeCodeFromClassLines walks the
 * undecoded bytes instead, so that whatever it does not take off is copied as it stood. Both ways
 * cut with piecesOf and compare names through comparedForm. Nothing is kept between calls.
 */
#include "season/season_code_in_cars.h"

#include "catalogue/installation_layout.h"
#include "generation/car_class_rewrite.h"
#include "platform/text.h"

namespace quorvane {

namespace {

// A half-open range of offsets into the whole line, not into the value, so that withoutCode can
// also copy what stands before the first piece and after the last.
struct Piece {
  std::size_t begin, end;  // between commas, white space included
};

// The pieces of a class line's value, as offsets into the line.
std::vector<Piece> piecesOf(std::string_view line, std::string_view value) {
  std::vector<Piece> pieces;
  if (value.empty()) return pieces;  // may point nowhere
  // The pointer subtraction holds only while `value` is a view into the characters of `line`
  // itself; a value copied elsewhere would give a meaningless offset.
  const std::size_t start = static_cast<std::size_t>(value.data() - line.data());
  std::size_t begin = start;
  for (std::size_t i = start; i < start + value.size(); ++i) {
    if (line[i] != ',') continue;
    pieces.push_back({begin, i});
    begin = i + 1;
  }
  // The last piece has no comma behind it. In "classes=A,,B", with the value beginning at 8, the
  // pieces are [8,9), [10,10) and [11,12): empty ones are kept, and the callers pass over them.
  pieces.push_back({begin, start + value.size()});
  return pieces;
}

// `lowerCode` must have gone through comparedForm already. An empty piece matches nothing, so an
// empty code takes nothing off.
bool names(std::string_view piece, const std::string& lowerCode) {
  const std::string name = comparedForm(piece);
  return !name.empty() && name == lowerCode;
}

// The white space a piece begins with, and the white space it ends with.
std::string_view lead(std::string_view piece) {
  // A piece that is all white space comes back whole, from here and from trail alike.
  const std::string_view t = platform::trimWhiteSpace(piece);
  return t.empty() ? piece : piece.substr(0, static_cast<std::size_t>(t.data() - piece.data()));
}
std::string_view trail(std::string_view piece) {
  const std::string_view t = platform::trimWhiteSpace(piece);
  return t.empty() ? piece : piece.substr(static_cast<std::size_t>(t.data() - piece.data()) + t.size());
}

// One class line with the code taken off, or the line as it was.
std::string withoutCode(std::string_view line, const std::string& lowerCode, bool& changed) {
  const std::string_view value = classValue(line);
  if (value.empty()) return std::string(line);
  const std::vector<Piece> pieces = piecesOf(line, value);
  const auto text = [&](const Piece& p) { return line.substr(p.begin, p.end - p.begin); };
  std::string joined;
  std::size_t keptCount = 0;
  for (const Piece& p : pieces) {
    if (names(text(p), lowerCode)) continue;
    // The comma goes in before the second and later kept pieces, so none is left over at either
    // end: taking A off "classes= A, B" gives "classes= B".
    if (keptCount++ > 0) joined.push_back(',');
    joined.append(text(p));
  }
  // The count shows whether a piece was dropped. `changed` is shared by all the lines of a file,
  // so it is set below and never cleared here.
  if (keptCount == pieces.size()) return std::string(line);
  changed = true;
  // The value keeps the white space it began and ended with, whichever pieces went.
  std::string out(line.substr(0, pieces.front().begin));
  out.append(lead(text(pieces.front())));
  out.append(platform::trimWhiteSpace(joined));
  out.append(trail(text(pieces.back())));
  out.append(line.substr(pieces.back().end));
  return out;
}

bool isUtf16(std::string_view bytes) {
  while (platform::skipUtf8Bom(bytes).size() != bytes.size()) bytes = platform::skipUtf8Bom(bytes);
  return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

}  // namespace

std::vector<std::string> classLinesOf(std::string_view fileBytes) {
  std::string decoded;
  // The lines are copied into strings because the views may point into `decoded`, which goes when
  // this function returns.
  std::vector<std::string> lines;
  for (std::string_view line : platform::splitLines(textOf(fileBytes, decoded)))
    if (startsWithClassesAssignment(line)) lines.emplace_back(line);
  return lines;
}

std::vector<std::string> namesOnClassLine(std::string_view line) {
  std::vector<std::string> names;
  if (!startsWithClassesAssignment(line)) return names;
  for (const Piece& p : piecesOf(line, classValue(line)))
    if (const std::string_view name = platform::trimWhiteSpace(line.substr(p.begin, p.end - p.begin)); !name.empty())
      names.emplace_back(name);
  return names;
}

bool carriesCode(std::string_view fileBytes, std::string_view code) {
  const std::string lowerCode = comparedForm(code);
  for (const std::string& line : classLinesOf(fileBytes))
    for (const Piece& p : piecesOf(line, classValue(line)))
      if (names(std::string_view(line).substr(p.begin, p.end - p.begin), lowerCode)) return true;
  return false;
}

std::vector<std::string> comparedNamesOnClassLines(std::string_view fileBytes) {
  std::vector<std::string> compared;
  for (const std::string& line : classLinesOf(fileBytes))
    for (const std::string& name : namesOnClassLine(line)) compared.push_back(comparedForm(name));
  return compared;
}

std::string comparedForm(std::string_view code) { return platform::toLower(platform::trimWhiteSpace(code)); }

CodeRemoval removeCodeFromClassLines(std::string_view fileBytes, std::string_view code) {
  CodeRemoval result;
  // The bytes go back as they came and `changed` stays false; the code is still looked for, in the
  // decoded text, so that the caller can name the file.
  if (isUtf16(fileBytes)) {
    result.bytes = std::string(fileBytes);
    result.utf16 = carriesCode(fileBytes, code);
    return result;
  }
  const std::string lowerCode = comparedForm(code);
  // Byte-order marks stay where they are; the first line is tested behind them.
  std::string_view rest = fileBytes;
  while (platform::skipUtf8Bom(rest).size() != rest.size()) rest = platform::skipUtf8Bom(rest);
  result.bytes.reserve(fileBytes.size());
  result.bytes.append(fileBytes.substr(0, fileBytes.size() - rest.size()));
  while (!rest.empty()) {
    std::size_t end = rest.find_first_of("\r\n");
    if (end == std::string_view::npos) end = rest.size();
    std::size_t next = end;
    // A "\r\n" pair is one line end of two bytes, a lone "\r" or "\n" one of a single byte. In
    // "a\r\nb" the line ends at 1 and the next begins at 3. A last line without a line end leaves
    // `next` equal to `end`, and nothing is appended for it.
    if (next < rest.size()) next += (rest[next] == '\r' && next + 1 < rest.size() && rest[next + 1] == '\n') ? 2 : 1;
    const std::string_view line = rest.substr(0, end);
    if (startsWithClassesAssignment(line)) {
      result.bytes.append(withoutCode(line, lowerCode, result.changed));
    } else {
      result.bytes.append(line);
    }
    result.bytes.append(rest.substr(end, next - end));
    rest.remove_prefix(next);
  }
  return result;
}

std::vector<std::string> carFilePaths(const std::string& root, const std::vector<CarClass>& classes) {
  std::vector<std::string> paths;
  for (const CarClass& k : classes)
    for (const CarModel& m : k.models)
      for (const Team& t : m.teams)
        for (const std::string& car : t.cars) paths.push_back(carFilePath(root, k.name, m.name, t.name, car));
  return paths;
}

}  // namespace quorvane
