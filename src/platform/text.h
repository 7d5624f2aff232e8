#pragma once
// Text as the simulator's files hold it: UTF-8 bytes (or not quite), three kinds of
// line end, an optional byte-order mark. Nothing here rejects bytes that are not UTF-8.
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::platform {

// The text without a leading UTF-8 byte-order mark.
std::string_view skipUtf8Bom(std::string_view bytes);

// Lines ended by CR LF, a lone CR or a lone LF; a last line without a line end counts.
// The empty text has no lines. The views point into `text`.
std::vector<std::string_view> splitLines(std::string_view text);

// The bytes as UTF-8: a UTF-16 (LE or BE) byte-order mark makes them UTF-16, a UTF-8
// one is dropped, anything else is returned as it is.
std::string decodeText(std::string_view bytes);

// Unicode simple case mapping of UTF-8 text; bytes that are not valid UTF-8 stay as they are.
std::string toLower(std::string_view utf8);
std::string toUpper(std::string_view utf8);
char32_t simpleLower(char32_t c);
char32_t simpleUpper(char32_t c);

// Unicode White_Space: blank, tab, line ends and the other space characters.
bool isWhiteSpace(char32_t c);
// Unicode control characters (Cc): C0, DEL and C1.
bool isControl(char32_t c);
// Unicode format characters (Cf): invisible ones such as the zero-width space, the word
// joiner, the byte-order mark and the bidirectional controls.
bool isFormatCharacter(char32_t c);
// `text` without white space at either end.
std::string_view trimWhiteSpace(std::string_view text);

// Decodes one UTF-8 sequence at `pos`: its code point and length, or length 0 when the
// bytes there are not valid UTF-8.
struct Decoded {
  char32_t codePoint;
  std::size_t length;
};
Decoded decodeUtf8(std::string_view text, std::size_t pos);

// A character that single-line text drops: every line break a reader may take as one (CR,
// LF, VT, FF, NEL, U+2028, U+2029) and every other control character (U+0000 to U+001F,
// U+007F to U+009F). Such text reaches the season file, where any of them would split a
// line, and file names.
bool dropsFromSingleLine(char32_t c);

// The UTF-8 text without the characters above. Bytes that are not UTF-8 stay as they are:
// a track's folder name in a Windows code page must reach the file unchanged.
std::string singleLine(std::string_view utf8);
void appendUtf8(std::string& out, char32_t c);

}  // namespace quorvane::platform
