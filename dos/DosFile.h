// Files through DOS (INT 21h): what the snapshots need, each call giving DOS's error code.
#pragma once

#include <stdint.h>

namespace beeldorama::dos {

// DOS error codes the messages name.
inline constexpr uint16_t kDosPathNotFound = 3;
inline constexpr uint16_t kDosTooManyOpenFiles = 4;
inline constexpr uint16_t kDosAccessDenied = 5;
inline constexpr uint16_t kDosWriteProtected = 0x13;  // critical errors, failed by the INT 24h handler
inline constexpr uint16_t kDosDriveNotReady = 0x15;
// Not DOS's own: a write that DOS cut short, as it does when the disk is full.
inline constexpr uint16_t kDiskFull = 0xFFFF;

class DosFile {
public:
  DosFile() = default;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  ~DosFile() { Close(); }

  // 0 or DOS's error code.
  uint16_t Create(const char* path);
  uint16_t OpenToAppend(const char* path);
  uint16_t Write(const void* data, uint16_t count);
  // Cuts the file at the position given (from its start).
  uint16_t Truncate(uint32_t length);
  uint32_t Position() const { return position_; }
  uint16_t Close();

private:
  int16_t handle_ = -1;
  uint32_t position_ = 0;
};

uint16_t DeleteFile(const char* path);
// Renames, replacing a file already there.
uint16_t ReplaceFile(const char* from, const char* to);
// Writes to standard output.
void WriteOut(const char* text);

}  // namespace beeldorama::dos
