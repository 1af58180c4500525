#include "dos/DosFile.h"

#include "dos/Bios.h"

namespace beeldorama::dos {
namespace {

uint16_t Offset(const void* pointer) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer)); }

uint16_t Length(const char* text) {
  uint16_t length = 0;
  while (text[length] != '\0') ++length;
  return length;
}

// DOS's disk transfer area for the searches: static, as DOS keeps pointing at it afterwards.
char transferArea[43];
constexpr uint16_t kFoundNameAt = 0x1E;

void UseTransferArea() {
  Registers r;
  r.Ax = 0x1A00;
  r.Dx = Offset(transferArea);
  Interrupt0x21(r);
}

}  // namespace

uint16_t DosFile::CreateNew(const char* path) {
  Close();
  Registers r;
  r.Ax = 0x5B00;  // create a new file, normal attributes; fails on one that is there
  r.Dx = Offset(path);
  Interrupt0x21(r);
  if (r.Carry) return r.Ax;
  handle_ = static_cast<int16_t>(r.Ax);
  position_ = 0;
  return 0;
}

uint16_t DosFile::Write(const void* data, uint16_t count) {
  if (handle_ < 0) return kDosAccessDenied;
  Registers r;
  r.Ax = 0x4000;
  r.Bx = static_cast<uint16_t>(handle_);
  r.Cx = count;
  r.Dx = Offset(data);
  Interrupt0x21(r);
  if (r.Carry) return r.Ax;
  position_ += r.Ax;
  return r.Ax == count ? 0 : kDiskFull;
}

uint16_t DosFile::Truncate(uint32_t length) {
  if (handle_ < 0) return kDosAccessDenied;
  Registers r;
  r.Ax = 0x4200;
  r.Bx = static_cast<uint16_t>(handle_);
  r.Cx = static_cast<uint16_t>(length >> 16);
  r.Dx = static_cast<uint16_t>(length);
  Interrupt0x21(r);
  if (r.Carry) return r.Ax;
  // A write of nothing cuts the file where it stands.
  r = Registers{};
  r.Ax = 0x4000;
  r.Bx = static_cast<uint16_t>(handle_);
  Interrupt0x21(r);
  if (r.Carry) return r.Ax;
  position_ = length;
  return 0;
}

uint16_t DosFile::Flush() {
  if (handle_ < 0) return kDosAccessDenied;
  // Closing a copy of the handle updates the folder's entry; the file itself stays open.
  Registers r;
  r.Ax = 0x4500;
  r.Bx = static_cast<uint16_t>(handle_);
  Interrupt0x21(r);
  if (r.Carry) return r.Ax;
  const uint16_t copy = r.Ax;
  r = Registers{};
  r.Ax = 0x3E00;
  r.Bx = copy;
  Interrupt0x21(r);
  return r.Carry ? r.Ax : 0;
}

uint16_t DosFile::Close() {
  if (handle_ < 0) return 0;
  Registers r;
  r.Ax = 0x3E00;
  r.Bx = static_cast<uint16_t>(handle_);
  Interrupt0x21(r);
  handle_ = -1;
  return r.Carry ? r.Ax : 0;
}

uint16_t DeleteFile(const char* path) {
  Registers r;
  r.Ax = 0x4100;
  r.Dx = Offset(path);
  Interrupt0x21(r);
  return r.Carry ? r.Ax : 0;
}

const char* FoundName() { return transferArea + kFoundNameAt; }

bool FindFirst(const char* pattern) {
  UseTransferArea();
  Registers r;
  r.Ax = 0x4E00;
  r.Cx = 0x16;  // hidden, system and folders besides the ordinary files
  r.Dx = Offset(pattern);
  Interrupt0x21(r);
  return !r.Carry;
}

bool FindNext() {
  UseTransferArea();
  Registers r;
  r.Ax = 0x4F00;
  Interrupt0x21(r);
  return !r.Carry;
}

uint16_t RenameFile(const char* from, const char* to) {
  Registers r;
  r.Ax = 0x5600;
  r.Dx = Offset(from);
  r.Di = Offset(to);  // ES:DI; ES is the data segment
  Interrupt0x21(r);
  if (!r.Carry) return 0;
  // DOS says only "access denied" when the name is taken.
  return FindFirst(to) ? kDosFileExists : r.Ax;
}

void WriteOut(const char* text) {
  Registers r;
  r.Ax = 0x4000;
  r.Bx = 1;
  r.Cx = Length(text);
  r.Dx = Offset(text);
  Interrupt0x21(r);
}

}  // namespace beeldorama::dos
