/*
 * Gives tests a folder of their own, raw file access and environment variables that go back to
 * their former value. The constructors make the change and the destructors undo it, so the
 * objects' scope decides how long it lasts. A variable that names a TempDir should be declared
 * after it, so that it is restored before the folder goes.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <stdexcept>

namespace quorvane::testing {

namespace fs = std::filesystem;

TempDir::TempDir() {
  std::random_device rd;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate = fs::temp_directory_path() / ("quorvane-test-" + std::to_string(rd()));
    // False means the folder was there already, so another number is tried; other failures throw.
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary directory");
}

TempDir::~TempDir() {
  std::error_code ec;
  // Tests may leave read-only entries behind; give write bits back so removal works.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    // Changing permissions follows links, so a link is skipped lest its target outside the folder
    // be changed.
    if (!it->is_symlink()) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

std::string TempDir::str() const {
  const std::u8string utf8 = path_.u8string();
  return {utf8.begin(), utf8.end()};
}

fs::path utf8Path(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

void writeBytes(const fs::path& file, std::string_view bytes) {
  if (file.has_parent_path()) fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  // Copied at once, since the pointer getenv gives may not survive the change below.
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
#ifdef _WIN32
  // An empty value removes the variable on Windows, so there "" and nullopt do the same.
  _putenv_s(name_.c_str(), value ? value->c_str() : "");
#else
  if (value) setenv(name_.c_str(), value->c_str(), 1);
  else unsetenv(name_.c_str());
#endif
}

ScopedEnv::~ScopedEnv() {
#ifdef _WIN32
  _putenv_s(name_.c_str(), old_ ? old_->c_str() : "");
#else
  if (old_) setenv(name_.c_str(), old_->c_str(), 1);
  else unsetenv(name_.c_str());
#endif
}

}  // namespace quorvane::testing
