// The boot floppy in QEMU, with SeaBIOS and its VGA BIOS and no DOS: the same screens and beeps
// as the emulated PC's vga, the settings from BEELD.CFG, the snapshots written onto the floppy,
// every way to end, and the floppy's errors; after every run fsck.fat finds the FAT12 disk whole.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "tests/harness/BootRun.h"
#include "tests/harness/SnapshotComparison.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;
using testing::BootRunOptions;
using testing::BootRunResult;
using testing::RunBoot;
using testing::Shell;

constexpr const char* kRestartLine = "De diskette mag eruit. Bij de volgende toets start de pc opnieuw.";
constexpr const char* kVgaWalk = "a F1 x Esc z 3 7 0 a 1 a 2 a 4 a 5 a 6 a 8 a 9 a Esc";

std::string Quoted(const fs::path& path) { return std::string("'") + path.string() + "'"; }

void ExpectConsistent(const BootRunResult& run) { EXPECT_EQ(run.FsckStatus, 0) << run.Fsck; }

std::string ImageBytes(const fs::path& image) { return testing::ReadFile(image); }

struct Walk {
  const char* Name;
  const char* Keys;
  std::vector<std::pair<std::string, std::string>> Settings;
};

// clang-format off
const Walk kWalks[] = {
    {"vga",           kVgaWalk,              {}},
    {"vga_asked_not", "a 8 9 6 a Esc",       {{"VGA", "N"}}},
};
// clang-format on

class BootWalk : public ::testing::TestWithParam<Walk> {};

TEST_P(BootWalk, SameScreensAndBeepsAsTheEmulatorsVga) {
  const Walk& walk = GetParam();
  BootRunOptions options;
  options.Settings =
      std::vector<std::string>{"; a walk", std::string("BEELDORAMA_KEYS=") + walk.Keys, "BEELDORAMA_SNAPSHOTS=SNAP"};
  host::EnvironmentLookup hostSettings;
  for (const auto& [name, value] : walk.Settings) {
    options.Settings->push_back(name + "=" + value);
    hostSettings[name] = value;
  }
  const BootRunResult run = RunBoot(testing::TemporaryFolder(std::string("boot-") + walk.Name), options);
  ASSERT_TRUE(run.Restarted);
  ExpectConsistent(run);
  const fs::path snapshots = run.ReadBack("SNAP") / "RUN001";
  ASSERT_FALSE(snapshots.empty());
  EXPECT_EQ(testing::Lines(testing::ReadFile(snapshots / "STATUS.TXT")), std::vector<std::string>{"0"});
  const testing::HeadlessRun host = testing::RunHeadless("vga", walk.Keys, hostSettings);
  ASSERT_EQ(host.Status, 0);
  testing::ExpectSameSnapshots({testing::kQemu, "qemu", "vga", walk.Keys, walk.Settings, walk.Name}, snapshots,
                               host.Folder);
  // As a repairer judges it, the floppy's files copied off as they are: the keys and settings from
  // its BEELD.CFG, the card named; QEMU's BIOS font harmless.
  const fs::path copied = testing::TemporaryFolder(std::string("boot-verdict-") + walk.Name);
  fs::create_directories(copied / "SNAP");
  fs::copy(snapshots, copied / "SNAP" / "RUN001", fs::copy_options::recursive);
  std::ofstream(copied / "BEELD.CFG", std::ios::binary) << run.ReadFloppyFile("BEELD.CFG").value_or("");
  const std::string adapter = walk.Settings.empty() ? "vga" : "ega";
  const testing::Verdict verdict = testing::Compare({copied / "SNAP"}, {"--adapter", adapter});
  EXPECT_EQ(verdict.Status, 0) << verdict.Output;
  EXPECT_NE(verdict.Output.find("(referentie: " + adapter + ")"), std::string::npos) << verdict.Output;
}

INSTANTIATE_TEST_SUITE_P(Walks, BootWalk, ::testing::ValuesIn(kWalks),
                         [](const ::testing::TestParamInfo<Walk>& param) { return std::string(param.param.Name); });

// A run with a key script restarts the PC at once when it ends, its status beside the snapshots.
struct ScriptedEnd {
  const char* Name;
  std::string Keys;
  std::vector<std::string> Status;  // STATUS.TXT's lines
};

// clang-format off
const ScriptedEnd kScriptedEnds[] = {
    {"esc_on_the_list", "a Esc",      {"0"}},
    {"script_used_up",  "a",          {"3", "beeldorama: BEELDORAMA_KEYS is op; het programma stopt"}},
    {"ctrl_c",          "a Ctrl+c",   {"130", "beeldorama: gestopt door Ctrl+C"}},
    // As long as a script may be: 600 characters.
    {"longest_script",  "a" + std::string(596, ' ') + "Esc", {"0"}},
};
// clang-format on

class BootScriptedEnd : public ::testing::TestWithParam<ScriptedEnd> {};

TEST_P(BootScriptedEnd, RestartsAtOnceAndLeavesItsStatus) {
  const ScriptedEnd& end = GetParam();
  BootRunOptions options;
  options.Settings =
      std::vector<std::string>{std::string("BEELDORAMA_KEYS=") + end.Keys, "BEELDORAMA_SNAPSHOTS=A:\\RUNS\\"};
  options.PrepareImage = [](const fs::path& image) { Shell(std::string("mmd -i ") + Quoted(image) + " ::RUNS"); };
  const BootRunResult run = RunBoot(testing::TemporaryFolder(std::string("boot-") + end.Name), options);
  ASSERT_TRUE(run.Restarted);
  ExpectConsistent(run);
  const auto status = run.ReadFloppyFile("RUNS/RUN001/STATUS.TXT");
  ASSERT_TRUE(status);
  EXPECT_EQ(testing::Lines(*status), end.Status);
  EXPECT_TRUE(run.ReadFloppyFile("RUNS/RUN001/001.INF"));
}

INSTANTIATE_TEST_SUITE_P(Ends, BootScriptedEnd, ::testing::ValuesIn(kScriptedEnds),
                         [](const ::testing::TestParamInfo<ScriptedEnd>& param) {
                           return std::string(param.param.Name);
                         });

// With no key script a person is at the keys: the text screen comes back with one line, and the
// next key restarts the PC.
struct PersonEnd {
  const char* Name;
  std::vector<std::string> Keys;  // on the list
  const char* Line;               // above the restart line, or empty
};

// clang-format off
const PersonEnd kPersonEnds[] = {
    {"esc",        {"esc"},        ""},
    {"ctrl_break", {"ctrl-pause"}, "beeldorama: gestopt door Ctrl+Break"},
};
// clang-format on

class BootPersonEnd : public ::testing::TestWithParam<PersonEnd> {};

TEST_P(BootPersonEnd, ShowsTheRestartLineAndRestartsAtAKey) {
  const PersonEnd& end = GetParam();
  BootRunOptions options;
  options.Settings = std::vector<std::string>{};  // no BEELD.CFG: no settings
  options.Steps = {
      {  "BEELDORAMA",    {"a"}},
      {"Omschrijving", end.Keys},
      {  kRestartLine,  {"spc"}}
  };
  const BootRunResult run = RunBoot(testing::TemporaryFolder(std::string("boot-person-") + end.Name), options);
  ASSERT_TRUE(run.StepsSeen) << run.Screens.back();
  EXPECT_TRUE(run.Restarted);
  ExpectConsistent(run);
  std::vector<std::string> expected;
  if (*end.Line != '\0') expected.push_back(end.Line);
  expected.push_back(kRestartLine);
  std::vector<std::string> shown;
  for (const std::string& row : testing::ScreenRows(run.Screens.back()))
    if (!row.empty()) shown.push_back(row);
  EXPECT_EQ(shown, expected);
}

INSTANTIATE_TEST_SUITE_P(Ends, BootPersonEnd, ::testing::ValuesIn(kPersonEnds),
                         [](const ::testing::TestParamInfo<PersonEnd>& param) {
                           return std::string(param.param.Name);
                         });

// An unusable BEELD.CFG: one line naming it, before anything is drawn or written, and the
// ending that waits for a key so the line can be read.
struct BadSettings {
  const char* Name;
  std::vector<std::string> Lines;
  const char* Shown;
};

// clang-format off
const BadSettings kBadSettings[] = {
    {"unknown_name", {"; fine", "HERC=Y", "KLEUR=rood"},
     "beeldorama: BEELD.CFG regel 3: onbekende naam \"KLEUR\""},
    {"no_equals",    {"VGA"},                           "beeldorama: BEELD.CFG regel 1: geen NAAM=waarde: \"VGA\""},
    {"bad_switch",   {"  HERC = misschien  "},          "beeldorama: BEELD.CFG regel 1: HERC=misschien: kies Y (ja) of N (nee)"},
    {"twice",        {"VGA=Y", "VGA=N"},                "beeldorama: BEELD.CFG regel 2: VGA staat er al eerder in"},
    {"too_large",    {std::string(5000, ';')},          "beeldorama: BEELD.CFG is te groot (meer dan 4096 bytes)"},
    {"bad_key",      {"BEELDORAMA_KEYS=a Foo"},         "onbekende toets \"Foo\""},
    {"long_folder",  {std::string("BEELDORAMA_SNAPSHOTS=") + std::string(70, 'A')},
     "in de map kan niet worden geschreven (de naam is leeg of te lang)"},
    {"long_script",  {"BEELDORAMA_KEYS=a" + std::string(597, ' ') + "Esc"},
     "beeldorama: BEELDORAMA_KEYS: het script is te lang (hooguit 600 tekens)"},
    {"other_drive",  {"BEELDORAMA_KEYS=a Esc", "BEELDORAMA_SNAPSHOTS=b:\\SNAP"},
     "beeldorama: BEELDORAMA_SNAPSHOTS=b:\\SNAP: kies een map op A:, de diskette waarvan de pc startte"},
    {"control",      {"BEELDORAMA_SNAPSHOTS=SNAP\b\b\b\bGOOD"},
     "beeldorama: BEELD.CFG regel 1: stuurteken \\x08 in de regel"},
    {"after_end",    {"VGA=N\x1A", "HERC=Y"},          "beeldorama: BEELD.CFG regel 2: tekst na het eindteken \\x1A"},
    {"bad_memtest",  {"BEELDORAMA_MEMTEST=ja"},         "beeldorama: BEELD.CFG: BEELDORAMA_MEMTEST is on of off"},
};
// clang-format on

class BootBadSettings : public ::testing::TestWithParam<BadSettings> {};

TEST_P(BootBadSettings, OneLineThenTheEndingBeforeAnythingIsWritten) {
  const BadSettings& bad = GetParam();
  BootRunOptions options;
  options.Settings = bad.Lines;
  options.Steps = {
      {kRestartLine, {"ret"}}
  };
  const fs::path folder = testing::TemporaryFolder(std::string("boot-settings-") + bad.Name);
  std::string before;
  options.PrepareImage = [&](const fs::path& image) { before = ImageBytes(image); };
  const BootRunResult run = RunBoot(folder, options);
  ASSERT_TRUE(run.StepsSeen) << run.Screens.back();
  EXPECT_TRUE(run.Restarted);
  EXPECT_NE(run.Screens.back().find(bad.Shown), std::string::npos) << run.Screens.back();
  EXPECT_TRUE(ImageBytes(run.Image) == before) << "the floppy was written";
}

// BEELD.CFG's BEELDORAMA_MEMTEST=on: the floppy's memory test instead of Beeldorama, its result on
// the screen (a sound memory, QEMU's VGA's four planes) with the ending under it, and in GEHEUGEN.TXT
// in a run folder of its own (at the top by default); with a key script and a snapshot folder there,
// and the restart at once.
TEST(BootMemoryTest, RunsInsteadOfTheProgramAndNamesTheMemorySound) {
  BootRunOptions options;
  options.Settings = std::vector<std::string>{"BEELDORAMA_MEMTEST=on"};
  options.Steps = {
      {kRestartLine, {"ret"}}
  };
  const BootRunResult run = RunBoot(testing::TemporaryFolder("boot-memtest"), options);
  ASSERT_TRUE(run.StepsSeen) << run.Screens.back();
  EXPECT_TRUE(run.Restarted);
  ExpectConsistent(run);
  std::vector<std::string> shown;
  for (const std::string& row : testing::ScreenRows(run.Screens.back()))
    if (!row.empty()) shown.push_back(row);
  const std::vector<std::string> expected = {
      "Geheugentest van de beeldkaart (VGA): 256 KB, 4 vlakken van 64 KB",
      "Vlak 0: in orde",
      "Vlak 1: in orde",
      "Vlak 2: in orde",
      "Vlak 3: in orde",
      "Het videogeheugen is in orde.",
      kRestartLine,
  };
  EXPECT_EQ(shown, expected);
  const std::optional<std::string> byDefault = run.ReadFloppyFile("RUN001/GEHEUGEN.TXT");
  ASSERT_TRUE(byDefault);
  EXPECT_NE(byDefault->find("Het videogeheugen is in orde.\r\n"), std::string::npos) << *byDefault;
  EXPECT_FALSE(run.ReadFloppyFile("GEHEUGEN.TXT"));

  BootRunOptions recorded;
  recorded.Settings =
      std::vector<std::string>{"BEELDORAMA_MEMTEST=on", "BEELDORAMA_KEYS=Esc", "BEELDORAMA_SNAPSHOTS=SNAP"};
  const BootRunResult stopped = RunBoot(testing::TemporaryFolder("boot-memtest-esc"), recorded);
  EXPECT_TRUE(stopped.Restarted);
  ExpectConsistent(stopped);
  const std::optional<std::string> result = stopped.ReadFloppyFile("SNAP/RUN001/GEHEUGEN.TXT");
  ASSERT_TRUE(result);
  EXPECT_NE(result->find("Vlak 0: niet getest (Esc)\r\n"), std::string::npos) << *result;
  EXPECT_NE(result->find("Gestopt met Esc: niet alles is getest.\r\n"), std::string::npos) << *result;
  const std::optional<std::string> status = stopped.ReadFloppyFile("SNAP/RUN001/STATUS.TXT");
  ASSERT_TRUE(status);
  const std::vector<std::string> lines = testing::Lines(*status);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "5");
}

INSTANTIATE_TEST_SUITE_P(Files, BootBadSettings, ::testing::ValuesIn(kBadSettings),
                         [](const ::testing::TestParamInfo<BadSettings>& param) {
                           return std::string(param.param.Name);
                         });

// One floppy taken from PC to PC: with the BEELD.CFG it comes with, which names no folder, each
// boot records into the next folder at the top of the floppy, and the earlier ones stay as they were.
TEST(BootRunFolders, OneFloppyAfterAnotherGetsFoldersInOrder) {
  fs::path previous;
  std::string earlier;
  for (int boot = 1; boot <= 3; ++boot) {
    SCOPED_TRACE(boot);
    BootRunOptions options;
    options.Settings = std::vector<std::string>{"BEELDORAMA_KEYS=a Esc"};
    options.PrepareImage = [&](const fs::path& image) {
      if (!previous.empty()) fs::copy_file(previous, image, fs::copy_options::overwrite_existing);
    };
    const BootRunResult run = RunBoot(testing::TemporaryFolder("boot-again-" + std::to_string(boot)), options);
    ASSERT_TRUE(run.Restarted);
    ExpectConsistent(run);
    const std::string own = "RUN00" + std::to_string(boot);
    const auto status = run.ReadFloppyFile(own + "/STATUS.TXT");
    ASSERT_TRUE(status) << own;
    EXPECT_EQ(testing::Lines(*status), std::vector<std::string>{"0"});
    EXPECT_TRUE(run.ReadFloppyFile(own + "/001.INF"));
    if (boot == 1) {
      earlier = run.ReadFloppyFile("RUN001/001.TXT").value_or("");
      EXPECT_FALSE(earlier.empty());
    } else {
      EXPECT_EQ(run.ReadFloppyFile("RUN001/001.TXT"), earlier) << "an earlier run was touched";
    }
    EXPECT_FALSE(run.ReadFloppyFile("RUN00" + std::to_string(boot + 1) + "/STATUS.TXT"));
    previous = run.Image;
  }
}

// An empty value switches the floppy's recording off.
TEST(BootRunFolders, AnEmptyFolderSettingRecordsNothing) {
  BootRunOptions options;
  options.Settings = std::vector<std::string>{"BEELDORAMA_KEYS=a Esc", "BEELDORAMA_SNAPSHOTS="};
  const BootRunResult run = RunBoot(testing::TemporaryFolder("boot-off"), options);
  ASSERT_TRUE(run.Restarted);
  EXPECT_FALSE(run.ReadFloppyFile("RUN001/STATUS.TXT"));
  EXPECT_FALSE(run.ReadFloppyFile("RUN001/001.INF"));
}

// Recording by default on a write-protected floppy: the run goes on, and its end says that
// nothing was recorded and why.
TEST(BootWriteProtected, ARunThatRecordsByDefaultGoesOnAndSaysSo) {
  BootRunOptions options;
  options.ReadOnly = true;
  options.Settings = std::nullopt;
  options.Steps = {
      {  "BEELDORAMA",   {"a"}},
      {"Omschrijving", {"esc"}},
      {  kRestartLine, {"ret"}}
  };
  std::string before;
  options.PrepareImage = [&](const fs::path& image) { before = ImageBytes(image); };
  const BootRunResult run = RunBoot(testing::TemporaryFolder("boot-protected-default"), options);
  ASSERT_TRUE(run.StepsSeen) << run.Screens.back();
  EXPECT_NE(run.Screens.back().find("beeldorama: niets opgenomen: A:\\: in de map kan niet worden geschreven (de schijf is "
                                    "beveiligd tegen schrijven)"),
            std::string::npos)
      << run.Screens.back();
  EXPECT_TRUE(ImageBytes(run.Image) == before);
  ExpectConsistent(run);
}

// The memory test on a write-protected floppy that records by default: the test runs to its result,
// one line says nothing was recorded, the floppy untouched.
TEST(BootWriteProtected, TheMemoryTestRunsAndSaysNothingWasRecorded) {
  BootRunOptions options;
  options.ReadOnly = true;
  options.Settings = std::vector<std::string>{"BEELDORAMA_MEMTEST=on"};
  options.Steps = {
      {kRestartLine, {"ret"}}
  };
  std::string before;
  options.PrepareImage = [&](const fs::path& image) { before = ImageBytes(image); };
  const BootRunResult run = RunBoot(testing::TemporaryFolder("boot-protected-memtest"), options);
  ASSERT_TRUE(run.StepsSeen) << run.Screens.back();
  EXPECT_NE(run.Screens.back().find("Het videogeheugen is in orde."), std::string::npos) << run.Screens.back();
  EXPECT_NE(run.Screens.back().find("beeldorama: niets opgenomen: A:\\: in de map kan niet worden geschreven (de schijf is "
                                    "beveiligd tegen schrijven)"),
            std::string::npos)
      << run.Screens.back();
  EXPECT_TRUE(ImageBytes(run.Image) == before);
  ExpectConsistent(run);
}

// The floppy's write-protect tab: the BIOS's error after its tries, one line, nothing written.
TEST(BootWriteProtected, OneLineAndTheFloppyUntouched) {
  struct Case {
    const char* Name;
    bool FolderThere;
  };
  for (const Case& c : {
           Case{"folder_to_make", false},
           Case{  "folder_there",  true}
  }) {
    SCOPED_TRACE(c.Name);
    BootRunOptions options;
    options.ReadOnly = true;
    options.Settings = std::vector<std::string>{"BEELDORAMA_KEYS=a Esc", "BEELDORAMA_SNAPSHOTS=SNAP"};
    options.Steps = {
        {kRestartLine, {"ret"}}
    };
    std::string before;
    options.PrepareImage = [&](const fs::path& image) {
      if (c.FolderThere) Shell(std::string("mmd -i ") + Quoted(image) + " ::SNAP");
      before = ImageBytes(image);
    };
    const BootRunResult run = RunBoot(testing::TemporaryFolder(std::string("boot-protected-") + c.Name), options);
    ASSERT_TRUE(run.StepsSeen) << run.Screens.back();
    EXPECT_NE(run.Screens.back().find("beeldorama: BEELDORAMA_SNAPSHOTS=SNAP: in de map kan niet worden geschreven (de "
                                      "schijf is beveiligd tegen schrijven)"),
              std::string::npos)
        << run.Screens.back();
    EXPECT_TRUE(ImageBytes(run.Image) == before);
    ExpectConsistent(run);
  }
}

// The free bytes mdir reports, its thousands apart by spaces.
long FreeBytes(const fs::path& image) {
  const std::string listing = Shell(std::string("mdir -i ") + Quoted(image) + " ::");
  const size_t end = listing.find(" bytes free");
  size_t start = listing.rfind('\n', end);
  std::string digits;
  for (size_t i = start + 1; i < end; ++i)
    if (std::isdigit(static_cast<unsigned char>(listing[i]))) digits += listing[i];
  return std::stol(digits);
}

// A floppy that fills up during the walk: one line naming the file, the run's status 2 beside
// the snapshots, and each snapshot there whole.
TEST(BootFullFloppy, StopsWithOneLineAndNothingHalfWritten) {
  BootRunOptions options;
  options.Settings = std::vector<std::string>{std::string("BEELDORAMA_KEYS=") + kVgaWalk, "BEELDORAMA_SNAPSHOTS=SNAP"};
  const fs::path folder = testing::TemporaryFolder("boot-full");
  options.PrepareImage = [&](const fs::path& image) {
    // Room for two snapshots of the text screens, not for a third.
    const long keep = 16 * 1024;
    const fs::path filler = folder / "FILLER.BIN";
    std::ofstream(filler).close();
    fs::resize_file(filler, static_cast<uintmax_t>(FreeBytes(image) - keep));
    Shell(std::string("mcopy -i ") + Quoted(image) + " " + Quoted(filler) + " ::FILLER.BIN");
  };
  const BootRunResult run = RunBoot(folder, options);
  ASSERT_TRUE(run.Restarted);
  ExpectConsistent(run);
  const fs::path snapshots = run.ReadBack("SNAP") / "RUN001";
  ASSERT_FALSE(snapshots.empty());
  const std::vector<std::string> status = testing::Lines(testing::ReadFile(snapshots / "STATUS.TXT"));
  ASSERT_EQ(status.size(), 2u);
  EXPECT_EQ(status[0], "2");
  EXPECT_NE(status[1].find("niet schrijven: de schijf is vol"), std::string::npos) << status[1];
  int whole = 0;
  for (const auto& entry : fs::directory_iterator(snapshots)) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find(".TMP"), std::string::npos) << name;
    if (entry.path().extension() != ".INF") continue;
    ++whole;
    const fs::path stem = entry.path().parent_path() / entry.path().stem();
    EXPECT_TRUE(fs::exists(stem.string() + ".PNG") ||
                (fs::exists(stem.string() + ".TXT") && fs::exists(stem.string() + ".ATR")))
        << name;
  }
  EXPECT_GT(whole, 0);
}

// A floppy the boot sector cannot read the program from: one line, and a key restarts the PC.
// The parameter block's 36 sectors a track send the BIOS after sectors a 1.44 MB track lacks.
void BreakTheLoad(const fs::path& image) {
  std::fstream file(image, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(24);
  file.put(36).put(0);
}

TEST(BootLoading, AReadErrorShowsOneLineAndAKeyRestarts) {
  BootRunOptions options;
  options.PrepareImage = BreakTheLoad;
  options.Steps = {
      {"beeldorama: de diskette is niet te lezen; een toets start de pc opnieuw", {"ret"}}
  };
  const BootRunResult run = RunBoot(testing::TemporaryFolder("boot-read-error"), options);
  ASSERT_TRUE(run.StepsSeen) << run.Screens.back();
  EXPECT_FALSE(run.StoppedAtKeyWait);
  EXPECT_TRUE(run.Restarted);
}

// A snapshot folder whose chain loops: one line when the run starts (its first cluster full, so
// the search for another run's status goes past it), the usual restart when a run fills it.
TEST(BootDamagedFloppy, ALoopingFolderEndsTheRunWithTheDisksFault) {
  struct Case {
    const char* Name;
    int Files;          // in the folder before the run
    const char* Shown;  // before the restart line, which waits for a key; empty: a restart at once
  };
  const Case cases[] = {
      {"at_start", 14, "beeldorama: BEELDORAMA_SNAPSHOTS=SNAP: in de map kan niet worden geschreven (de schijf geeft een fout)"},
      {  "in_run",  0,                                                                                     ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    BootRunOptions options;
    options.Settings = std::vector<std::string>{std::string("BEELDORAMA_KEYS=") + kVgaWalk, "BEELDORAMA_SNAPSHOTS=SNAP"};
    if (*c.Shown != '\0') options.Steps = {{kRestartLine, {"ret"}}};
    options.TimeoutSeconds = 60;
    const fs::path folder = testing::TemporaryFolder(std::string("boot-loop-") + c.Name);
    options.PrepareImage = [&](const fs::path& image) {
      std::string files;
      for (int i = 0; i < c.Files; ++i) {
        const fs::path file = folder / ("NOTE" + std::to_string(i) + ".TXT");
        std::ofstream(file) << i;
        files += ' ';
        files += Quoted(file);
      }
      Shell(std::string("mmd -i ") + Quoted(image) + " ::SNAP");
      if (!files.empty()) Shell(std::string("mcopy -i ") + Quoted(image) + files + " ::SNAP");
      const unsigned cluster = testing::FirstCluster(image, "SNAP");
      testing::SetFatEntry(image, cluster, cluster);
    };
    const BootRunResult run = RunBoot(folder, options);
    EXPECT_TRUE(run.StepsSeen);
    EXPECT_TRUE(run.Restarted);
    if (*c.Shown != '\0') {
      ASSERT_FALSE(run.Screens.empty());
      EXPECT_NE(run.Screens.back().find(c.Shown), std::string::npos) << run.Screens.back();
    }
  }
}

// However full the floppy or its root folder, the run's status is beside the snapshots whole
// (or, where not even it fits, not at all), a full root said to be full.
TEST(BootFullFloppy, TheStatusIsThereWhole) {
  struct Case {
    std::string Name;
    const char* Folder;
    long FreeClusters;  // as mtools counts them (the last one too), or all
    int FreeEntries;    // in the root folder, or all
  };
  std::vector<Case> cases = {
      {"root_two", "A:\\", -1, 2},
      {"root_five", "A:\\", -1, 5},
  };
  // The run's files take some 13 clusters: the fill levels around it, where its last snapshot
  // fills the floppy to its end, or nearly.
  for (long free = 1; free <= 24; ++free) cases.push_back({"clusters_" + std::to_string(free), "SNAP", free, -1});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    BootRunOptions options;
    options.Settings = std::vector<std::string>{"BEELDORAMA_KEYS=a Esc", std::string("BEELDORAMA_SNAPSHOTS=") + c.Folder};
    const fs::path folder = testing::TemporaryFolder("boot-status-" + c.Name);
    options.PrepareImage = [&](const fs::path& image) {
      if (c.FreeClusters >= 0) {
        Shell(std::string("mmd -i ") + Quoted(image) + " ::SNAP");
        const fs::path filler = folder / "FILLER.BIN";
        std::ofstream(filler).close();
        fs::resize_file(filler, static_cast<uintmax_t>(FreeBytes(image) - c.FreeClusters * 512));
        Shell(std::string("mcopy -i ") + Quoted(image) + " " + Quoted(filler) + " ::FILLER.BIN");
      }
      if (c.FreeEntries >= 0) {
        // The volume label and the five files hold six of the 224 entries.
        const fs::path empty = folder / "EMPTY";
        std::ofstream(empty).close();
        std::string names;
        for (int i = 0; i < 224 - 6 - c.FreeEntries; ++i) names += " ::E" + std::to_string(i);
        Shell("for n in" + names + "; do mcopy -i " + Quoted(image) + " " + Quoted(empty) + " $n; done");
      }
    };
    const BootRunResult run = RunBoot(folder, options);
    ExpectConsistent(run);
    const auto status = run.ReadFloppyFile(c.FreeClusters >= 0 ? "SNAP/RUN001/STATUS.TXT" : "RUN001/STATUS.TXT");
    // No room for the run's own folder beside the room kept for the status: the run stops at its
    // start, as for any folder it cannot use, and waits for a key.
    if (c.FreeClusters >= 0 && !run.ReadFloppyFile("SNAP/RUN001/SPEAKER.LOG")) {
      EXPECT_LE(c.FreeClusters, 3);
      EXPECT_FALSE(run.Restarted);
      EXPECT_FALSE(status.has_value());
      continue;
    }
    ASSERT_TRUE(run.Restarted);
    // Only the last cluster free, which stays so: no room even for the status.
    EXPECT_EQ(status.has_value(), c.FreeClusters != 1);
    if (!status) continue;
    const std::vector<std::string> lines = testing::Lines(*status);
    ASSERT_FALSE(lines.empty()) << "an empty status";
    if (lines[0] == "0") continue;
    ASSERT_EQ(lines.size(), 2u) << *status;
    EXPECT_EQ(lines[0], "2");
    EXPECT_NE(lines[1].find(c.FreeEntries >= 0 ? "niet schrijven: de hoofdmap is vol" : "niet schrijven: de schijf is vol"),
              std::string::npos)
        << lines[1];
  }
}

// A run that waits for no line ends at a line that waits for a person's key, not at the time-out:
// a broken load or an ending no script can pass must not make a boot test wait out its two minutes.
TEST(BootLoading, ARunStopsAtALineThatWaitsForAKey) {
  struct Case {
    const char* Name;
    std::vector<std::string> Settings;
    bool BrokenLoad;
    const char* Shown;
  };
  const Case cases[] = {
      {"broken_load", {"BEELDORAMA_KEYS=a Esc"}, true, "de diskette is niet te lezen"},
      {"bad_setting", {"BEELDORAMA_KEYS=a Foo"}, false, kRestartLine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    BootRunOptions options;
    options.Settings = c.Settings;
    if (c.BrokenLoad) options.PrepareImage = BreakTheLoad;
    const auto start = std::chrono::steady_clock::now();
    const BootRunResult run = RunBoot(testing::TemporaryFolder(std::string("boot-key-wait-") + c.Name), options);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(options.TimeoutSeconds / 2));
    EXPECT_TRUE(run.StoppedAtKeyWait);
    EXPECT_FALSE(run.Restarted);
    ASSERT_FALSE(run.Screens.empty());
    EXPECT_NE(run.Screens.back().find(c.Shown), std::string::npos) << run.Screens.back();
  }
}

}  // namespace
}  // namespace beeldorama
