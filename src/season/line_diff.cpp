#include "season/line_diff.h"

#include "platform/text.h"

namespace quorvane {

std::vector<DiffLine> lineDiff(std::string_view before, std::string_view after) {
  const std::vector<std::string_view> a = platform::splitLines(before);
  const std::vector<std::string_view> b = platform::splitLines(after);
  std::vector<DiffLine> out;
  // Season files have some seventy lines; a file far larger is no season file a diff helps with.
  constexpr std::size_t kLargest = 4'000'000;
  if ((a.size() + 1) * (b.size() + 1) > kLargest) {
    for (std::string_view line : a) out.push_back({DiffLine::Removed, std::string(line)});
    for (std::string_view line : b) out.push_back({DiffLine::Added, std::string(line)});
    return out;
  }
  // common[i][j]: the longest common order of a[i..] and b[j..].
  const std::size_t w = b.size() + 1;
  std::vector<unsigned> common((a.size() + 1) * w, 0);
  for (std::size_t i = a.size(); i-- > 0;)
    for (std::size_t j = b.size(); j-- > 0;)
      common[i * w + j] = a[i] == b[j] ? common[(i + 1) * w + j + 1] + 1
                                       : std::max(common[(i + 1) * w + j], common[i * w + j + 1]);
  std::size_t i = 0, j = 0;
  while (i < a.size() || j < b.size()) {
    if (i < a.size() && j < b.size() && a[i] == b[j]) {
      out.push_back({DiffLine::Same, std::string(a[i++])});
      ++j;
    } else if (i < a.size() && (j == b.size() || common[(i + 1) * w + j] >= common[i * w + j + 1])) {
      out.push_back({DiffLine::Removed, std::string(a[i++])});
    } else {
      out.push_back({DiffLine::Added, std::string(b[j++])});
    }
  }
  return out;
}

}  // namespace quorvane
