/*
 * Does the bare disk work that the program's commands are timed against: whole-file reads shared
 * out over threads, and rewrites through a temporary beside each file that is then renamed over
 * it. The per-file and the batched rewrite use the same helpers and differ in where they sync. A
 * file that cannot be opened, written, synced or renamed ends the floor with std::runtime_error,
 * so a floor that did less work does not pass for a fast one.
 */
#include "floors.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "scan_floor.h"

namespace quorvane::bench {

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

void writeFile(const std::string& path, const std::string& content, bool sync) {
  const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // A short write counts as a failure too. The sync comes before the close because it needs the
  // descriptor.
  if (out < 0 || ::write(out, content.data(), content.size()) != static_cast<ssize_t>(content.size()) ||
      (sync && ::fsync(out) != 0) || ::close(out) != 0)
    throw std::runtime_error("cannot write " + path);
}

void renameOver(const std::string& file) {
  if (::rename(temporaryOf(file).c_str(), file.c_str()) != 0) throw std::runtime_error("cannot rename " + file);
}

void syncFileSystemOf(const std::string& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::syncfs(fd) != 0) throw std::runtime_error("cannot sync " + file);
  ::close(fd);
}

// Keeps the trailing slash: "/w/state/entry" gives "/w/state/".
std::string folderOf(const std::string& file) { return file.substr(0, file.rfind('/') + 1); }

}  // namespace

std::vector<std::string> readAllFloor(const std::vector<std::string>& files, bool ownTables) {
  std::vector<std::string> contents(files.size());
  // Hands out each index once, so no two threads touch the same element of contents and no lock is
  // needed.
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::string failure;
  const auto work = [&] {
    for (std::size_t i; (i = next.fetch_add(1)) < files.size();) try {
        contents[i] = readWhole(files[i]);
      } catch (const std::runtime_error& e) {
        // exchange lets just the first failing thread write the text; the caller reads it after
        // the joins.
        if (!failed.exchange(true)) failure = e.what();
      }
  };
  std::vector<std::thread> helpers;
  // Counts from 1 because the calling thread works as well: 4 CPUs give 3 helpers.
  for (unsigned t = 1; t < usableCpus(); ++t)
    helpers.emplace_back([&] {
      if (ownTables) takeOwnDescriptorTable();
      work();
    });
  work();
  for (std::thread& t : helpers) t.join();
  if (failed) throw std::runtime_error(failure);
  return contents;
}

void journalFloor(const std::string& path, const std::string& bytes) {
  ::unlink(path.c_str());
  writeFile(path, bytes, true);
  const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || ::fsync(dir) != 0) throw std::runtime_error("cannot sync the folder of " + path);
  ::close(dir);
}

void writeFloor(const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    writeFile(temporaryOf(file), readWhole(file), true);
    renameOver(file);
  }
  if (!files.empty()) syncFileSystemOf(files.front());
}

void batchWriteFloor(const std::vector<std::string>& files, const std::vector<std::string>& contents) {
  for (std::size_t i = 0; i < files.size(); ++i) writeFile(temporaryOf(files[i]), contents[i], false);
  if (files.empty()) return;
  // The new contents must be on disk before the first rename; otherwise a crash could leave a
  // file's name on data that was never written.
  syncFileSystemOf(files.front());
  for (const std::string& file : files) renameOver(file);
  syncFileSystemOf(files.front());
}

void batchWriteFloor(const std::vector<std::string>& files) {
  std::vector<std::string> contents;
  for (const std::string& file : files) contents.push_back(readWhole(file));
  batchWriteFloor(files, contents);
}

}  // namespace quorvane::bench
