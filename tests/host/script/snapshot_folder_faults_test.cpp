// A snapshot folder that disappears or fills up: the run stops naming the file, with only whole
// files left, and the reasons a user can meet said in Dutch.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/Application.h"
#include "host/Session.h"
#include "host/headless/HeadlessFrontEnd.h"
#include "host/screen/FontLoader.h"
#include "host/screen/Picture.h"
#include "host/script/Snapshots.h"
#include "tests/harness/FaultChecks.h"
#include "tests/harness/SnapshotComparison.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;
using testing::CountLines;
using testing::ExpectOnlyWholeFiles;
using testing::ReadFile;
using testing::ScopedSignal;

TEST(FaultsTest, ASnapshotFolderThatVanishesStopsTheRunNamingTheFile) {
  struct Case {
    const char* Keys;
    int At;
    const char* File;
  };
  const Case cases[] = {
      {"x 0 x Esc", 2,     "002.txt"}, // before the list's snapshot
      {  "x 4 Esc", 3, "speaker.log"}, // on the CGA, 4 beeps; its line comes after
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Keys);
    const fs::path folder = testing::TemporaryFolder("snapshots");
    // Removing the folder also removes what the run had already written there, so the next file
    // has nowhere to go.
    const testing::FolderRun run = testing::RunIntoFolder(folder, test.Keys, test.At, [&] { fs::remove_all(folder); });
    EXPECT_EQ(run.Result.Status, 2);
    EXPECT_NE(run.First.Message.find("BEELDORAMA_SNAPSHOTS: kan " + (folder / test.File).string() +
                                     " niet schrijven: de map bestaat niet"),
              std::string::npos)
        << run.First.Message;
    // The final message must still report a failed write to the snapshots, but which file it names
    // is left open here.
    EXPECT_NE(run.Result.Message.find("BEELDORAMA_SNAPSHOTS: kan "), std::string::npos) << run.Result.Message;
    // Nothing makes the folder again.
    EXPECT_FALSE(fs::exists(folder));
  }
}

TEST(FaultsTest, ALogLineThatDoesNotFitIsTakenBackWhole) {
  const fs::path folder = testing::TemporaryFolder("log");
  std::string error;
  auto snapshots = host::SnapshotWriter::Open(folder.string(), error);
  ASSERT_TRUE(snapshots) << error;
  // Files may grow to 12 bytes: the first line fits, the second only in part.
  rlimit saved{};
  // The limit holds for the whole test process, so the old one is kept to be put back.
  getrlimit(RLIMIT_FSIZE, &saved);
  // Writing past the limit raises SIGXFSZ, which by default kills the process. Ignored, it lets
  // the write fail with an error that the writer can handle. This has to be in place before the
  // limit is lowered.
  ScopedSignal quiet(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit goes down; with the hard limit untouched, a process without root rights
  // can raise it again.
  small.rlim_cur = 12;
  setrlimit(RLIMIT_FSIZE, &small);
  // The line is \"1 200 1\" and a newline, 8 bytes. The 200 is the pitch in hertz: the PC timer's
  // 1193182 divided by 5966.
  snapshots->LogTone(1, 5966, 32);
  int status = 0;
  try {
    // Another 8 bytes would make 16, so only 4 of them fit under the limit of 12. The failure
    // comes as an exception; without one, status stays 0 and the check below fails.
    snapshots->LogTone(2, 5966, 32);
  } catch (const pc::MachineStopped& stopped) {
    status = stopped.Status;
  }
  // The limit is lifted before the checks, so that a report the test framework writes to a file is
  // not cut off as well.
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(status, 2);
  // The 4 bytes that fitted, \"2 20\", must be gone again and the first line must be intact.
  EXPECT_EQ(ReadFile(folder / "speaker.log"), "1 200 1\n");
}

// A tmpfs of a few pages, mounted for the test; needs root.
class SmallDisk {
public:
  explicit SmallDisk(fs::path folder) : folder_(std::move(folder)) {
    // A failed mount is only remembered, not reported, so each test decides for itself whether it
    // can go on without the small disk.
    mounted_ = mount("beeldorama-test", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0;
  }
  ~SmallDisk() {
    // MNT_DETACH takes the disk out of the tree even while a file on it is still open. Nothing is
    // unmounted if the mount failed, as the folder is then an ordinary one.
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }

private:
  fs::path folder_;
  bool mounted_ = false;
};

TEST(FaultsTest, ASnapshotFolderThatFillsUpStopsTheRunWithOnlyWholeFiles) {
  const fs::path folder = testing::TemporaryFolder("disk");
  // The disk must outlive the checks: once it is unmounted, the folder shows what lies beneath and
  // not the snapshots.
  SmallDisk disk(folder);
  if (!disk.Mounted()) GTEST_SKIP() << "mounting a small tmpfs needs root (" << std::strerror(errno) << ")";

  // Every test screen and the list in between: far more than 64 KB of snapshots, with a beep in each.
  std::string keys = "x";
  for (int round = 0; round < 10; ++round) keys += " 0 x 1 x 2 x 5 x Up";
  keys += " Esc";
  const int status = host::RunApplication({
      { "BEELDORAMA_FRONTEND",      "headless"},
      {  "BEELDORAMA_ADAPTER",           "cga"},
      {     "BEELDORAMA_KEYS",            keys},
      {"BEELDORAMA_SNAPSHOTS", folder.string()}
  });
  EXPECT_EQ(status, 2);
  const testing::HeadlessRun run{status, folder};
  // Without at least one snapshot, the check for whole files would have nothing to judge.
  EXPECT_GE(run.SnapshotCount(), 1);
  ExpectOnlyWholeFiles(folder);
}

// Fills what is left of the disk the folder is on.
void FillTheDisk(const fs::path& folder) {
  std::FILE* filler = std::fopen((folder / "filler").c_str(), "wb");
  ASSERT_NE(filler, nullptr);
  const std::string block(4096, 'x');
  // The flush after each block makes a full disk show up here; fwrite alone may succeed by filling
  // its buffer. The loop ends at the first write or flush that fails, and the filler stays behind
  // to keep the space taken.
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
  }
  std::fclose(filler);
}

TEST(FaultsTest, TheReasonsAUserCanMeetAreSaidInDutch) {
  struct Case {
    const char* Name;
    bool OnItsOwnDisk;  // on a small tmpfs, which needs root
    std::function<void(const fs::path& folder)> Damage;
    // Takes back what Damage changed for the whole process; what it did to a disk goes when that
    // disk is unmounted.
    std::function<void()> Undo;
    const char* Reason;
  };
  const Case cases[] = {
      {                      "a full disk",  true,FillTheDisk,               [] {},                       "de schijf is vol"},
      {                 "a read-only disk",  true,
       [](const fs::path& folder) {
       // A remount changes only the flags of an existing mount, so the source and type may be
       // null. A failed ASSERT leaves just this lambda, not the test.
       ASSERT_EQ(mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << std::strerror(errno);
       },               [] {}, "de schijf is beveiligd tegen schrijven"    },
      {"a folder the run may not write in", false,
       [](const fs::path& folder) {
       fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
       // Root may write anywhere; as nobody it may not.
       if (geteuid() == 0) setfsuid(65534);
       }, [] { setfsuid(0); },                           "geen toegang"    },
      {         "no file descriptors left", false,
       [](const fs::path&) {
       rlimit none{};
       getrlimit(RLIMIT_NOFILE, &none);
       // A new descriptor must be below the limit. With 0 in use, every further open fails, while
       // files already open keep working.
       none.rlim_cur = 1;
       setrlimit(RLIMIT_NOFILE, &none);
       },             [] {
             rlimit back{};
             getrlimit(RLIMIT_NOFILE, &back);
             back.rlim_cur = back.rlim_max;
             setrlimit(RLIMIT_NOFILE, &back);
             },                 "te veel open bestanden"          },
  };
  // Undo raises the limit as far as the hard one, which may be more than it was; this copy
  // restores the exact value after each case.
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Name);
    const fs::path folder = testing::TemporaryFolder("reasons");
    SmallDisk disk(folder);
    if (test.OnItsOwnDisk && !disk.Mounted()) {
      std::printf("skipped: %s needs root to mount a small tmpfs\n", test.Name);
      // Leaves out this case only; GTEST_SKIP would end the test and lose the cases that need no
      // root.
      continue;
    }
    const testing::FolderRun run = testing::RunIntoFolder(folder, "x 0 x Esc", 2, [&] { test.Damage(folder); });
    // Undone before the checks, which may themselves need to open files.
    test.Undo();
    setrlimit(RLIMIT_NOFILE, &files);
    std::error_code readOnly;
    // Gives the owner the rights back so that the folder can be cleaned up. On the read-only disk
    // this fails, and the error code keeps it from throwing.
    fs::permissions(folder, fs::perms::owner_all, readOnly);
    EXPECT_EQ(run.Result.Status, 2);
    EXPECT_NE(run.First.Message.find("BEELDORAMA_SNAPSHOTS: kan " + (folder / "002.txt").string() +
                                     " niet schrijven: " + test.Reason),
              std::string::npos)
        << run.First.Message;
    EXPECT_EQ(run.First.Message.find('\n'), std::string::npos) << run.First.Message;
  }
}

}  // namespace
}  // namespace beeldorama
