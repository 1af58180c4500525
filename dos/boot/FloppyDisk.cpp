#include "dos/boot/FloppyDisk.h"

#include "dos/machine/Bios.h"
#include "dos/machine/Hardware.h"

namespace beeldorama::boot {
namespace {

using dos::kDiskRead;
using dos::kDiskReset;
using dos::Registers;

// INT 13h, the disk services.
constexpr uint8_t kDiskWrite = 0x03;
// Their status in AH.
constexpr uint8_t kStatusWriteProtected = 0x03;
constexpr uint8_t kStatusTimeout = 0x80;
// A floppy's motor takes its time to spin up, so the BIOS's callers try three times.
constexpr uint8_t kTries = 3;

// INT 1Ah, the real-time clock (AT and later): BCD digits.
constexpr uint8_t kReadClockTime = 0x02;
constexpr uint8_t kReadClockDate = 0x04;

uint16_t Offset(const void* pointer) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer)); }

uint8_t FromBcd(uint8_t value) { return static_cast<uint8_t>((value >> 4) * 10 + (value & 0x0F)); }

}  // namespace

void FloppyDisk::SetGeometry(uint16_t sectorsPerTrack, uint16_t heads) {
  if (sectorsPerTrack != 0 && heads != 0) {
    sectorsPerTrack_ = sectorsPerTrack;
    heads_ = heads;
  }
}

FileError FloppyDisk::Transfer(uint8_t function, uint32_t sector, uint16_t buffer) {
  const uint16_t track = static_cast<uint16_t>(sector / sectorsPerTrack_);
  const uint16_t cylinder = static_cast<uint16_t>(track / heads_);
  uint8_t status = 0;
  for (uint8_t attempt = 0; attempt < kTries; ++attempt) {
    Registers r;
    r.Ax = static_cast<uint16_t>(function << 8 | 1);
    r.Bx = buffer;  // ES:BX; ES is the data segment
    r.Cx = static_cast<uint16_t>((cylinder & 0xFF) << 8 | (cylinder >> 2 & 0xC0) | (sector % sectorsPerTrack_ + 1));
    r.Dx = static_cast<uint16_t>((track % heads_) << 8 | drive_);
    dos::Interrupt0x13(r);
    if (!r.Carry) return FileError::None;
    status = static_cast<uint8_t>(r.Ax >> 8);
    if (status == kStatusWriteProtected) return FileError::WriteProtected;
    Registers reset;
    reset.Ax = kDiskReset << 8;
    reset.Dx = drive_;
    dos::Interrupt0x13(reset);
  }
  return status == kStatusTimeout ? FileError::NotReady : FileError::DiskFault;
}

FileError FloppyDisk::ReadSector(uint32_t sector, uint8_t* data) { return Transfer(kDiskRead, sector, Offset(data)); }

FileError FloppyDisk::WriteSector(uint32_t sector, const uint8_t* data) {
  return Transfer(kDiskWrite, sector, Offset(data));
}

// The FAT's stamp: years from 1980, month, day; hours, minutes, seconds halved.
uint32_t FloppyDisk::Timestamp() {
  Registers date;
  date.Ax = kReadClockDate << 8;
  dos::Interrupt0x1A(date);
  Registers time;
  time.Ax = kReadClockTime << 8;
  dos::Interrupt0x1A(time);
  if (date.Carry || time.Carry) return 0x00210000u;  // no clock: 1 January 1980
  const uint16_t year =
      static_cast<uint16_t>(FromBcd(static_cast<uint8_t>(date.Cx >> 8)) * 100 + FromBcd(static_cast<uint8_t>(date.Cx)));
  const uint16_t years = year < 1980 ? 0 : static_cast<uint16_t>(year - 1980);
  const uint16_t fatDate = static_cast<uint16_t>(years << 9 | FromBcd(static_cast<uint8_t>(date.Dx >> 8)) << 5 |
                                                 FromBcd(static_cast<uint8_t>(date.Dx)));
  const uint16_t fatTime = static_cast<uint16_t>(FromBcd(static_cast<uint8_t>(time.Cx >> 8)) << 11 |
                                                 FromBcd(static_cast<uint8_t>(time.Cx)) << 5 |
                                                 FromBcd(static_cast<uint8_t>(time.Dx >> 8)) / 2);
  return static_cast<uint32_t>(fatDate) << 16 | fatTime;
}

}  // namespace beeldorama::boot
