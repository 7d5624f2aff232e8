#pragma once
// Text is UTF-8 inside; QString only at the window's edge.
#include <QString>
#include <string_view>

namespace quorvane::qt {

inline QString qs(std::string_view utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

}  // namespace quorvane::qt
