#include "host/files/SafeFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "host/files/ErrorReason.h"

namespace beeldorama::host {
namespace {

std::string Why(int error) { return ErrorReason(error); }

const char* Kind(mode_t mode) {
  if (S_ISLNK(mode)) return "een link";
  if (S_ISDIR(mode)) return "een map";
  if (S_ISREG(mode)) return "een bestand";
  return "iets";
}

bool WriteAll(int descriptor, std::string_view text, int& error) {
  while (!text.empty()) {
    const ssize_t written = write(descriptor, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = written < 0 ? errno : ENOSPC;
      return false;
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

std::optional<SafeFolder> SafeFolder::Open(const std::string& path, bool create, std::string& reason) {
  if (path.empty()) {
    reason = "geen map";
    return std::nullopt;
  }
  if (create && mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
    reason = Why(errno);
    return std::nullopt;
  }
  const int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) {
    reason = Why(errno);
    return std::nullopt;
  }
  return SafeFolder(path, descriptor);
}

SafeFolder::SafeFolder(SafeFolder&& other) noexcept
    : path_(std::move(other.path_)), descriptor_(std::exchange(other.descriptor_, -1)) {}

SafeFolder& SafeFolder::operator=(SafeFolder&& other) noexcept {
  if (this != &other) {
    if (descriptor_ >= 0) close(descriptor_);
    path_ = std::move(other.path_);
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

SafeFolder::~SafeFolder() {
  if (descriptor_ >= 0) close(descriptor_);
}

std::string SafeFolder::FirstEntry(const std::function<bool(std::string_view name)>& matches) const {
  // A descriptor of its own, so the listing starts at the top every time.
  const int listing = openat(descriptor_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return "";
  DIR* entries = fdopendir(listing);
  if (entries == nullptr) {
    close(listing);
    return "";
  }
  std::string first;
  while (const dirent* entry = readdir(entries)) {
    const std::string_view name = entry->d_name;
    if (matches(name) && (first.empty() || name < first)) first = name;
  }
  closedir(entries);
  return first;
}

bool SafeFolder::Holds(const std::string& name) const {
  struct stat status {};
  return fstatat(descriptor_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
}

FileError SafeFolder::InTheWay(const std::string& name) const {
  struct stat status {};
  const char* kind =
      fstatat(descriptor_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 ? Kind(status.st_mode) : "iets";
  return {name, std::string("er staat al ") + kind + " met die naam", true};
}

std::optional<FileError> SafeFolder::WriteNew(const std::string& name, const Filler& fill, FileIdentity* made) const {
  // Exclusive and without following a link: whatever stands under the temporary name stays as it is.
  const std::string temporary = name + ".tmp";
  const int descriptor =
      openat(descriptor_, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    if (errno == EEXIST) return InTheWay(temporary);
    return FileError{name, Why(errno)};
  }
  // Who the file is, to know it again when text is added to it.
  struct stat status {};
  if (fstat(descriptor, &status) != 0) {
    const int error = errno;
    close(descriptor);
    unlinkat(descriptor_, temporary.c_str(), 0);
    return FileError{name, Why(error)};
  }
  std::FILE* file = fdopen(descriptor, "wb");
  if (file == nullptr) {
    const int error = errno;
    close(descriptor);
    unlinkat(descriptor_, temporary.c_str(), 0);
    return FileError{name, Why(error)};
  }
  std::optional<std::string> failure = fill(file);
  if (!failure && (std::fflush(file) != 0 || std::ferror(file) != 0)) failure = Why(errno);
  const int closeError = std::fclose(file) != 0 ? errno : 0;
  if (!failure && closeError != 0) failure = Why(closeError);
  if (failure) {
    unlinkat(descriptor_, temporary.c_str(), 0);
    return FileError{name, *failure};
  }
  // Onto a free name only; a file system that cannot say so takes a link, which never replaces either.
  int renamed = renameat2(descriptor_, temporary.c_str(), descriptor_, name.c_str(), RENAME_NOREPLACE);
  if (renamed != 0 && errno == EINVAL) {
    renamed = linkat(descriptor_, temporary.c_str(), descriptor_, name.c_str(), 0);
    if (renamed == 0) unlinkat(descriptor_, temporary.c_str(), 0);
  }
  if (renamed != 0) {
    const int error = errno;
    unlinkat(descriptor_, temporary.c_str(), 0);
    if (error == EEXIST) return InTheWay(name);
    return FileError{name, Why(error)};
  }
  if (made != nullptr) *made = {status.st_dev, status.st_ino};
  return std::nullopt;
}

std::optional<FileError> SafeFolder::Append(const std::string& name, const FileIdentity& made,
                                            std::string_view text) const {
  // Not blocking: a FIFO put in the file's place fails at once instead of waiting for a reader.
  const int descriptor = openat(descriptor_, name.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    if (errno == ELOOP || errno == ENXIO) return InTheWay(name);
    return FileError{name, Why(errno)};
  }
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_dev != made.Device ||
      status.st_ino != made.Inode) {
    close(descriptor);
    return FileError{name, "er staat een ander bestand met die naam", true};
  }
  int error = 0;
  if (!WriteAll(descriptor, text, error)) {
    // A full disk may have taken part of the text; the file keeps whole pieces only.
    [[maybe_unused]] const int cut = ftruncate(descriptor, status.st_size);
    close(descriptor);
    return FileError{name, Why(error)};
  }
  if (close(descriptor) != 0) return FileError{name, Why(errno)};
  return std::nullopt;
}

void SafeFolder::Remove(const std::string& name) const { unlinkat(descriptor_, name.c_str(), 0); }

std::optional<SafeFolder> SafeFolder::MakeFolder(const std::string& name, int& error) const {
  if (mkdirat(descriptor_, name.c_str(), 0777) != 0) {
    error = errno;
    return std::nullopt;
  }
  // Not through a link that took the new folder's place in between.
  const int descriptor = openat(descriptor_, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) {
    error = errno;
    return std::nullopt;
  }
  return SafeFolder(path_ + "/" + name, descriptor);
}

}  // namespace beeldorama::host
