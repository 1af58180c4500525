#include "dos/boot/Fat12.h"

namespace beeldorama::boot {
namespace {

// The boot sector's parameter block.
constexpr uint16_t kBytesPerSectorAt = 11;
constexpr uint16_t kSectorsPerClusterAt = 13;
constexpr uint16_t kReservedSectorsAt = 14;
constexpr uint16_t kFatCountAt = 16;
constexpr uint16_t kRootEntriesAt = 17;
constexpr uint16_t kTotalSectorsAt = 19;
constexpr uint16_t kSectorsPerFatAt = 22;
constexpr uint16_t kSectorsPerTrackAt = 24;
constexpr uint16_t kHeadsAt = 26;
constexpr uint16_t kTotalSectorsLargeAt = 32;
constexpr uint16_t kMostFat12Clusters = 4084;

// A folder entry.
constexpr uint8_t kEntryBytes = 32;
constexpr uint8_t kEntriesPerSector = kSectorBytes / kEntryBytes;
constexpr uint8_t kAttributesAt = 11;
constexpr uint8_t kTimeAt = 22;
constexpr uint8_t kDateAt = 24;
constexpr uint8_t kClusterAt = 26;
constexpr uint8_t kSizeAt = 28;
constexpr uint8_t kEndOfFolder = 0x00;
constexpr uint8_t kDeleted = 0xE5;
constexpr uint8_t kAttributeVolume = 0x08;
constexpr uint8_t kAttributeFolder = 0x10;
constexpr uint8_t kAttributeArchive = 0x20;
constexpr uint8_t kAttributeLongName = 0x0F;

// FAT12 cluster values.
constexpr uint16_t kFreeCluster = 0x000;
constexpr uint16_t kLastClusterFrom = 0xFF8;
constexpr uint16_t kEndOfChain = 0xFFF;
constexpr uint16_t kRootFolder = 0;

uint16_t Word(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }
uint32_t Dword(const uint8_t* at) { return Word(at) | static_cast<uint32_t>(Word(at + 2)) << 16; }
void SetWord(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}
void SetDword(uint8_t* at, uint32_t value) {
  SetWord(at, static_cast<uint16_t>(value));
  SetWord(at + 2, static_cast<uint16_t>(value >> 16));
}

void Copy(uint8_t* to, const uint8_t* from, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) to[i] = from[i];
}

bool SameName(const uint8_t* a, const uint8_t* b) {
  for (uint8_t i = 0; i < 11; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

bool Matches(const uint8_t* name, const uint8_t* pattern) {
  for (uint8_t i = 0; i < 11; ++i)
    if (pattern[i] != '?' && pattern[i] != name[i]) return false;
  return true;
}

// Characters DOS refuses in a name.
bool Forbidden(char c) {
  static constexpr char kForbidden[] = "\"*+,./:;<=>?[\\]| ";
  if (static_cast<uint8_t>(c) < 0x20) return true;
  for (char f : kForbidden)
    if (f != '\0' && c == f) return true;
  return false;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// One part of a path (length characters) as the 11 bytes of a folder entry; with wildcards, *
// fills its field with ?.
bool ToEntryName(const char* part, uint16_t length, uint8_t (&name)[11], bool pattern) {
  for (uint8_t& c : name) c = ' ';
  uint8_t at = 0;
  uint8_t end = 8;
  bool inExtension = false;
  for (uint16_t i = 0; i < length; ++i) {
    char c = part[i];
    if (c == '.' && !inExtension) {
      if (i == 0) return false;
      inExtension = true;
      at = 8;
      end = 11;
      continue;
    }
    if (pattern && c == '*') {
      while (at < end) name[at++] = '?';
      continue;
    }
    if (!(pattern && c == '?') && Forbidden(c)) return false;
    if (at == end) return false;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    name[at++] = static_cast<uint8_t>(c);
  }
  return name[0] != ' ';
}

void ToText(const uint8_t* entryName, char (&text)[13]) {
  uint8_t at = 0;
  for (uint8_t i = 0; i < 8 && entryName[i] != ' '; ++i) text[at++] = static_cast<char>(entryName[i]);
  if (entryName[8] != ' ') {
    text[at++] = '.';
    for (uint8_t i = 8; i < 11 && entryName[i] != ' '; ++i) text[at++] = static_cast<char>(entryName[i]);
  }
  text[at] = '\0';
}

}  // namespace

FileError Volume::Begin() {
  error_ = device_ == nullptr ? FileError::NotReady : FileError::None;
  return error_;
}

// The first error of a call is the one it reports; the calls after it do nothing.
FileError Volume::Fail(FileError error) {
  if (error_ == FileError::None) error_ = error;
  return error_;
}

FileError Volume::Mount(SectorDevice& device) {
  device_ = &device;
  error_ = FileError::None;
  fatSector_ = dataSector_ = 0;
  fatDirty_ = dataDirty_ = false;
  const uint8_t* boot = data_;
  if (const FileError error = device.ReadSector(0, data_); error != FileError::None) return error;
  const uint16_t reserved = Word(boot + kReservedSectorsAt);
  const uint16_t rootEntries = Word(boot + kRootEntriesAt);
  uint32_t total = Word(boot + kTotalSectorsAt);
  if (total == 0) total = Dword(boot + kTotalSectorsLargeAt);
  sectorsPerCluster_ = boot[kSectorsPerClusterAt];
  fats_ = boot[kFatCountAt];
  sectorsPerFat_ = Word(boot + kSectorsPerFatAt);
  sectorsPerTrack_ = Word(boot + kSectorsPerTrackAt);
  heads_ = Word(boot + kHeadsAt);
  fatStart_ = reserved;
  rootStart_ = reserved + static_cast<uint32_t>(fats_) * sectorsPerFat_;
  rootSectors_ = rootEntries / kEntriesPerSector;
  dataStart_ = rootStart_ + rootSectors_;
  const uint32_t clusters =
      total > dataStart_ && sectorsPerCluster_ != 0 ? (total - dataStart_) / sectorsPerCluster_ : 0;
  clusters_ = static_cast<uint16_t>(clusters);
  freeHint_ = 0;
  walkFolder_ = 0;
  keepRoom_ = false;
  // The FAT must hold an entry for each cluster, 12 bits apiece.
  const bool fat12 = Word(boot + kBytesPerSectorAt) == kSectorBytes && fats_ != 0 && reserved != 0 &&
                     rootEntries % kEntriesPerSector == 0 && clusters != 0 && clusters <= kMostFat12Clusters &&
                     (clusters + 2) * 3 / 2 <= static_cast<uint32_t>(sectorsPerFat_) * kSectorBytes;
  if (!fat12) {
    device_ = nullptr;
    return FileError::NotFat12;
  }
  freeCounted_ = false;
  return FileError::None;
}

// The data cache with the sector in it; wholeRewrite: the caller writes all of it, so it is not read.
uint8_t* Volume::Load(uint32_t sector, bool wholeRewrite) {
  if (sector != dataSector_ && error_ == FileError::None) {
    WriteBackData();
    dataSector_ = 0;
    for (uint8_t& byte : data_) byte = 0;
    if (!wholeRewrite) Fail(device_->ReadSector(sector, data_));
    if (error_ == FileError::None) dataSector_ = sector;
  }
  return data_;
}

void Volume::WriteBackData() {
  if (!dataDirty_ || error_ != FileError::None) return;
  Fail(device_->WriteSector(dataSector_, data_));
  dataDirty_ = false;
}

void Volume::WriteBackFat() {
  if (!fatDirty_) return;
  for (uint8_t copy = 0; copy < fats_ && error_ == FileError::None; ++copy)
    Fail(device_->WriteSector(fatSector_ + static_cast<uint32_t>(copy) * sectorsPerFat_, fat_));
  fatDirty_ = false;
}

FileError Volume::FlushAll() {
  if (Begin() != FileError::None) return error_;
  WriteBackData();
  WriteBackFat();
  return error_;
}

uint8_t* Volume::FatByte(uint16_t offset) {
  const uint32_t sector = fatStart_ + offset / kSectorBytes;
  if (sector != fatSector_ && error_ == FileError::None) {
    WriteBackFat();
    fatSector_ = 0;
    if (Fail(device_->ReadSector(sector, fat_)) == FileError::None) fatSector_ = sector;
  }
  return fat_ + offset % kSectorBytes;
}

// Twelve bits a cluster, two clusters in three bytes; the pair may straddle two sectors. After
// an error: the end of a chain.
uint16_t Volume::Fat(uint16_t cluster) {
  const uint16_t offset = static_cast<uint16_t>(cluster + cluster / 2);
  const uint16_t low = *FatByte(offset);
  const uint16_t pair = static_cast<uint16_t>(low | *FatByte(static_cast<uint16_t>(offset + 1)) << 8);
  if (error_ != FileError::None) return kEndOfChain;
  return (cluster & 1) != 0 ? pair >> 4 : pair & 0x0FFF;
}

// The cluster after this one in its chain, kEndOfChain at its end; a value no chain may hold
// (a free or reserved cluster, one beyond the disk) is a damaged disk.
uint16_t Volume::Next(uint16_t cluster) {
  const uint16_t next = Fat(cluster);
  if (next >= kLastClusterFrom) return kEndOfChain;
  if (!InData(next)) Fail(FileError::DiskFault);
  return error_ == FileError::None ? next : kEndOfChain;
}

void Volume::SetFat(uint16_t cluster, uint16_t next) {
  const uint16_t offset = static_cast<uint16_t>(cluster + cluster / 2);
  const bool odd = (cluster & 1) != 0;
  walkFolder_ = 0;  // the chain it walked may be another now
  uint8_t* low = FatByte(offset);
  *low = static_cast<uint8_t>(odd ? (*low & 0x0F) | (next << 4 & 0xF0) : next);
  fatDirty_ = true;
  uint8_t* high = FatByte(static_cast<uint16_t>(offset + 1));
  *high = static_cast<uint8_t>(odd ? next >> 4 : (*high & 0xF0) | (next >> 8 & 0x0F));
  fatDirty_ = true;
}

// A free cluster, marked as the end of a chain; 0 when the disk is full. The disk's last
// cluster is never taken: mtools 4.0.32 refuses the boot floppy once a folder reaches it.
uint16_t Volume::Allocate() {
  const uint16_t usable = static_cast<uint16_t>(clusters_ - 1);
  const uint16_t kept = keepRoom_ ? kKeptClusters : 0;
  // Counted at the first need, not at the mount: the caller may still have to set the disk's
  // geometry from the parameter block before any other sector can be read.
  if (!freeCounted_) {
    freeClusters_ = 0;
    for (uint16_t cluster = 2; cluster <= clusters_ && error_ == FileError::None; ++cluster)
      if (Fat(cluster) == kFreeCluster) ++freeClusters_;
    freeCounted_ = error_ == FileError::None;
  }
  for (uint16_t tried = 0; freeClusters_ > kept && tried < usable && error_ == FileError::None; ++tried) {
    const uint16_t cluster = static_cast<uint16_t>(2 + (freeHint_ + tried) % usable);
    if (Fat(cluster) != kFreeCluster) continue;
    SetFat(cluster, kEndOfChain);
    freeHint_ = static_cast<uint16_t>(cluster - 1);
    --freeClusters_;
    return error_ == FileError::None ? cluster : 0;
  }
  Fail(FileError::DiskFull);
  return 0;
}

// No further than the disk has clusters, and not past a free one: a damaged chain ends there.
void Volume::FreeChain(uint16_t cluster) {
  for (uint16_t steps = 0; InData(cluster) && steps < clusters_ && error_ == FileError::None; ++steps) {
    const uint16_t next = Fat(cluster);
    if (next == kFreeCluster) return;
    SetFat(cluster, kFreeCluster);
    if (freeCounted_ && cluster <= clusters_) ++freeClusters_;
    cluster = next;
  }
}

uint32_t Volume::ClusterSector(uint16_t cluster) const {
  return dataStart_ + static_cast<uint32_t>(cluster - 2) * sectorsPerCluster_;
}

// A folder's index-th sector; 0 when it has no such sector. The walk goes on from where the last
// one stopped in the same folder, so a scan along the folder walks its chain once; a chain longer
// than the disk has clusters loops, and the disk is damaged.
uint32_t Volume::FolderSector(uint16_t folder, uint16_t index) {
  if (folder == kRootFolder) return index < rootSectors_ ? rootStart_ + index : 0;
  const uint16_t skip = static_cast<uint16_t>(index / sectorsPerCluster_);
  if (!InData(folder) || skip >= clusters_) {
    Fail(FileError::DiskFault);
    return 0;
  }
  if (walkFolder_ != folder || walkSkipped_ > skip) {
    walkFolder_ = folder;
    walkSkipped_ = 0;
    walkCluster_ = folder;
  }
  for (; walkSkipped_ < skip && walkCluster_ != kEndOfChain; ++walkSkipped_) walkCluster_ = Next(walkCluster_);
  if (error_ != FileError::None) walkFolder_ = 0;
  if (walkCluster_ == kEndOfChain || error_ != FileError::None) return 0;
  return ClusterSector(walkCluster_) + index % sectorsPerCluster_;
}

uint8_t* Volume::EntryAt(const EntryPlace& place) { return Load(place.Sector, false) + place.Index * kEntryBytes; }

// The entry of that name in the folder; free: the first entry that can take a new one (its
// sector 0 when the folder has none); spare: whether one more after it can.
bool Volume::Scan(uint16_t folder, const uint8_t* name, EntryPlace& found, EntryPlace& free, bool* spare) {
  free = {};
  bool second = false;
  for (uint16_t index = 0; error_ == FileError::None; ++index) {
    const uint32_t sector = FolderSector(folder, index);
    if (sector == 0) break;
    for (uint8_t i = 0; i < kEntriesPerSector; ++i) {
      found = {sector, i};
      const uint8_t* entry = EntryAt(found);
      if (error_ != FileError::None) return false;
      const bool takes = entry[0] == kEndOfFolder || entry[0] == kDeleted;
      if (takes && free.Sector != 0) second = true;
      if (takes && free.Sector == 0) free = found;
      if (entry[0] == kEndOfFolder) {
        // Every entry after the end is free too.
        if (i + 1 < kEntriesPerSector || folder != kRootFolder || index + 1u < rootSectors_) second = true;
        if (spare != nullptr) *spare = second;
        return false;
      }
      if (entry[0] != kDeleted && (entry[kAttributesAt] & kAttributeVolume) == 0 && SameName(entry, name)) return true;
    }
  }
  if (spare != nullptr) *spare = second;
  return false;
}

bool Volume::ScanFor(const char* path, uint16_t& folder, uint8_t (&name)[11], EntryPlace& found, EntryPlace& free) {
  return Resolve(path, folder, name, false) == FileError::None && Scan(folder, name, found, free);
}

// Written to the disk at once: the folder entry is what makes a change whole.
void Volume::NewEntry(const EntryPlace& place, const uint8_t* name, uint8_t attributes, uint16_t cluster) {
  uint8_t* entry = EntryAt(place);
  if (error_ != FileError::None) return;
  for (uint8_t i = 0; i < kEntryBytes; ++i) entry[i] = 0;
  Copy(entry, name, 11);
  entry[kAttributesAt] = attributes;
  const uint32_t stamp = device_->Timestamp();
  SetWord(entry + kTimeAt, static_cast<uint16_t>(stamp));
  SetWord(entry + kDateAt, static_cast<uint16_t>(stamp >> 16));
  SetWord(entry + kClusterAt, cluster);
  dataDirty_ = true;
  WriteBackData();
}

void Volume::ZeroCluster(uint16_t cluster) {
  for (uint8_t i = 0; i < sectorsPerCluster_; ++i) {
    Load(ClusterSector(cluster) + i, true);
    dataDirty_ = true;
  }
  WriteBackData();
}

// The folder holding the path's last part, and that part as an entry name; BadName for an empty one.
FileError Volume::Resolve(const char* path, uint16_t& folder, uint8_t (&name)[11], bool pattern) {
  if (path[0] != '\0' && path[1] == ':') path += 2;
  folder = kRootFolder;
  for (;;) {
    while (IsSeparator(*path)) ++path;
    uint16_t length = 0;
    while (path[length] != '\0' && !IsSeparator(path[length])) ++length;
    const bool last = path[length] == '\0';
    if (!ToEntryName(path, length, name, pattern && last))
      return Fail(last ? FileError::BadName : FileError::PathNotFound);
    if (last) return error_;
    EntryPlace found, free;
    if (!Scan(folder, name, found, free) || (EntryAt(found)[kAttributesAt] & kAttributeFolder) == 0)
      return Fail(FileError::PathNotFound);
    folder = Word(EntryAt(found) + kClusterAt);
    path += length;
  }
}

FileError Volume::CreateNew(const char* path, File& file) {
  if (Begin() != FileError::None) return error_;
  if (file.open_) return Fail(FileError::TooManyOpen);
  uint16_t folder;
  uint8_t name[11];
  EntryPlace found, free;
  bool spare = false;
  if (Resolve(path, folder, name, false) == FileError::None && Scan(folder, name, found, free, &spare))
    return Fail(FileError::Exists);
  if (error_ != FileError::None) return error_;
  if (folder == kRootFolder && (free.Sector == 0 || (keepRoom_ && !spare))) return Fail(FileError::FolderFull);
  if (free.Sector == 0) {
    // A full subfolder grows by an empty cluster, joined to its chain once it is on the disk.
    uint16_t last = folder;
    for (uint16_t next = Next(last), steps = 0; next != kEndOfChain; next = Next(last)) {
      if (++steps >= clusters_) return Fail(FileError::DiskFault);
      last = next;
    }
    if (error_ != FileError::None) return error_;
    const uint16_t added = Allocate();
    if (added == 0) return error_;
    ZeroCluster(added);
    SetFat(last, added);
    WriteBackFat();
    free = {ClusterSector(added), 0};
  }
  NewEntry(free, name, kAttributeArchive, 0);
  if (error_ != FileError::None) return error_;
  file = File{};
  file.open_ = true;
  file.entry_ = free;
  return error_;
}

FileError Volume::OpenExisting(const char* path, File& file) {
  if (Begin() != FileError::None) return error_;
  if (file.open_) return Fail(FileError::TooManyOpen);
  uint16_t folder;
  uint8_t name[11];
  EntryPlace found, free;
  if (!ScanFor(path, folder, name, found, free) || (EntryAt(found)[kAttributesAt] & kAttributeFolder) != 0)
    return Fail(FileError::NotFound);
  const uint8_t* entry = EntryAt(found);
  file = File{};
  file.open_ = true;
  file.entry_ = found;
  file.firstCluster_ = file.cluster_ = Word(entry + kClusterAt);
  file.size_ = Dword(entry + kSizeAt);
  return error_;
}

FileError Volume::Read(File& file, void* data, uint16_t count, uint16_t& done) {
  done = 0;
  if (Begin() != FileError::None) return error_;
  if (!file.open_) return Fail(FileError::NotFound);
  const uint32_t clusterBytes = static_cast<uint32_t>(sectorsPerCluster_) * kSectorBytes;
  while (done < count && file.position_ < file.size_ && error_ == FileError::None) {
    const uint32_t within = file.position_ % clusterBytes;
    if (file.position_ != 0 && within == 0) file.cluster_ = Next(file.cluster_);
    if (!InData(file.cluster_)) return Fail(FileError::DiskFault);
    const uint16_t at = static_cast<uint16_t>(within % kSectorBytes);
    const uint8_t* sector = Load(ClusterSector(file.cluster_) + within / kSectorBytes, false);
    uint32_t take = kSectorBytes - at;
    if (take > static_cast<uint32_t>(count - done)) take = count - done;
    if (take > file.size_ - file.position_) take = file.size_ - file.position_;
    Copy(static_cast<uint8_t*>(data) + done, sector + at, static_cast<uint16_t>(take));
    done = static_cast<uint16_t>(done + take);
    file.position_ += take;
  }
  return error_;
}

FileError Volume::Write(File& file, const void* data, uint16_t count, uint16_t& done) {
  done = 0;
  if (Begin() != FileError::None) return error_;
  if (!file.open_) return Fail(FileError::NotFound);
  const uint32_t clusterBytes = static_cast<uint32_t>(sectorsPerCluster_) * kSectorBytes;
  while (done < count && error_ == FileError::None) {
    const uint32_t within = file.position_ % clusterBytes;
    if (within == 0) {
      const uint16_t added = Allocate();
      if (added == 0) break;
      if (file.cluster_ == 0)
        file.firstCluster_ = added;
      else
        SetFat(file.cluster_, added);
      file.cluster_ = added;
    }
    const uint16_t at = static_cast<uint16_t>(within % kSectorBytes);
    uint8_t* sector = Load(ClusterSector(file.cluster_) + within / kSectorBytes, at == 0);
    if (error_ != FileError::None) break;
    uint16_t take = static_cast<uint16_t>(kSectorBytes - at);
    if (take > count - done) take = static_cast<uint16_t>(count - done);
    Copy(sector + at, static_cast<const uint8_t*>(data) + done, take);
    dataDirty_ = true;
    done = static_cast<uint16_t>(done + take);
    file.size_ = file.position_ += take;
    file.changed_ = true;
  }
  return error_;
}

FileError Volume::Truncate(File& file, uint32_t length) {
  if (Begin() != FileError::None) return error_;
  if (!file.open_) return Fail(FileError::NotFound);
  if (length >= file.size_) return error_;
  const uint32_t clusterBytes = static_cast<uint32_t>(sectorsPerCluster_) * kSectorBytes;
  uint16_t cut = file.firstCluster_;
  uint16_t last = 0;
  for (uint32_t keep = (length + clusterBytes - 1) / clusterBytes; keep > 0 && error_ == FileError::None; --keep) {
    last = cut;
    cut = Next(cut);
  }
  if (error_ != FileError::None) return error_;
  if (last == 0)
    file.firstCluster_ = 0;
  else
    SetFat(last, kEndOfChain);
  FreeChain(cut);
  file.cluster_ = last;
  file.size_ = file.position_ = length;
  file.changed_ = true;
  return error_;
}

FileError Volume::Flush(File& file) {
  if (Begin() != FileError::None) return error_;
  if (!file.open_) return Fail(FileError::NotFound);
  WriteBackData();
  WriteBackFat();
  if (!file.changed_ || error_ != FileError::None) return error_;
  uint8_t* entry = EntryAt(file.entry_);
  SetWord(entry + kClusterAt, file.firstCluster_);
  SetDword(entry + kSizeAt, file.size_);
  dataDirty_ = true;
  WriteBackData();
  if (error_ == FileError::None) file.changed_ = false;
  return error_;
}

FileError Volume::Close(File& file) {
  if (!file.open_) return FileError::None;
  Flush(file);
  file.open_ = false;
  return error_;
}

// The entry goes first, then its clusters: a PC switched off in between only loses clusters.
FileError Volume::Delete(const char* path) {
  if (Begin() != FileError::None) return error_;
  uint16_t folder;
  uint8_t name[11];
  EntryPlace found, free;
  if (!ScanFor(path, folder, name, found, free) || (EntryAt(found)[kAttributesAt] & kAttributeFolder) != 0)
    return Fail(FileError::NotFound);
  uint8_t* entry = EntryAt(found);
  const uint16_t cluster = Word(entry + kClusterAt);
  entry[0] = kDeleted;
  dataDirty_ = true;
  WriteBackData();
  FreeChain(cluster);
  WriteBackFat();
  return error_;
}

FileError Volume::Rename(const char* from, const char* to) {
  if (Begin() != FileError::None) return error_;
  uint16_t toFolder, fromFolder;
  uint8_t toName[11], fromName[11];
  EntryPlace found, free;
  if (ScanFor(to, toFolder, toName, found, free)) return Fail(FileError::Exists);
  if (!ScanFor(from, fromFolder, fromName, found, free)) return Fail(FileError::NotFound);
  if (fromFolder != toFolder) return Fail(FileError::PathNotFound);
  Copy(EntryAt(found), toName, 11);
  dataDirty_ = true;
  WriteBackData();
  return error_;
}

// The new folder's cluster, with "." and "..", is on the disk and in the FAT before its entry.
FileError Volume::MakeFolder(const char* path) {
  if (Begin() != FileError::None) return error_;
  uint16_t parent;
  uint8_t name[11];
  EntryPlace found, free;
  if (ScanFor(path, parent, name, found, free)) return Fail(FileError::Exists);
  if (error_ == FileError::BadName && parent == kRootFolder) {
    // Nothing but a drive and separators: the root folder.
    const char* rest = path[0] != '\0' && path[1] == ':' ? path + 2 : path;
    while (IsSeparator(*rest)) ++rest;
    if (*rest == '\0') error_ = FileError::Exists;
  }
  if (error_ != FileError::None) return error_;
  if (free.Sector == 0) return Fail(parent == kRootFolder ? FileError::FolderFull : FileError::DiskFull);
  const uint16_t cluster = Allocate();
  if (cluster == 0) return error_;
  ZeroCluster(cluster);
  static constexpr uint8_t kDot[11] = {'.', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  static constexpr uint8_t kDotDot[11] = {'.', '.', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  const uint32_t first = ClusterSector(cluster);
  NewEntry({first, 0}, kDot, kAttributeFolder, cluster);
  NewEntry({first, 1}, kDotDot, kAttributeFolder, parent);
  WriteBackFat();
  NewEntry(free, name, kAttributeFolder, cluster);
  return error_;
}

bool Volume::FindFirst(const char* pattern, char (&name)[13]) {
  if (Begin() != FileError::None || Resolve(pattern, searchFolder_, searchPattern_, true) != FileError::None)
    return false;
  searchIndex_ = 0;
  return Search(name);
}

bool Volume::FindNext(char (&name)[13]) { return Begin() == FileError::None && Search(name); }

bool Volume::Search(char (&name)[13]) {
  for (; error_ == FileError::None; ++searchIndex_) {
    const uint32_t sector = FolderSector(searchFolder_, searchIndex_ / kEntriesPerSector);
    if (sector == 0) return false;
    const uint8_t* entry = EntryAt({sector, static_cast<uint8_t>(searchIndex_ % kEntriesPerSector)});
    if (error_ != FileError::None || entry[0] == kEndOfFolder) return false;
    if (entry[0] == kDeleted || entry[0] == '.' || entry[kAttributesAt] == kAttributeLongName ||
        (entry[kAttributesAt] & kAttributeVolume) != 0 || !Matches(entry, searchPattern_))
      continue;
    ToText(entry, name);
    foundSize_ = Dword(entry + kSizeAt);
    ++searchIndex_;
    return true;
  }
  return false;
}

}  // namespace beeldorama::boot
