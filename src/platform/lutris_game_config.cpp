/*
 * Finds one value in a YAML text by walking its lines, with indentation alone telling which
 * mapping a line belongs to. The line loop tracks whether it is directly inside `game`, afterKey()
 * splits a key from its value, and scalar() strips quotes and comments from that value. The first
 * `prefix` key met there decides, even when its value turns out unusable.
 */
#include "platform/lutris_game_config.h"

namespace quorvane::platform::lutris {
namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// `key:` followed by the end, a blank or a comment; what comes after the colon.
std::optional<std::string_view> afterKey(std::string_view line, std::string_view key) {
  // The size test comes before the index: a line holding just the key has no character after it.
  if (line.substr(0, key.size()) != key || line.size() == key.size() || line[key.size()] != ':') {
    return std::nullopt;
  }
  std::string_view rest = line.substr(key.size() + 1);
  if (!rest.empty() && rest.front() != ' ' && rest.front() != '\t') return std::nullopt;
  return rest;
}

std::optional<std::string> scalar(std::string_view text) {
  text = trimmed(text);
  if (text.empty()) return std::nullopt;
  std::string out;
  if (text.front() == '\'') {  // '' stands for one quote
    for (std::size_t i = 1; i < text.size(); ++i) {
      if (text[i] != '\'') {
        out.push_back(text[i]);
      } else if (i + 1 < text.size() && text[i + 1] == '\'') {
        out.push_back('\'');
        ++i;
      } else {
        return out.empty() ? std::nullopt : std::optional(out);
      }
    }
    return std::nullopt;  // not closed on its line
  }
  if (text.front() == '"') {
    for (std::size_t i = 1; i < text.size(); ++i) {
      char c = text[i];
      if (c == '"') return out.empty() ? std::nullopt : std::optional(out);
      // Only \t and \n are translated; any other escaped character stands for itself, so \" does
      // not close the value.
      if (c == '\\' && i + 1 < text.size()) {
        c = text[++i];
        if (c == 't') c = '\t';
        else if (c == 'n') c = '\n';
      }
      out.push_back(c);
    }
    return std::nullopt;
  }
  // A block scalar (| or >) has its value on later lines, which are not read here.
  if (text.front() == '|' || text.front() == '>' || text.front() == '#') return std::nullopt;
  // A plain scalar ends before a comment (a # after a blank).
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '#' && (text[i - 1] == ' ' || text[i - 1] == '\t')) {
      text = trimmed(text.substr(0, i));
      break;
    }
  }
  return std::string(text);
}

}  // namespace

std::optional<std::string> gamePrefix(std::string_view yaml) {
  bool inGame = false;
  std::size_t childIndent = 0;  // set by the first line inside `game`
  while (!yaml.empty()) {
    const std::size_t eol = yaml.find('\n');
    std::string_view line = yaml.substr(0, eol);
    // Without the npos case, eol + 1 would wrap to 0 and the last line would be read for ever.
    yaml = eol == std::string_view::npos ? std::string_view() : yaml.substr(eol + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    std::size_t indent = 0;
    while (indent < line.size() && line[indent] == ' ') ++indent;
    const std::string_view content = line.substr(indent);
    if (trimmed(content).empty() || content.front() == '#') continue;

    if (indent == 0) {
      auto rest = afterKey(content, "game");
      inGame = rest && (trimmed(*rest).empty() || trimmed(*rest).front() == '#');
      childIndent = 0;
      continue;
    }
    if (!inGame) continue;
    // With `exe:` at indent 2, a `prefix:` at indent 4 belongs to a deeper mapping and is passed
    // over.
    if (childIndent == 0) childIndent = indent;
    if (indent != childIndent) continue;  // deeper: a value of another key
    if (auto rest = afterKey(content, "prefix")) return scalar(*rest);
  }
  return std::nullopt;
}

}  // namespace quorvane::platform::lutris
