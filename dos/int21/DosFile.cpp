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

}  // namespace

uint16_t DosFile::CreateNew(const char* path) {
  Close();
  // Normal attributes; fails on a file that is there.
  const Registers r = DosCall(DosFunction::CreateNewFile, {.Dx = NearOffset(path)});
  if (r.Carry) return r.Ax;
  handle_ = static_cast<int16_t>(r.Ax);
  position_ = 0;
  return 0;
}

uint16_t DosFile::Write(const void* data, uint16_t count) {
  if (handle_ < 0) return kDosAccessDenied;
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
