#include "host/files/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/files/ErrorReason.h"

namespace beeldorama::host {
namespace {

BoundedFile Failed(BoundedFile::Outcome outcome, std::string why) { return {outcome, {}, std::move(why)}; }

}  // namespace

BoundedFile ReadBoundedFile(const std::string& path, size_t limit) {
  using Outcome = BoundedFile::Outcome;
  // Non-blocking: a FIFO opens at once, and is then refused for what it is.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    const int error = errno;
    return Failed(error == ENOENT || error == ENOTDIR ? Outcome::Missing : Outcome::Unreadable, ErrorReason(error));
  }
  struct Closer {
    int Descriptor;
    ~Closer() { close(Descriptor); }
  } closer{descriptor};
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return Failed(Outcome::Unreadable, ErrorReason(errno));
  if (!S_ISREG(status.st_mode)) return Failed(Outcome::Unfit, "geen gewoon bestand");
  const std::string tooLarge = "groter dan " + std::to_string(limit / 1024) + " KB";
  if (static_cast<uintmax_t>(status.st_size) > limit) return Failed(Outcome::Unfit, tooLarge);

  // One byte more than the limit tells a file that grew since from one that fits.
  BoundedFile file;
  file.Bytes.resize(limit + 1);
  size_t filled = 0;
  while (filled < file.Bytes.size()) {
    const ssize_t got = read(descriptor, file.Bytes.data() + filled, file.Bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return Failed(Outcome::Unreadable, ErrorReason(errno));
    if (got == 0) break;
    filled += static_cast<size_t>(got);
  }
  if (filled > limit) return Failed(Outcome::Unfit, tooLarge);
  if (filled == 0) return Failed(Outcome::Unfit, "leeg");
  file.Bytes.resize(filled);
  return file;
}

}  // namespace beeldorama::host
