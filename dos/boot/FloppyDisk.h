// The boot floppy through the BIOS (INT 13h): sectors by number, the geometry from the disk's
// parameter block, and the BIOS's retries after an error.
#pragma once

#include "dos/boot/Fat12.h"

namespace beeldorama::boot {

class FloppyDisk final : public SectorDevice {
public:
  explicit FloppyDisk(uint8_t drive) : drive_(drive) {}
  // From the boot sector, before anything but sector 0 is read.
  void SetGeometry(uint16_t sectorsPerTrack, uint16_t heads);

  FileError ReadSector(uint32_t sector, uint8_t* data) override;
  FileError WriteSector(uint32_t sector, const uint8_t* data) override;
  uint32_t Timestamp() override;

private:
  FileError Transfer(uint8_t function, uint32_t sector, uint16_t buffer);

  uint8_t drive_;
  uint16_t sectorsPerTrack_ = 18;
  uint16_t heads_ = 2;
};

}  // namespace beeldorama::boot
