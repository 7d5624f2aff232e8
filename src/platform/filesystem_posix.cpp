#include "platform/filesystem.h"

namespace quorvane::platform {
// Filled in next; present so the interface links.
namespace {
Failure notYet(std::string_view path) { return {"IOError", "use", std::string(path), "not implemented", "filesystem"}; }
}
bool isDirectory(std::string_view) { return false; }
Result<std::vector<std::string>> listDirectories(std::string_view p) { return notYet(p); }
Result<std::vector<std::string>> listFilesWithExtension(std::string_view p, std::string_view) { return notYet(p); }
Result<std::string> readFile(std::string_view p) { return notYet(p); }
Result<InputFile> InputFile::open(std::string_view p) { return notYet(p); }
InputFile::InputFile(std::string path, std::intptr_t handle) : path_(std::move(path)), handle_(handle) {}
InputFile::InputFile(InputFile&&) noexcept = default;
InputFile& InputFile::operator=(InputFile&&) noexcept = default;
InputFile::~InputFile() = default;
Result<std::size_t> InputFile::read(char*, std::size_t) { return notYet(path_); }
Status replaceFile(std::string_view p, std::string_view) { return notYet(p); }
Status probeExclusive(std::string_view p) { return notYet(p); }
Status deleteFile(std::string_view p) { return notYet(p); }
Status copyToNewFile(std::string_view, std::string_view to) { return notYet(to); }
bool sameFile(std::string_view, std::string_view) { return false; }
void setFaultHook(FaultHook) {}
}  // namespace quorvane::platform
