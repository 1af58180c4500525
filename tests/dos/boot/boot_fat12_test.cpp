// The boot floppy's FAT12 layer on the host, over an image that mtools formats: what it writes,
// mtools reads back, and fsck.fat -n finds consistent after every call that returns.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <future>
#include <random>
#include <string>
#include <vector>

#include "dos/boot/Fat12.h"
#include "tests/harness/BootRun.h"
#include "tests/harness/SnapshotComparison.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;
using boot::File;
using boot::FileError;
using boot::Volume;

std::string Quoted(const fs::path& path) { return std::string("'") + path.string() + "'"; }

// An image file's sectors in memory, written back on Save; a write-protect tab.
class ImageDevice final : public boot::SectorDevice {
public:
  explicit ImageDevice(fs::path path) : path_(std::move(path)) {
    const std::string bytes = testing::ReadFile(path_);
    bytes_.assign(bytes.begin(), bytes.end());
  }
  FileError ReadSector(uint32_t sector, uint8_t* data) override {
    if ((sector + 1) * boot::kSectorBytes > bytes_.size()) return FileError::DiskFault;
    std::memcpy(data, bytes_.data() + sector * boot::kSectorBytes, boot::kSectorBytes);
    return FileError::None;
  }
  FileError WriteSector(uint32_t sector, const uint8_t* data) override {
    if (WriteProtected) return FileError::WriteProtected;
    if ((sector + 1) * boot::kSectorBytes > bytes_.size()) return FileError::DiskFault;
    std::memcpy(bytes_.data() + sector * boot::kSectorBytes, data, boot::kSectorBytes);
    ++Writes;
    return FileError::None;
  }
  uint32_t Timestamp() override { return 0x5A8C6000u; }  // 20 December 2025, 12:00

  void Save() const {
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes_.data()), bytes_.size());
  }
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

  bool WriteProtected = false;
  int Writes = 0;

private:
  fs::path path_;
  std::vector<uint8_t> bytes_;
};

struct Floppy {
  // A fresh 1.44 MB floppy, or a copy of the one given.
  explicit Floppy(const char* name, const fs::path& from = {}) {
    Folder = testing::TemporaryFolder(name);
    Image = Folder / "floppy.img";
    if (from.empty())
      testing::Shell(std::string("mformat -C -f 1440 -i ") + Quoted(Image) + " ::");
    else
      fs::copy_file(from, Image);
  }
  void Open() {
    Device.emplace(Image);
    ASSERT_EQ(Disk.Mount(*Device), FileError::None);
  }
  // fsck.fat's verdict on the image as the volume has left it.
  void ExpectConsistent(const std::string& after) {
    ASSERT_EQ(Disk.FlushAll(), FileError::None);
    Device->Save();
    int status = -1;
    const std::string report = testing::Shell(std::string("fsck.fat -n ") + Quoted(Image), &status);
    EXPECT_EQ(status, 0) << "after " << after << ":\n" << report;
  }
  std::string ReadBack(const std::string& path) {
    int status = -1;
    Device->Save();
    const std::string content = testing::Shell(std::string("mtype -i ") + Quoted(Image) + " '::" + path + "'", &status);
    return status == 0 ? content : "(missing)";
  }

  fs::path Folder, Image;
  std::optional<ImageDevice> Device;
  Volume Disk;
};

std::string Noise(size_t length, unsigned seed) {
  std::mt19937 random(seed);
  std::string text(length, '\0');
  for (char& c : text) c = static_cast<char>('a' + random() % 26);
  return text;
}

FileError WriteAll(Volume& disk, File& file, const std::string& text, uint16_t& written) {
  written = 0;
  for (size_t at = 0; at < text.size(); at += 100) {
    uint16_t done = 0;
    const uint16_t count = static_cast<uint16_t>(std::min<size_t>(100, text.size() - at));
    const FileError error = disk.Write(file, text.data() + at, count, done);
    written = static_cast<uint16_t>(written + done);
    if (error != FileError::None) return error;
  }
  return FileError::None;
}

// The snapshots' pattern of calls: a folder made, files made new beside their place and renamed
// onto free names, a log flushed line by line and cut back, a file taken away; the disk
// consistent after each and mtools reading what was written.
TEST(BootFat12, EveryCallLeavesTheDiskConsistentAndMtoolsReadsIt) {
  Floppy floppy("fat12-calls");
  floppy.Open();
  Volume& disk = floppy.Disk;
  ASSERT_EQ(disk.MakeFolder("A:\\SNAP"), FileError::None);
  floppy.ExpectConsistent("MakeFolder");
  EXPECT_EQ(disk.MakeFolder("SNAP"), FileError::Exists);
  EXPECT_EQ(disk.MakeFolder("A:\\"), FileError::Exists);
  EXPECT_EQ(disk.MakeFolder("NONE\\SUB"), FileError::PathNotFound);

  File log;
  ASSERT_EQ(disk.CreateNew("SNAP\\SPEAKER.LOG", log), FileError::None);
  floppy.ExpectConsistent("CreateNew");
  std::string logged;
  for (int line = 0; line < 40; ++line) {
    const std::string text = std::to_string(line) + " 1000 2.5\r\n";
    uint16_t written = 0;
    ASSERT_EQ(WriteAll(disk, log, text, written), FileError::None);
    ASSERT_EQ(disk.Flush(log), FileError::None);
    logged += text;
  }
  floppy.ExpectConsistent("a log flushed line by line");
  EXPECT_EQ(floppy.ReadBack("SNAP/SPEAKER.LOG"), logged);

  const std::string picture = Noise(5000, 1);  // ten sectors and some
  File temporary;
  ASSERT_EQ(disk.CreateNew("SNAP/001.TMP", temporary), FileError::None);
  uint16_t written = 0;
  ASSERT_EQ(WriteAll(disk, temporary, picture, written), FileError::None);
  ASSERT_EQ(disk.Close(temporary), FileError::None);
  floppy.ExpectConsistent("a file of several clusters");
  ASSERT_EQ(disk.Rename("SNAP\\001.TMP", "SNAP\\001.PNG"), FileError::None);
  floppy.ExpectConsistent("Rename");
  EXPECT_EQ(floppy.ReadBack("SNAP/001.PNG"), picture);
  EXPECT_EQ(floppy.ReadBack("SNAP/001.TMP"), "(missing)");

  // Nothing that is there is replaced or taken.
  File again;
  EXPECT_EQ(disk.CreateNew("snap\\001.png", again), FileError::Exists);
  ASSERT_EQ(disk.CreateNew("SNAP\\002.TMP", again), FileError::None);
  ASSERT_EQ(disk.Close(again), FileError::None);
  EXPECT_EQ(disk.Rename("SNAP\\002.TMP", "SNAP\\001.PNG"), FileError::Exists);
  EXPECT_EQ(disk.Rename("SNAP\\002.TMP", "OTHER.TMP"), FileError::PathNotFound);
  EXPECT_EQ(floppy.ReadBack("SNAP/001.PNG"), picture);
  ASSERT_EQ(disk.Delete("SNAP\\002.TMP"), FileError::None);
  floppy.ExpectConsistent("Delete");

  // The log cut back to whole lines, as after a full disk.
  const uint32_t whole = log.Size();
  ASSERT_EQ(WriteAll(disk, log, Noise(1500, 2), written), FileError::None);
  ASSERT_EQ(disk.Truncate(log, whole), FileError::None);
  ASSERT_EQ(disk.Flush(log), FileError::None);
  floppy.ExpectConsistent("Truncate");
  EXPECT_EQ(floppy.ReadBack("SNAP/SPEAKER.LOG"), logged);
  ASSERT_EQ(disk.Truncate(log, 0), FileError::None);
  ASSERT_EQ(disk.Close(log), FileError::None);
  floppy.ExpectConsistent("Truncate to nothing");
  EXPECT_EQ(floppy.ReadBack("SNAP/SPEAKER.LOG"), "");

  char name[13];
  std::vector<std::string> found;
  for (bool more = disk.FindFirst("A:\\SNAP\\*.*", name); more; more = disk.FindNext(name))
    found.push_back(std::string(name) + " " + std::to_string(disk.FoundSize()));
  EXPECT_EQ(found, (std::vector<std::string>{"SPEAKER.LOG 0", "001.PNG " + std::to_string(picture.size())}));
  EXPECT_FALSE(disk.FindFirst("NONE\\*.*", name));
}

// A folder grows a cluster at a time past its first; the root folder's 224 entries are all it has.
TEST(BootFat12, FoldersGrowAndTheRootFills) {
  Floppy floppy("fat12-folders");
  floppy.Open();
  Volume& disk = floppy.Disk;
  ASSERT_EQ(disk.MakeFolder("MANY"), FileError::None);
  for (int i = 0; i < 40; ++i) {
    File file;
    ASSERT_EQ(disk.CreateNew((std::string("MANY\\") + std::to_string(i) + ".TXT").c_str(), file), FileError::None) << i;
    uint16_t written = 0;
    ASSERT_EQ(WriteAll(disk, file, std::to_string(i), written), FileError::None);
    ASSERT_EQ(disk.Close(file), FileError::None);
  }
  floppy.ExpectConsistent("forty files in a folder");
  EXPECT_EQ(floppy.ReadBack("MANY/39.TXT"), "39");
  // 223 more: the folder MANY has the first entry.
  FileError error = FileError::None;
  int made = 0;
  for (; error == FileError::None && made < 300; ++made) {
    File file;
    error = disk.CreateNew((std::string("R") + std::to_string(made)).c_str(), file);
    if (error == FileError::None) disk.Close(file);
  }
  EXPECT_EQ(error, FileError::FolderFull);
  EXPECT_EQ(made - 1, 223);
  floppy.ExpectConsistent("a full root folder");
}

// A full disk takes what fits and says so; the FAT and folder stay consistent, and what is freed
// can be used again.
TEST(BootFat12, AFullDiskTakesWhatFits) {
  Floppy floppy("fat12-full");
  const fs::path filler = floppy.Folder / "FILLER";
  std::ofstream(filler).close();
  fs::resize_file(filler, 1457664 - 4 * 512);  // all but four clusters of a 1.44 MB floppy
  testing::Shell(std::string("mcopy -i ") + Quoted(floppy.Image) + std::string(" ") + Quoted(filler) + " ::FILLER");
  floppy.Open();
  Volume& disk = floppy.Disk;
  File file;
  ASSERT_EQ(disk.CreateNew("BIG.BIN", file), FileError::None);
  uint16_t written = 0;
  EXPECT_EQ(WriteAll(disk, file, Noise(3000, 3), written), FileError::DiskFull);
  EXPECT_EQ(written, 3 * 512);  // the disk's last cluster stays free
  ASSERT_EQ(disk.Close(file), FileError::None);
  floppy.ExpectConsistent("a full disk");
  ASSERT_EQ(disk.Delete("BIG.BIN"), FileError::None);
  ASSERT_EQ(disk.CreateNew("SMALL.BIN", file), FileError::None);
  EXPECT_EQ(WriteAll(disk, file, Noise(1536, 4), written), FileError::None);
  ASSERT_EQ(disk.Close(file), FileError::None);
  floppy.ExpectConsistent("the freed clusters taken again");
}

// Files that mtools made are read as written, and a protected floppy keeps every byte.
TEST(BootFat12, ReadsMtoolsFilesAndKeepsAProtectedFloppy) {
  Floppy floppy("fat12-read");
  const std::string settings = Noise(3000, 5);
  std::ofstream(floppy.Folder / "BEELD.CFG", std::ios::binary) << settings;
  testing::Shell(std::string("mcopy -i ") + Quoted(floppy.Image) + std::string(" ") +
                 Quoted(floppy.Folder / "BEELD.CFG") + " ::BEELD.CFG");
  floppy.Open();
  Volume& disk = floppy.Disk;
  File file;
  ASSERT_EQ(disk.OpenExisting("a:/beeld.cfg", file), FileError::None);
  std::string read;
  for (;;) {
    char piece[128];
    uint16_t done = 0;
    ASSERT_EQ(disk.Read(file, piece, sizeof piece, done), FileError::None);
    if (done == 0) break;
    read.append(piece, done);
  }
  EXPECT_EQ(read, settings);
  ASSERT_EQ(disk.Close(file), FileError::None);
  EXPECT_EQ(disk.OpenExisting("NONE.CFG", file), FileError::NotFound);

  const std::vector<uint8_t> before = floppy.Device->Bytes();
  floppy.Device->WriteProtected = true;
  EXPECT_EQ(disk.MakeFolder("SNAP"), FileError::WriteProtected);
  EXPECT_EQ(disk.CreateNew("NEW.TXT", file), FileError::WriteProtected);
  EXPECT_EQ(disk.FlushAll(), FileError::None);
  EXPECT_TRUE(floppy.Device->Bytes() == before);
}

// Names DOS could not hold are refused, not cut; a disk that is not FAT12 is not mounted.
TEST(BootFat12, RefusesNamesAndDisksItCannotHold) {
  Floppy floppy("fat12-names");
  floppy.Open();
  File file;
  for (const char* bad : {"TOOLONGNAME.TXT", "A.TOOLONG", "A.B.C", "SP ACE", "STAR*", ".HIDDEN", ""}) {
    EXPECT_EQ(floppy.Disk.CreateNew(bad, file), FileError::BadName) << bad;
    EXPECT_FALSE(file.IsOpen());
  }
  const fs::path blank = floppy.Folder / "blank.img";
  std::ofstream(blank).close();
  fs::resize_file(blank, 1474560);
  ImageDevice device(blank);
  Volume volume;
  EXPECT_EQ(volume.Mount(device), FileError::NotFat12);
  EXPECT_EQ(volume.CreateNew("X", file), FileError::NotReady);
}

// A damaged disk may hold a chain that never ends; a call that would follow it for ever must end.
template <typename Calls>
void WithinSeconds(int seconds, Calls calls) {
  auto done = std::async(std::launch::async, calls);
  if (done.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready) return;
  ADD_FAILURE() << "still walking after " << seconds << " s";
  std::_Exit(1);  // the walk cannot be stopped
}

// A folder whose chain loops, or leads to a free, a bad or no cluster: every call that walks it
// ends, no further than the disk has clusters, with the disk's fault.
TEST(BootFat12, ADamagedChainEndsInTheDisksFault) {
  struct Case {
    const char* Name;
    int Next;  // the folder's first cluster's FAT entry; -1: itself
  };
  for (const Case& damage : {Case{"itself", -1}, Case{"free", 0}, Case{"bad", 0xFF7}, Case{"beyond", 0xF00}}) {
    SCOPED_TRACE(damage.Name);
    Floppy floppy("fat12-damaged");
    // Fourteen files and "." and "..": the folder's first cluster is full.
    std::string files;
    for (int i = 0; i < 14; ++i) {
      std::string name = "F";
      name += std::to_string(i);
      name += ".TXT";
      std::ofstream(floppy.Folder / name) << i;
      files += ' ';
      files += Quoted(floppy.Folder / name);
    }
    testing::Shell("mmd -i " + Quoted(floppy.Image) + " ::SNAP && mcopy -i " + Quoted(floppy.Image) + files + " ::SNAP");
    const unsigned folder = testing::FirstCluster(floppy.Image, "SNAP");
    ASSERT_GE(folder, 2u);
    testing::SetFatEntry(floppy.Image, folder, damage.Next < 0 ? folder : static_cast<unsigned>(damage.Next));
    floppy.Open();
    Volume& disk = floppy.Disk;
    WithinSeconds(20, [&] {
      File file;
      EXPECT_EQ(disk.OpenExisting("SNAP\\STATUS.TXT", file), FileError::DiskFault);
      EXPECT_EQ(disk.CreateNew("SNAP\\NEW.TXT", file), FileError::DiskFault);
      EXPECT_EQ(disk.MakeFolder("SNAP\\SUB"), FileError::DiskFault);
      char name[13];
      int found = 0;
      for (bool more = disk.FindFirst("SNAP\\*.*", name); more && found < 100000; more = disk.FindNext(name)) ++found;
      EXPECT_LE(found, 16 * 2880);
      EXPECT_GE(found, 14);
    });
    EXPECT_EQ(floppy.ReadBack("F1.TXT"), "(missing)");  // the root is as it was
  }
}

// The floppy filled to its end, its folder growing into the cluster freed last: mtools and
// fsck.fat still read it whole.
TEST(BootFat12, AFloppyFilledToItsEndIsReadByMtools) {
  // The boot floppy's own layout (its program in the reserved sectors, its label and files) is what
  // mtools refused; the sanitizers' build makes no boot floppy.
  if (!fs::exists(BEELDORAMA_BOOT_IMAGE)) GTEST_SKIP() << "no " << BEELDORAMA_BOOT_IMAGE;
  Floppy floppy("fat12-to-the-end", BEELDORAMA_BOOT_IMAGE);
  floppy.Open();
  Volume& disk = floppy.Disk;
  ASSERT_EQ(disk.MakeFolder("SNAP"), FileError::None);
  // Fourteen entries and "." and "..": the folder's first cluster is full.
  File file;
  for (int i = 0; i < 14; ++i) {
    ASSERT_EQ(disk.CreateNew(("SNAP\\" + std::to_string(i) + ".INF").c_str(), file), FileError::None);
    ASSERT_EQ(disk.Close(file), FileError::None);
  }
  ASSERT_EQ(disk.CreateNew("BIG.BIN", file), FileError::None);
  const std::string piece = Noise(512, 1);
  FileError error = FileError::None;
  while (error == FileError::None) {
    uint16_t written = 0;
    error = WriteAll(disk, file, piece, written);
  }
  EXPECT_EQ(error, FileError::DiskFull);
  ASSERT_EQ(disk.Truncate(file, file.Size() - 512), FileError::None);
  ASSERT_EQ(disk.Close(file), FileError::None);
  ASSERT_EQ(disk.CreateNew("SNAP\\LAST.INF", file), FileError::None);
  ASSERT_EQ(disk.Close(file), FileError::None);
  floppy.ExpectConsistent("a full floppy");
  int status = -1;
  const std::string listing = testing::Shell("mdir -i " + Quoted(floppy.Image) + " ::SNAP", &status);
  EXPECT_EQ(status, 0) << listing;
  EXPECT_NE(listing.find("LAST     INF"), std::string::npos) << listing;
}

// With room kept, the files stop short of a full disk or a full root folder by as much as one
// small file needs, a folder that grows for it included; that file then fits.
TEST(BootFat12, KeptRoomTakesOneMoreFile) {
  for (const char* folder : {"SNAP\\", ""}) {
    SCOPED_TRACE(folder);
    Floppy floppy("fat12-kept-room");
    floppy.Open();
    Volume& disk = floppy.Disk;
    if (*folder != '\0') {
      ASSERT_EQ(disk.MakeFolder("SNAP"), FileError::None);
    }
    disk.KeepRoom(true);
    FileError error = FileError::None;
    for (int i = 0; error == FileError::None; ++i) {
      File file;
      error = disk.CreateNew((folder + std::to_string(i) + ".INF").c_str(), file);
      uint16_t written = 0;
      if (error == FileError::None) error = WriteAll(disk, file, Noise(*folder != '\0' ? 4000 : 10, 1), written);
      disk.Close(file);
    }
    EXPECT_EQ(error, *folder != '\0' ? FileError::DiskFull : FileError::FolderFull);
    disk.KeepRoom(false);
    File status;
    ASSERT_EQ(disk.CreateNew((std::string(folder) + "STATUS.TXT").c_str(), status), FileError::None);
    uint16_t written = 0;
    EXPECT_EQ(WriteAll(disk, status, Noise(300, 2), written), FileError::None);
    ASSERT_EQ(disk.Close(status), FileError::None);
    floppy.ExpectConsistent("the kept room taken");
  }
}

}  // namespace
}  // namespace beeldorama
