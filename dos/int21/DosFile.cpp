#include "dos/session/DosFile.h"

#include "dos/int21/DosCall.h"
#include "dos/runtime/TextLength.h"

namespace beeldorama::dos {
namespace {

uint16_t ErrorOf(const Registers& r) { return r.Carry ? r.Ax : 0; }

// DOS's disk transfer area for the searches: static, as DOS keeps pointing at it afterwards.
char transferArea[43];
constexpr uint16_t kFoundSizeAt = 0x1A;
constexpr uint16_t kFoundNameAt = 0x1E;
// Hidden, system and folders besides the ordinary files.
constexpr uint16_t kEveryEntry = 0x16;
constexpr uint8_t kFromStart = 0;
constexpr uint16_t kStandardOutput = 1;

void UseTransferArea() { DosCall(DosFunction::SetTransferArea, {.Dx = NearOffset(transferArea)}); }

constexpr uint16_t kNoSuchDrive = 0xFFFF;

// The drive a path names, as DOS numbers them: 0 for the current one, 1 for A:.
uint8_t DriveOf(const char* path) {
  if (path[0] == '\0' || path[1] != ':') return 0;
  return static_cast<uint8_t>((path[0] & ~0x20) - 'A' + 1);
}

// MSCDEX's check of a drive (0 for A:): BX its signature, AX not 0 for a CD-ROM.
constexpr uint16_t kMscdexDriveCheck = 0x150B;
constexpr uint16_t kMscdexSignature = 0xADAD;

// DOSBox answers "file not found" when a drive will not make a file in a folder that is there: a
// CD-ROM's is write-protected, any other's is the folder's own refusal.
uint16_t CreateRefused(const char* path) {
  uint8_t drive = DriveOf(path);
  drive = drive == 0 ? static_cast<uint8_t>(DosCall(DosFunction::GetCurrentDrive).Ax) : static_cast<uint8_t>(drive - 1);
  Registers r;
  r.Ax = kMscdexDriveCheck;
  r.Cx = drive;
  Interrupt0x2F(r);
  return r.Bx == kMscdexSignature && r.Ax != 0 ? kDosWriteProtected : kCannotCreate;
}

}  // namespace

uint16_t DosFile::CreateNew(const char* path) {
  Close();
  // Normal attributes; fails on a file that is there.
  const Registers r = DosCall(DosFunction::CreateNewFile, {.Dx = NearOffset(path)});
  if (r.Carry) return r.Ax == kDosFileNotFound ? CreateRefused(path) : r.Ax;
  handle_ = static_cast<int16_t>(r.Ax);
  position_ = 0;
  drive_ = DriveOf(path);
  const Registers space = DosCall(DosFunction::GetFreeSpace, {.Dx = drive_});
  const uint32_t clusterBytes = static_cast<uint32_t>(space.Ax) * space.Cx;
  clusterBytes_ = space.Ax == kNoSuchDrive || clusterBytes > 0xFFFF ? 0 : static_cast<uint16_t>(clusterBytes);
  return 0;
}

uint16_t DosFile::Write(const void* data, uint16_t count) {
  if (handle_ < 0) return kDosAccessDenied;
  // DOSBox's FAT driver, out of clusters in the middle of a write, writes the rest into the
  // root folder: a write that needs more clusters than are free is never asked of DOS.
  if (clusterBytes_ != 0) {
    const uint32_t held = (position_ + clusterBytes_ - 1) / clusterBytes_ * clusterBytes_;
    if (position_ + count > held) {
      const Registers space = DosCall(DosFunction::GetFreeSpace, {.Dx = drive_});
      if (space.Ax != kNoSuchDrive && held + static_cast<uint32_t>(space.Bx) * clusterBytes_ < position_ + count)
        return kDiskFull;
    }
  }
  const Registers r =
      DosCall(DosFunction::WriteFile, {.Bx = static_cast<uint16_t>(handle_), .Cx = count, .Dx = NearOffset(data)});
  if (r.Carry) return r.Ax;
  position_ += r.Ax;
  return r.Ax == count ? 0 : kDiskFull;
}

uint16_t DosFile::Truncate(uint32_t length) {
  if (handle_ < 0) return kDosAccessDenied;
  const uint16_t handle = static_cast<uint16_t>(handle_);
  Registers r = DosCall(
      DosFunction::MoveFilePointer,
      {.Al = kFromStart, .Bx = handle, .Cx = static_cast<uint16_t>(length >> 16), .Dx = static_cast<uint16_t>(length)});
  if (r.Carry) return r.Ax;
  // A write of nothing cuts the file where it stands.
  r = DosCall(DosFunction::WriteFile, {.Bx = handle});
  if (r.Carry) return r.Ax;
  position_ = length;
  return 0;
}

uint16_t DosFile::Flush() {
  if (handle_ < 0) return kDosAccessDenied;
  // Closing a copy of the handle updates the folder's entry; the file itself stays open.
  const Registers copy = DosCall(DosFunction::DuplicateHandle, {.Bx = static_cast<uint16_t>(handle_)});
  if (copy.Carry) return copy.Ax;
  return ErrorOf(DosCall(DosFunction::CloseFile, {.Bx = copy.Ax}));
}

uint16_t DosFile::Close() {
  if (handle_ < 0) return 0;
  const Registers r = DosCall(DosFunction::CloseFile, {.Bx = static_cast<uint16_t>(handle_)});
  handle_ = -1;
  return ErrorOf(r);
}

uint16_t DeleteFile(const char* path) { return ErrorOf(DosCall(DosFunction::DeleteFile, {.Dx = NearOffset(path)})); }

const char* FoundName() { return transferArea + kFoundNameAt; }

uint32_t FoundSize() {
  const auto byte = [](uint16_t at) { return static_cast<uint32_t>(static_cast<uint8_t>(transferArea[at])); };
  return byte(kFoundSizeAt) | byte(kFoundSizeAt + 1) << 8 | byte(kFoundSizeAt + 2) << 16 | byte(kFoundSizeAt + 3) << 24;
}

bool FindFirst(const char* pattern) {
  UseTransferArea();
  return !DosCall(DosFunction::FindFirst, {.Cx = kEveryEntry, .Dx = NearOffset(pattern)}).Carry;
}

bool FindNext() {
  UseTransferArea();
  return !DosCall(DosFunction::FindNext).Carry;
}

uint16_t RenameFile(const char* from, const char* to) {
  const Registers r = DosCall(DosFunction::RenameFile, {.Dx = NearOffset(from), .Di = NearOffset(to)});
  if (!r.Carry) return 0;
  // DOS says only "access denied" when the name is taken.
  return FindFirst(to) ? kDosFileExists : r.Ax;
}

void WriteOut(const char* text) {
  DosCall(DosFunction::WriteFile, {.Bx = kStandardOutput, .Cx = TextLength(text), .Dx = NearOffset(text)});
}

}  // namespace beeldorama::dos
