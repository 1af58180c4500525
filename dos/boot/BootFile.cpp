// dos/session/DosFile.h on the boot floppy: the snapshots' file calls go straight to its file system.
#include "dos/boot/BootFloppy.h"
#include "dos/session/DosFile.h"

namespace beeldorama::dos {
namespace {

using boot::FileError;
using boot::Floppy;

// The open files: a DosFile's handle is its place here, as DOS's handles are.
constexpr int16_t kOpenFiles = 4;
boot::File openFiles[kOpenFiles];
char foundName[13];

}  // namespace

uint16_t DosFile::CreateNew(const char* path) {
  Close();
  int16_t slot = 0;
  while (slot < kOpenFiles && openFiles[slot].IsOpen()) ++slot;
  if (slot == kOpenFiles) return kDosTooManyOpenFiles;
  if (const FileError error = Floppy().CreateNew(path, openFiles[slot]); error != FileError::None)
    return boot::DosError(error);
  handle_ = slot;
  position_ = 0;
  return 0;
}

uint16_t DosFile::Write(const void* data, uint16_t count) {
  if (handle_ < 0) return kDosAccessDenied;
  uint16_t done = 0;
  const FileError error = Floppy().Write(openFiles[handle_], data, count, done);
  position_ += done;
  return boot::DosError(error);
}

uint16_t DosFile::Truncate(uint32_t length) {
  if (handle_ < 0) return kDosAccessDenied;
  if (const FileError error = Floppy().Truncate(openFiles[handle_], length); error != FileError::None)
    return boot::DosError(error);
  position_ = length;
  return 0;
}

uint16_t DosFile::Flush() {
  if (handle_ < 0) return kDosAccessDenied;
  return boot::DosError(Floppy().Flush(openFiles[handle_]));
}

uint16_t DosFile::Close() {
  if (handle_ < 0) return 0;
  const FileError error = Floppy().Close(openFiles[handle_]);
  handle_ = -1;
  return boot::DosError(error);
}

bool FindFirst(const char* pattern) { return Floppy().FindFirst(pattern, foundName); }
bool FindNext() { return Floppy().FindNext(foundName); }
const char* FoundName() { return foundName; }
uint32_t FoundSize() { return Floppy().FoundSize(); }

uint16_t DeleteFile(const char* path) { return boot::DosError(Floppy().Delete(path)); }

uint16_t RenameFile(const char* from, const char* to) { return boot::DosError(Floppy().Rename(from, to)); }

}  // namespace beeldorama::dos
