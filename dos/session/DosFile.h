// The files the snapshots need, each call giving DOS's error code: through DOS (dos/int21/DosFile.cpp)
// or the floppy's own file system (dos/boot/BootFile.cpp).
#pragma once

#include <stdint.h>

namespace beeldorama::dos {

// DOS error codes the messages name.
inline constexpr uint16_t kDosFileNotFound = 2;
inline constexpr uint16_t kDosPathNotFound = 3;
inline constexpr uint16_t kDosTooManyOpenFiles = 4;
inline constexpr uint16_t kDosAccessDenied = 5;
inline constexpr uint16_t kDosWriteProtected = 0x13;  // critical errors, failed by the INT 24h handler
inline constexpr uint16_t kDosDriveNotReady = 0x15;
inline constexpr uint16_t kDosGeneralFailure = 0x1F;
inline constexpr uint16_t kDosFileExists = 0x50;
// Not DOS's own: a write that DOS cut short, as it does when the disk is full.
inline constexpr uint16_t kDiskFull = 0xFFFF;
// Nor this: the boot floppy's root folder has no free entry (DOS says only "access denied").
inline constexpr uint16_t kFolderFull = 0xFFFE;
// Nor this: DOSBox's "file not found" to making a file in a folder that is there, on a drive
// that takes no new files.
inline constexpr uint16_t kCannotCreate = 0xFFFD;

class DosFile {
public:
  DosFile() = default;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  ~DosFile() { Close(); }

  // 0 or DOS's error code.
  // Makes a new file; kDosFileExists when something has the name already.
  uint16_t CreateNew(const char* path);
  uint16_t Write(const void* data, uint16_t count);
  // Cuts the file at the position given (from its start).
  uint16_t Truncate(uint32_t length);
  // Puts what was written on the disk, the size in the folder too, and keeps the file open.
  uint16_t Flush();
  uint32_t Position() const { return position_; }
  uint16_t Close();

private:
  int16_t handle_ = -1;
  uint32_t position_ = 0;
  // Through DOS: the file's drive (0 the current one, 1 A:) and its clusters' size, 0 unknown.
  uint8_t drive_ = 0;
  uint16_t clusterBytes_ = 0;
};

// The entries of a folder that match a pattern (DOS's wildcards), hidden ones and folders too:
// false when there is none, or no more. Only one search goes on at a time.
bool FindFirst(const char* pattern);
bool FindNext();
// NAME.EXT of the entry found, as DOS keeps it, and its size in bytes, until the next search.
const char* FoundName();
uint32_t FoundSize();

uint16_t DeleteFile(const char* path);
// Renames onto a name that must be free; kDosFileExists when it is not.
uint16_t RenameFile(const char* from, const char* to);
// Writes to standard output.
void WriteOut(const char* text);

}  // namespace beeldorama::dos
