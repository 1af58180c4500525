// A FAT12 file system on a sector device: what the boot floppy's settings and snapshots need.
// New files only, written at their end; names renamed within their folder onto free names only;
// folders made one at a time. After every call that returns, the FAT and the folders agree (the
// FAT first, then the folder entry, so a PC switched off in between loses clusters, no file).
// Freestanding: the PC's INT 13h floppy and the tests' image file are both a SectorDevice.
#pragma once

#include <stdint.h>

namespace beeldorama::boot {

enum class FileError : uint8_t {
  None,
  NotFound,
  PathNotFound,
  Exists,
  DiskFull,
  FolderFull,  // the root folder's fixed entries all taken
  BadName,
  TooManyOpen,
  WriteProtected,
  NotReady,
  DiskFault,
  NotFat12,
};

inline constexpr uint16_t kSectorBytes = 512;

class SectorDevice {
public:
  virtual FileError ReadSector(uint32_t sector, uint8_t* data) = 0;
  virtual FileError WriteSector(uint32_t sector, const uint8_t* data) = 0;
  // The FAT's date (high word) and time (low word) for new entries.
  virtual uint32_t Timestamp() = 0;

protected:
  ~SectorDevice() = default;
};

// Where a folder entry lies: its sector and its place (0 to 15) there.
struct EntryPlace {
  uint32_t Sector = 0;
  uint8_t Index = 0;
};

class Volume;

// An open file; a Volume does the work.
class File {
public:
  bool IsOpen() const { return open_; }
  uint32_t Size() const { return size_; }
  uint32_t Position() const { return position_; }

private:
  friend class Volume;
  bool open_ = false;
  bool changed_ = false;
  EntryPlace entry_;
  uint16_t firstCluster_ = 0;
  uint16_t cluster_ = 0;  // the cluster that holds the byte before position_ (reading: at it)
  uint32_t size_ = 0;
  uint32_t position_ = 0;
};

class Volume {
public:
  // Reads the boot sector's parameter block; NotFat12 when it is not a FAT12 disk of 512-byte sectors.
  FileError Mount(SectorDevice& device);
  // The disk's geometry, from the same block.
  uint16_t SectorsPerTrack() const { return sectorsPerTrack_; }
  uint16_t Heads() const { return heads_; }

  // Paths: an optional drive letter and colon, folders separated by \ or /, 8.3 names.
  FileError CreateNew(const char* path, File& file);
  FileError OpenExisting(const char* path, File& file);
  FileError Read(File& file, void* data, uint16_t count, uint16_t& done);
  // At the file's end; a full disk takes what fits and says DiskFull.
  FileError Write(File& file, const void* data, uint16_t count, uint16_t& done);
  // Shortens the file to length (no longer than it is) and frees the clusters beyond.
  FileError Truncate(File& file, uint32_t length);
  // The data, the FAT and the file's folder entry on the disk; the file stays open.
  FileError Flush(File& file);
  FileError Close(File& file);
  FileError Delete(const char* path);
  // Within one folder, onto a name nothing has.
  FileError Rename(const char* from, const char* to);
  // The last folder of the path; the ones before it must be there.
  // Exists when it is there (a file of that name too); the root folder is always there.
  FileError MakeFolder(const char* path);

  // The entries of a folder whose names match the pattern's last part (* and ?), files and
  // folders, "." and ".." left out; name gets NAME.EXT.
  bool FindFirst(const char* pattern, char (&name)[13]);
  bool FindNext(char (&name)[13]);
  // The size in bytes of the entry found last, as its folder entry has it.
  uint32_t FoundSize() const { return foundSize_; }

  // Whatever is still in the caches, to the disk.
  FileError FlushAll();

  // Room kept back for one small file: from here new clusters leave this many free, and a new
  // entry in the root folder leaves one there; false gives it to the next file.
  void KeepRoom(bool keep) { keepRoom_ = keep; }
  static constexpr uint16_t kKeptClusters = 2;  // the file's own and its folder's next

private:
  FileError Begin();
  FileError Fail(FileError error);
  uint8_t* Load(uint32_t sector, bool wholeRewrite);
  void WriteBackData();
  void WriteBackFat();
  uint8_t* FatByte(uint16_t offset);
  uint16_t Fat(uint16_t cluster);
  uint16_t Next(uint16_t cluster);
  bool InData(uint16_t cluster) const { return cluster >= 2 && cluster <= clusters_ + 1; }
  void SetFat(uint16_t cluster, uint16_t next);
  uint16_t Allocate();
  void FreeChain(uint16_t cluster);
  uint32_t ClusterSector(uint16_t cluster) const;
  uint32_t FolderSector(uint16_t folder, uint16_t index);
  uint8_t* EntryAt(const EntryPlace& place);
  bool Scan(uint16_t folder, const uint8_t* name, EntryPlace& found, EntryPlace& free, bool* spare = nullptr);
  bool ScanFor(const char* path, uint16_t& folder, uint8_t (&name)[11], EntryPlace& found, EntryPlace& free);
  void NewEntry(const EntryPlace& place, const uint8_t* name, uint8_t attributes, uint16_t cluster);
  void ZeroCluster(uint16_t cluster);
  FileError Resolve(const char* path, uint16_t& folder, uint8_t (&name)[11], bool pattern);
  bool Search(char (&name)[13]);

  SectorDevice* device_ = nullptr;
  FileError error_ = FileError::None;
  uint8_t sectorsPerCluster_ = 0;
  uint16_t fatStart_ = 0;
  uint16_t sectorsPerFat_ = 0;
  uint8_t fats_ = 0;
  uint32_t rootStart_ = 0;
  uint16_t rootSectors_ = 0;
  uint32_t dataStart_ = 0;
  uint16_t clusters_ = 0;  // data clusters: 2 to clusters_ + 1
  uint16_t freeHint_ = 0;
  uint16_t freeClusters_ = 0;  // of the ones Allocate hands out, once counted
  bool freeCounted_ = false;
  bool keepRoom_ = false;
  // Where the last walk along a folder's chain stopped, so a scan walks it once.
  uint16_t walkFolder_ = 0;
  uint16_t walkSkipped_ = 0;
  uint16_t walkCluster_ = 0;
  uint16_t sectorsPerTrack_ = 0;
  uint16_t heads_ = 0;

  // One sector of the first FAT (written to every copy) and one of anything else. Sector 0 is
  // the boot sector, never cached after the mount: it stands for none.
  uint8_t fat_[kSectorBytes] = {};
  uint8_t data_[kSectorBytes] = {};
  uint32_t fatSector_ = 0;
  uint32_t dataSector_ = 0;
  bool fatDirty_ = false;
  bool dataDirty_ = false;

  uint16_t searchFolder_ = 0;
  uint16_t searchIndex_ = 0;
  uint8_t searchPattern_[11] = {};
  uint32_t foundSize_ = 0;
};

}  // namespace beeldorama::boot
