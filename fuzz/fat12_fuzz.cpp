// The boot floppy's FAT12 layer on a damaged disk: a small floppy with a settings file and a
// snapshot folder, its bytes changed where the input says, then the calls a run makes. Each call
// must end (libFuzzer's timeout catches a walk that does not), read no more than the file holds,
// and never find more entries than the disk could hold.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dos/boot/Fat12.h"
#include "fuzz/FuzzCheck.h"

namespace beeldorama::fuzz {
namespace {

using boot::File;
using boot::FileError;

// 1 reserved sector, two FATs of one sector, 16 root entries, one sector a cluster.
constexpr uint32_t kSectors = 40;
constexpr uint32_t kFatAt = 1, kRootAt = 3, kDataAt = 4;

void SetWord(std::vector<uint8_t>& disk, size_t at, uint16_t value) {
  disk[at] = static_cast<uint8_t>(value);
  disk[at + 1] = static_cast<uint8_t>(value >> 8);
}

void SetFat(std::vector<uint8_t>& disk, uint16_t cluster, uint16_t next) {
  for (uint32_t copy = 0; copy < 2; ++copy) {
    uint8_t* pair = disk.data() + (kFatAt + copy) * boot::kSectorBytes + cluster * 3 / 2;
    if ((cluster & 1) == 0) {
      pair[0] = static_cast<uint8_t>(next);
      pair[1] = static_cast<uint8_t>((pair[1] & 0xF0) | (next >> 8));
    } else {
      pair[0] = static_cast<uint8_t>((pair[0] & 0x0F) | (next << 4 & 0xF0));
      pair[1] = static_cast<uint8_t>(next >> 4);
    }
  }
}

void Entry(std::vector<uint8_t>& disk, uint32_t sector, int index, const char (&name)[12], uint8_t attributes,
           uint16_t cluster, uint32_t size) {
  const size_t at = sector * boot::kSectorBytes + static_cast<size_t>(index) * 32;
  std::memcpy(disk.data() + at, name, 11);
  disk[at + 11] = attributes;
  SetWord(disk, at + 26, cluster);
  SetWord(disk, at + 28, static_cast<uint16_t>(size));
  SetWord(disk, at + 30, static_cast<uint16_t>(size >> 16));
}

// BEELD.CFG in clusters 2 and 3, the folder SNAP in 4 and 5 (both full of entries), a file in
// SNAP in 6.
std::vector<uint8_t> Template() {
  std::vector<uint8_t> disk(kSectors * boot::kSectorBytes, 0);
  SetWord(disk, 11, boot::kSectorBytes);
  disk[13] = 1;
  SetWord(disk, 14, 1);
  disk[16] = 2;
  SetWord(disk, 17, 16);
  SetWord(disk, 19, kSectors);
  disk[21] = 0xF0;
  SetWord(disk, 22, 1);
  SetWord(disk, 24, 18);
  SetWord(disk, 26, 2);
  SetFat(disk, 0, 0xFF0);
  SetFat(disk, 1, 0xFFF);
  SetFat(disk, 2, 3);
  SetFat(disk, 3, 0xFFF);
  SetFat(disk, 4, 5);
  SetFat(disk, 5, 0xFFF);
  SetFat(disk, 6, 0xFFF);
  Entry(disk, kRootAt, 0, "BEELD   CFG", 0x20, 2, 700);
  Entry(disk, kRootAt, 1, "SNAP       ", 0x10, 4, 0);
  std::memset(disk.data() + kDataAt * boot::kSectorBytes, 'x', 700);
  const uint32_t snap = kDataAt + 2;
  Entry(disk, snap, 0, ".          ", 0x10, 4, 0);
  Entry(disk, snap, 1, "..         ", 0x10, 0, 0);
  Entry(disk, snap, 2, "NOTES   TXT", 0x20, 6, 10);
  for (int i = 3; i < 32; ++i) {
    char name[12] = "F00     TXT";
    name[1] = static_cast<char>('A' + i);
    Entry(disk, snap + i / 16, i % 16, name, 0x20, 0, 0);
  }
  return disk;
}

class MemoryDisk final : public boot::SectorDevice {
public:
  explicit MemoryDisk(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  FileError ReadSector(uint32_t sector, uint8_t* data) override {
    if (sector >= kSectors) return FileError::DiskFault;
    std::memcpy(data, bytes_.data() + sector * boot::kSectorBytes, boot::kSectorBytes);
    return FileError::None;
  }
  FileError WriteSector(uint32_t sector, const uint8_t* data) override {
    if (sector >= kSectors) return FileError::DiskFault;
    std::memcpy(bytes_.data() + sector * boot::kSectorBytes, data, boot::kSectorBytes);
    return FileError::None;
  }
  uint32_t Timestamp() override { return 0; }

private:
  std::vector<uint8_t> bytes_;
};

// No folder can hold more entries than every sector of the disk, as its parameter block has it
// (the input may change that too), has room for.
uint32_t MostEntries(const std::vector<uint8_t>& disk) {
  uint32_t sectors = static_cast<uint32_t>(disk[19] | disk[20] << 8);
  if (sectors == 0) sectors = static_cast<uint32_t>(disk[32] | disk[33] << 8 | disk[34] << 16) | uint32_t{disk[35]} << 24;
  return sectors * 16;
}

void Search(boot::Volume& volume, const char* pattern, uint32_t most) {
  char name[13];
  uint32_t found = 0;
  for (bool more = volume.FindFirst(pattern, name); more; more = volume.FindNext(name))
    Require(++found <= most, "a search ends within the disk's entries");
}

void ReadWhole(boot::Volume& volume, const char* path) {
  File file;
  if (volume.OpenExisting(path, file) != FileError::None) return;
  uint32_t total = 0;
  for (;;) {
    char piece[300];
    uint16_t done = 0;
    const FileError error = volume.Read(file, piece, sizeof piece, done);
    Require(done <= sizeof piece, "a read takes no more than asked");
    total += done;
    Require(total <= file.Size(), "a read takes no more than the file holds");
    if (error != FileError::None || done == 0) break;
  }
  volume.Close(file);
}

void WriteNew(boot::Volume& volume, const char* path, uint16_t length) {
  File file;
  if (volume.CreateNew(path, file) != FileError::None) return;
  static const std::string kBytes(4000, 'p');
  uint16_t done = 0;
  volume.Write(file, kBytes.data(), length, done);
  Require(done <= length, "a write takes no more than given");
  volume.Truncate(file, done / 2);
  volume.Close(file);
}

}  // namespace
}  // namespace beeldorama::fuzz

// The input: changes to the template disk, three bytes each (where, low byte first, and what).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace beeldorama;
  std::vector<uint8_t> bytes = fuzz::Template();
  for (size_t i = 0; i + 2 < size; i += 3) bytes[(data[i] | data[i + 1] << 8) % bytes.size()] = data[i + 2];
  const uint32_t most = fuzz::MostEntries(bytes);
  fuzz::MemoryDisk disk(std::move(bytes));
  static boot::Volume volume;
  if (volume.Mount(disk) != boot::FileError::None) return 0;
  fuzz::ReadWhole(volume, "BEELD.CFG");
  volume.MakeFolder("SNAP");
  fuzz::Search(volume, "SNAP\\*.*", most);
  fuzz::ReadWhole(volume, "SNAP\\STATUS.TXT");
  fuzz::ReadWhole(volume, "SNAP\\NOTES.TXT");
  volume.KeepRoom(true);
  for (const char* name : {"SNAP\\001.TMP", "SNAP\\002.TMP", "003.TMP", "SNAP\\SUB\\004.TMP"})
    fuzz::WriteNew(volume, name, 3000);
  volume.Rename("SNAP\\001.TMP", "SNAP\\001.PNG");
  volume.Delete("SNAP\\NOTES.TXT");
  volume.Delete("BEELD.CFG");
  volume.MakeFolder("SNAP\\SUB");
  volume.KeepRoom(false);
  fuzz::WriteNew(volume, "SNAP\\STATUS.TXT", 300);
  fuzz::Search(volume, "*.*", most);
  volume.FlushAll();
  return 0;
}
