// The program's flow end to end: the key loops, their dispatch and beeps, the way back and the end.
#include <gtest/gtest.h>

#include <string>

#include "host/Session.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

using testing::RunHeadless;

int CountLines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

bool AnySnapshotContains(const testing::HeadlessRun& run, const std::string& needle) {
  for (int n = 1; n <= run.SnapshotCount(); ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "%03d.txt", n);
    if (run.Has(name) && run.Read(name).find(needle) != std::string::npos) return true;
  }
  return false;
}

TEST(FlowTest, RefusedAndUnknownKeysBeepOnceEachAndChangeNothing) {
  // On a CGA list number 4 (mode 7) does not work; the rest are keys with no meaning.
  const auto run = RunHeadless("cga", "x 4 a F2 Up Alt+x Enter Esc");
  EXPECT_EQ(run.Status, 0);
  std::string beeps;
  for (int i = 0; i < 6; ++i) beeps += "2 200 1\n";
  EXPECT_EQ(run.Read("speaker.log"), beeps);
  // Title, main screen, and the cleared screen at the end: the beeps changed nothing.
  EXPECT_EQ(run.SnapshotCount(), 3);
}

TEST(FlowTest, EscEndsInAClearedTextScreenWithTheStartModeBack) {
  const auto run = RunHeadless("vga", "x Esc");
  EXPECT_EQ(run.Status, 0);
  // DOS gets its own mode and cursor back.
  const std::string info = run.Read("003.info");
  EXPECT_EQ(info.substr(0, info.find("ticks=")), "pc_mode=03\ncolumns=80\nrows=25\ncursor=1,1\n");
  std::string blank;
  for (int row = 0; row < 25; ++row) blank += std::string(80, ' ') + "\n";
  EXPECT_EQ(run.Read("003.txt"), blank);
  EXPECT_EQ(run.Read("003.attr").find_first_not_of("07\n"), std::string::npos);
}

TEST(FlowTest, TheKeyThatEndsTheTitleDoesNothingElse) {
  for (const char* key : {"Esc", "1", "F1"}) {
    const auto run = RunHeadless("vga", std::string(key) + " Esc");
    EXPECT_EQ(run.Status, 0) << key;
    EXPECT_EQ(run.SnapshotCount(), 3) << key;  // title, main screen, end
    EXPECT_NE(run.Read("002.txt").find("Omschrijving"), std::string::npos) << key;
  }
}

TEST(FlowTest, KeysWaitingBeforeTheTitleIsCompleteAreDiscarded) {
  testing::TestPc rig("vga");
  rig.Pc.TypeKey({27, 0x01});
  rig.Pc.TypeKey({'1', 0x02});
  // The flush drops both; the script's key ends the title, and then nothing is left.
  EXPECT_EQ(testing::RunProgramWithKeys(rig.Pc, "x").Status, 3);
}

TEST(FlowTest, KeysTypedDuringTheProbeWaitForTheKeyLoop) {
  // "1" is typed with the key that ends the title, so it waits through the whole probe.
  const auto run = RunHeadless("vga", "(x 1) x Esc");
  EXPECT_EQ(run.Status, 0);
  EXPECT_NE(run.Read("002.info").find("pc_mode=05"), std::string::npos);  // the mode 1 test screen
}

TEST(FlowTest, TestScreensAndInstructionsLeadToAFreshProbe) {
  // Mode 0's colour grid, then the instructions, each closed; every return draws the list anew.
  const auto run = RunHeadless("vga", "x 0 F1 F1 1 F1 Enter Esc Esc");
  EXPECT_EQ(run.Status, 0);
  EXPECT_NE(run.Read("003.txt").find("Tekst mode voorgrondkleur"), std::string::npos);
  EXPECT_EQ(run.Read("004.txt"), run.Read("002.txt"));  // F1 closed the test screen: back to the list
  EXPECT_NE(run.Read("005.txt").find("INSTRUKTIES"), std::string::npos);
  EXPECT_EQ(run.Read("006.txt"), run.Read("002.txt"));
  // F1, 1 and Enter on the instructions screen beep; the screen stays.
  EXPECT_EQ(CountLines(run.Read("speaker.log")), 3);
  EXPECT_EQ(run.Read("speaker.log").substr(0, 8), "5 200 1\n");
}

TEST(FlowTest, AnExtendedKeyClosesATestScreenWhole) {
  const auto run = RunHeadless("vga", "x 1 F1 Esc");
  EXPECT_EQ(run.Status, 0);
  EXPECT_FALSE(AnySnapshotContains(run, "INSTRUKTIES"));
  EXPECT_EQ(run.Read("speaker.log"), "");
}

TEST(FlowTest, FortyColumnScreensComeBackAsEightyColumnLists) {
  // The test screens of modes 1 and 7 leave the 40-column text mode; the probe ends in 80.
  const auto run = RunHeadless("vga", "x 1 x 4 x Esc");
  EXPECT_EQ(run.Status, 0);
  for (const char* snapshot : {"004", "006"}) {
    EXPECT_NE(run.Read(std::string(snapshot) + ".info").find("columns=80"), std::string::npos) << snapshot;
    EXPECT_EQ(run.Read(std::string(snapshot) + ".txt"), run.Read("002.txt")) << snapshot;
  }
}

TEST(FlowTest, StartedFromFortyColumnsTheTitleWrapsAndTheListHasEighty) {
  testing::TestPc rig("cga");
  rig.Pc.SetStartMode(PcVideoMode::Text40Colour);
  struct Watch final : pc::PcHost {
    void KeyboardEmpty(pc::EmulatedPc& pc) override {
      Columns.push_back(pc.Geometry().Columns);
      if (Columns.size() == 1)
        pc.TypeKey({'x', 0x2D});
      else if (Columns.size() == 2)
        pc.TypeKey({27, 0x01});
    }
    std::vector<int> Columns;
  } watch;
  rig.Pc.SetHost(&watch);
  // Nothing fails on the broken 40-column title (a failure there would end the run with 1).
  EXPECT_EQ(host::RunProgramOn(rig.Pc).Status, 0);
  EXPECT_EQ(watch.Columns, (std::vector<int>{40, 80}));
}

TEST(FlowTest, EveryScreenKeepsTheCursorHidden) {
  const auto run = RunHeadless("hercules", "x 3 x 0 x F1 Esc Esc");
  EXPECT_EQ(run.Status, 0);
  // Every snapshot but the last, which shows DOS again.
  for (int n = 1; n < run.SnapshotCount(); ++n) {
    char name[24];
    std::snprintf(name, sizeof name, "%03d.info", n);
    EXPECT_NE(run.Read(name).find("cursor=hidden"), std::string::npos) << name;
  }
  EXPECT_NE(run.Read("003.info").find("hercules=graphics"), std::string::npos);
}

TEST(FlowTest, ScriptUsedUpEndsWithStatusThree) {
  const auto run = RunHeadless("mda", "x");
  EXPECT_EQ(run.Status, 3);
  EXPECT_TRUE(run.Has("002.txt"));
}

}  // namespace
}  // namespace beeldorama
