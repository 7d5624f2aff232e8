#include "generation/season_icon.h"

#include "catalogue/installation_layout.h"
#include "diagnostics/fixed_texts.h"
#include "platform/filesystem.h"

namespace quorvane {

std::string iconDestination(const std::string& installDir, const std::string& seasonCode) {
  return pathtext::joined(gameDataFolder(installDir), seasonCode + "Icon.tga");
}

namespace {

Status install(const std::string& iconPath, const std::string& destination) {
  if (Status probe = platform::probeExclusive(iconPath); !probe) return probe;
  // Deleting the destination would destroy the only copy when the user picked the
  // installed icon itself; it is already where it belongs.
  if (platform::sameFile(iconPath, destination)) return Done{};
  // Delete-then-copy would leave the season without an icon when the copy fails (a full
  // disk); a replacement keeps the earlier icon until the new one is whole. Like deleting,
  // it refuses a read-only destination and replaces a link there, not what it points to.
  Result<std::string> bytes = platform::readFile(iconPath);
  if (!bytes) return bytes.failure();
  if (bytes.value().empty())
    return Failure{FailureKind::invalidData, "copy", iconPath, "the file is empty, so it is no image", __func__};
  return platform::replaceFile(destination, bytes.value(), platform::Replacement::NewFile);
}

}  // namespace

Status installSeasonIcon(const std::string& iconPath, const std::string& installDir, const std::string& seasonCode,
                         Diagnostics& d) {
  d.log.append("\n" + iconPath);
  const std::string destination = iconDestination(installDir, seasonCode);
  d.log.append("\n" + destination);

  Status installed = install(iconPath, destination);
  if (installed) {
    d.trace.line(fixed::kIconCopied);
  } else {
    d.log.append(std::string(fixed::kIconErrorMessage) + installed.failure().message());
    d.trace.line(fixed::kIconNotCopied);
  }
  return installed;
}

}  // namespace quorvane
