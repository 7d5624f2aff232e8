#include "floors.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <stdexcept>

namespace quorvane::bench {

namespace {

constexpr std::array<const char*, 3> kClasses = {"GT", "NGT", "24H"};

template <class Keep>
std::vector<std::string> entries(const std::string& dir, Keep keep) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return names;
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    unsigned char type = e->d_type;
    if (type == DT_UNKNOWN || type == DT_LNK) {
      struct stat st;
      type = ::fstatat(::dirfd(d), e->d_name, &st, 0) != 0 ? DT_UNKNOWN : S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
    }
    if (keep(name, type)) names.emplace_back(name);
  }
  ::closedir(d);
  return names;
}

std::vector<std::string> subdirectories(const std::string& dir) {
  return entries(dir, [](std::string_view, unsigned char type) { return type == DT_DIR; });
}

bool isCarName(std::string_view name) {
  if (name.size() < 4) return false;
  const std::string_view ext = name.substr(name.size() - 4);
  return ext[0] == '.' && (ext[1] | 0x20) == 'c' && (ext[2] | 0x20) == 'a' && (ext[3] | 0x20) == 'r';
}

std::vector<std::string> carFiles(const std::string& dir) {
  return entries(dir, [](std::string_view name, unsigned char type) { return type == DT_REG && isCarName(name); });
}

// Reads until a line starts with "classes" in any letter case, or the file ends.
bool readToClassLine(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  static constexpr char kWord[] = "classes";
  char buffer[8192];
  bool found = false, matching = true, first = true;
  std::size_t at = 0;
  ssize_t n;
  while (!found && (n = ::read(fd, buffer, sizeof buffer)) > 0) {
    std::size_t i = 0;
    if (first && n >= 3 && buffer[0] == '\xEF' && buffer[1] == '\xBB' && buffer[2] == '\xBF') i = 3;
    first = false;
    for (; i < static_cast<std::size_t>(n); ++i) {
      const char c = buffer[i];
      if (c == '\r' || c == '\n') {
        at = 0;
        matching = true;
      } else if (matching) {
        if ((c | 0x20) != kWord[at]) {
          matching = false;
        } else if (++at == 7) {
          found = true;
          break;
        }
      }
    }
  }
  ::close(fd);
  return found;
}

}  // namespace

std::size_t scanFloor(const std::string& teamsDir, const std::string& locationsDir) {
  std::size_t read = 0;
  for (int pass = 0; pass < 2; ++pass) {
    for (const char* CarClass : kClasses) {
      const std::string classDir = teamsDir + "/" + CarClass + "/";
      for (const std::string& model : subdirectories(classDir)) {
        const std::string modelDir = classDir + model + "/";
        for (const std::string& team : subdirectories(modelDir)) {
          const std::string teamDir = modelDir + team + "/";
          for (const std::string& car : carFiles(teamDir)) {
            readToClassLine(teamDir + car);
            ++read;
          }
        }
      }
    }
  }
  for (const std::string& location : subdirectories(locationsDir)) subdirectories(locationsDir + "/" + location);
  return read;
}

namespace {

std::string readWhole(const std::string& file) {
  std::string content;
  char buffer[1 << 16];
  const int in = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) throw std::runtime_error("cannot read " + file);
  for (ssize_t n; (n = ::read(in, buffer, sizeof buffer)) > 0;) content.append(buffer, static_cast<std::size_t>(n));
  ::close(in);
  return content;
}

std::string temporaryOf(const std::string& file) { return file + ".floor-tmp"; }

void writeTemporary(const std::string& file, const std::string& content, bool sync) {
  const std::string temp = temporaryOf(file);
  const int out = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0 || ::write(out, content.data(), content.size()) != static_cast<ssize_t>(content.size()) ||
      (sync && ::fsync(out) != 0) || ::close(out) != 0)
    throw std::runtime_error("cannot write " + temp);
}

void renameOver(const std::string& file) {
  if (::rename(temporaryOf(file).c_str(), file.c_str()) != 0) throw std::runtime_error("cannot rename " + file);
}

void syncFileSystemOf(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::syncfs(fd) != 0) throw std::runtime_error("cannot sync " + file);
  ::close(fd);
}

}  // namespace

void writeFloor(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    writeTemporary(file, readWhole(file), true);
    renameOver(file);
  }
  if (!files.empty()) syncFileSystemOf(files.front());
}

void batchWriteFloor(const std::vector<std::string>& files) {
  for (const std::string& file : files) writeTemporary(file, readWhole(file), false);
  if (files.empty()) return;
  syncFileSystemOf(files.front());
  for (const std::string& file : files) renameOver(file);
  syncFileSystemOf(files.front());
}

}  // namespace quorvane::bench
