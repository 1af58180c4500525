// A folder the run writes into, held open so that every file lands in it and nowhere else: each
// file is made anew under a temporary name no one else may hold, never through a link, and
// renamed onto a name that is free, so nothing that was there is ever replaced or written through.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace beeldorama::host {

struct FileError {
  std::string Name;    // the file at fault, inside the folder
  std::string Reason;  // what went wrong, in Dutch or as the system says it
  // Something that is not this run's stood where it would write: a link, a file, a folder.
  bool InTheWay = false;
};

// Which file a name was when the run made it, to know it again.
struct FileIdentity {
  dev_t Device = 0;
  ino_t Inode = 0;
};

class SafeFolder {
public:
  // Fills an open file; the reason when it could not.
  using Filler = std::function<std::optional<std::string>(std::FILE* file)>;

  // Opens the folder, making it first when create is set and it is missing (its parents are
  // not made). Null with the reason when it is no folder or cannot be opened.
  static std::optional<SafeFolder> Open(const std::string& path, bool create, std::string& reason);
  SafeFolder(SafeFolder&& other) noexcept;
  SafeFolder& operator=(SafeFolder&& other) noexcept;
  SafeFolder(const SafeFolder&) = delete;
  SafeFolder& operator=(const SafeFolder&) = delete;
  ~SafeFolder();

  const std::string& Path() const { return path_; }
  // The first entry whose name passes the test, in name order; empty when there is none.
  std::string FirstEntry(const std::function<bool(std::string_view name)>& matches) const;
  // Whether anything, a dangling link included, has the name.
  bool Holds(const std::string& name) const;

  // Writes a new file whole as name.tmp, then renames it to name; never replaces a file.
  // Tells which file it made when made is given.
  std::optional<FileError> WriteNew(const std::string& name, const Filler& fill, FileIdentity* made = nullptr) const;
  // Adds text to the end of the file the run made under name; on a failure it is cut back to
  // what it held, so it keeps whole pieces.
  std::optional<FileError> Append(const std::string& name, const FileIdentity& made, std::string_view text) const;
  // Takes away a file the run made.
  void Remove(const std::string& name) const;
  // Makes a new folder inside this one and opens it; never one that is there. Null with errno's
  // code in error when it cannot (EEXIST when something has the name).
  std::optional<SafeFolder> MakeFolder(const std::string& name, int& error) const;

private:
  SafeFolder(std::string path, int descriptor) : path_(std::move(path)), descriptor_(descriptor) {}
  FileError InTheWay(const std::string& name) const;

  std::string path_;
  int descriptor_ = -1;
};

}  // namespace beeldorama::host
