// The screen-mode switch: which modes each display accepts, and what a switch sets up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/CaseNames.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

using testing::TestPlatform;

// Switches emulated displays between screen modes and checks which modes are accepted and what
// happens to the dots, colours, cursor and video mode. AcceptedFromText tries these ten mode
// numbers for a table of adapters and environment switches, and the tests after it follow
// particular switches closely. Refusals are seen through a failure hook, the effects through the
// display service and the emulated PC. A hook has to be installed before a call that is expected
// to fail, since a failure without one ends the run, as the last test shows.
constexpr int16_t kModes[] = {0, 1, 2, 3, 7, 8, 9, 10, 11, 12};

// Switches from mode 0 to each mode and back; the accepted ones, as a string of mode numbers.
std::string AcceptedFromText(TestPlatform& rig) {
  Platform& platform = *rig.Services;
  // Keeps the latest failure code. It is set back to 0 before each try, so 0 afterwards means the
  // mode was accepted.
  struct Recorder final : FailureHook {
    ErrorCode Last = 0;
    void OnFailure(ErrorCode code) override { Last = code; }
  } recorder;
  platform.Failures.Install(&recorder);
  std::string accepted;
  for (int16_t mode : kModes) {
    recorder.Last = 0;
    platform.Display.SetScreenMode(mode);
    // Each accepted number is followed by a space, so the expected strings end in one too: "0 2 3
    // ".
    if (recorder.Last == 0)
      accepted += std::to_string(mode) + " ";
    else
      EXPECT_EQ(recorder.Last, kRefused);
    // Puts the display back in mode 0, so that the next mode is tried from the same place.
    platform.Display.SetScreenMode(0);
  }
  // The recorder is a local object, so its pointer must be taken out before the function returns.
  platform.Failures.Install(nullptr);
  return accepted;
}

// One adapter with its environment, the class the display must be detected as, and the modes it
// must accept in the order of kModes. An empty environment leaves the decision to the hardware.
struct AcceptanceCase {
  const char* Adapter;
  pc::EnvironmentMap Environment;
  DisplayClass Class;
  const char* Accepted;
};

class AcceptanceTest : public ::testing::TestWithParam<AcceptanceCase> {};

TEST_P(AcceptanceTest, DetectsTheDisplayAndAcceptsItsModes) {
  const AcceptanceCase& test = GetParam();
  // The environment goes in when the platform is built, and the class is read before any mode is
  // switched.
  TestPlatform rig(test.Adapter, test.Environment);
  EXPECT_EQ(rig.Services->Display.DisplayInfo().Class, test.Class);
  EXPECT_EQ(AcceptedFromText(rig), test.Accepted);
}

// A switch changes the class only where it applies: HERC moves between Mda and Hercules but leaves
// ega-mono alone. VGA=no turns a vga into Ega and an mcga into Cga, while VGA=yes leaves a cga as
// it is.
INSTANTIATE_TEST_SUITE_P(
    Adapters, AcceptanceTest,
    ::testing::Values(AcceptanceCase{"mda", {}, DisplayClass::Mda, "0 "},
                      AcceptanceCase{"hercules", {}, DisplayClass::Hercules, "0 2 3 "},
                      AcceptanceCase{"cga", {}, DisplayClass::Cga, "0 1 2 "},
                      AcceptanceCase{"ega", {}, DisplayClass::Ega, "0 1 2 7 8 9 "},
                      AcceptanceCase{"ega64", {}, DisplayClass::Ega, "0 1 2 7 8 9 "},
                      AcceptanceCase{"ega-mono", {}, DisplayClass::EgaMono, "0 10 "},
                      AcceptanceCase{"mcga", {}, DisplayClass::Mcga, "0 1 2 11 "},
                      AcceptanceCase{"vga", {}, DisplayClass::Vga, "0 1 2 7 8 9 11 12 "},
                      AcceptanceCase{"vga-mono", {}, DisplayClass::VgaMono, "0 10 "},
                      // The switches, by first letter in either case; other letters are ignored.
                      AcceptanceCase{"mda", {{"HERC", "yes"}}, DisplayClass::Hercules, "0 2 3 "},
                      AcceptanceCase{"mda", {{"HERC", "True"}}, DisplayClass::Hercules, "0 2 3 "},
                      AcceptanceCase{"mda", {{"HERC", "maybe"}}, DisplayClass::Mda, "0 "},
                      AcceptanceCase{"hercules", {{"HERC", "no"}}, DisplayClass::Mda, "0 "},
                      AcceptanceCase{"hercules", {{"HERC", "F"}}, DisplayClass::Mda, "0 "},
                      AcceptanceCase{"ega-mono", {{"HERC", "y"}}, DisplayClass::EgaMono, "0 10 "},
                      // Taken for a VGA, the EGA is offered the VGA's modes; its BIOS keeps them out.
                      AcceptanceCase{"ega", {{"VGA", "Y"}}, DisplayClass::Vga, "0 1 2 7 8 9 "},
                      AcceptanceCase{"ega", {{"VGA", "x"}}, DisplayClass::Ega, "0 1 2 7 8 9 "},
                      AcceptanceCase{"vga", {{"VGA", "n"}}, DisplayClass::Ega, "0 1 2 7 8 9 "},
                      AcceptanceCase{"mcga", {{"VGA", "no"}}, DisplayClass::Cga, "0 1 2 "},
                      AcceptanceCase{"cga", {{"VGA", "yes"}}, DisplayClass::Cga, "0 1 2 "},
                      AcceptanceCase{"ega-mono", {{"VGA", "yes"}}, DisplayClass::VgaMono, "0 10 "}),
    [](const ::testing::TestParamInfo<AcceptanceCase>& test) {
      // The adapter alone would not do as a name, because several rows share one and test names
      // must differ.
      return testing::CaseName({test.param.Adapter, testing::EnvironmentName(test.param.Environment)});
    });

TEST(DisplayTest, RefusedModesAreUnknownNumbersAndChangeNothing) {
  TestPlatform rig("vga");
  DisplayService& display = rig.Services->Display;
  // Checks the code at the moment of failure, so the test has only to compare the count.
  struct Recorder final : FailureHook {
    int Count = 0;
    void OnFailure(ErrorCode code) override {
      EXPECT_EQ(code, kRefused);
      ++Count;
    }
  } recorder;
  rig.Services->Failures.Install(&recorder);
  display.SetScreenMode(0);
  display.SetTextColours(14, 1);
  display.PlaceCursor(5, 6);
  display.WriteText("x");
  // Taken after the last write, so any later change to the screen would show as a new version.
  const uint64_t version = rig.Pc.ScreenVersion();
  // Ten numbers, matched by the count below. Modes 3 and 10 exist, but for the Hercules and the
  // mono displays; the extremes of the 16-bit range are tried too.
  for (int16_t mode : {-1, 3, 4, 5, 6, 10, 13, 20, 32767, -32768}) display.SetScreenMode(mode);
  EXPECT_EQ(recorder.Count, 10);
  EXPECT_EQ(rig.Pc.ScreenVersion(), version);
  EXPECT_EQ(display.ModeNumber(), 0);
  // Background 1 in the high half and foreground 14 in the low half make 0x1E.
  EXPECT_EQ(display.TextAttribute(), 0x1E);
  EXPECT_EQ(display.CursorRow(), 5);
  // The cursor stood at column 6 and the "x" moved it one on.
  EXPECT_EQ(display.CursorColumn(), 7);
}

// An EGA whose switches say a 200-line monitor: its BIOS leaves the 350-line mode out, silently.
pc::AdapterModel EgaOnA200LineMonitor() {
  // Works on a copy, so the shared model keeps its 350-line mode for the other tests.
  pc::AdapterModel ega = *pc::FindAdapter("ega");
  // VideoModes has one bit for each PcVideoMode, at the position of its enum value.
  ega.VideoModes &= ~(1u << static_cast<int>(PcVideoMode::Ega640x350));
  return ega;
}

TEST(DisplayTest, AModeTheBiosDoesNotTakeIsRefusedAndChangesNothing) {
  TestPlatform rig(EgaOnA200LineMonitor());
  DisplayService& display = rig.Services->Display;
  testing::FailureRecorder recorder;
  rig.Services->Failures.Install(&recorder);
  display.SetScreenMode(8);
  rig.Pc.WritePixel(10, 10, 2);
  display.SetTextColours(4, 2);
  display.PlaceCursor(3, 3);
  const uint64_t version = rig.Pc.ScreenVersion();
  // The display is still an EGA by class, and that class is offered mode 9. The refusal therefore
  // comes from the mode not being taken, and the state set up in mode 8 must survive the attempt.
  display.SetScreenMode(9);
  EXPECT_EQ(recorder.Codes, std::vector<ErrorCode>{kRefused});
  EXPECT_EQ(display.ModeNumber(), 8);
  EXPECT_EQ(rig.Pc.VideoMode(), PcVideoMode::Ega640x200);
  EXPECT_EQ(rig.Pc.ScreenVersion(), version);
  EXPECT_EQ(rig.Pc.ReadPixel(10, 10), 2);
  EXPECT_EQ(display.TextAttribute(), 0x24);
  EXPECT_EQ(display.CursorRow(), 3);
  // The modes it does take are switched to as before.
  display.SetScreenMode(7);
  EXPECT_EQ(recorder.Codes.size(), 1u);
  EXPECT_EQ(rig.Pc.VideoMode(), PcVideoMode::Ega320);
  EXPECT_EQ(display.ModeNumber(), 7);
}

TEST(DisplayTest, AcceptedSwitchClearsAndResetsButTheModeInForceStaysAsItIs) {
  TestPlatform rig("ega64");
  DisplayService& display = rig.Services->Display;
  display.SetScreenMode(9);
  EXPECT_EQ(rig.Pc.VideoMode(), PcVideoMode::Ega640x350);
  // The drawing colour starts at the highest one the mode has: 3 here, 15 in mode 8 below.
  EXPECT_EQ(display.DrawingColour(), 3);  // 64 KB: four colours
  rig.Pc.WritePixel(10, 10, 2);
  display.SetTextColours(4, 2);
  display.PlaceCursor(3, 3);
  // Asking for the mode in force does nothing, so the dot, the colours and the cursor set above
  // are still there.
  display.SetScreenMode(9);
  EXPECT_EQ(rig.Pc.ReadPixel(10, 10), 2);
  EXPECT_EQ(display.TextAttribute(), 0x24);
  EXPECT_EQ(display.CursorRow(), 3);

  // A switch to another mode clears the dots and puts the colours back to 7 on 0 and the cursor at
  // row 1, column 1.
  display.SetScreenMode(8);
  EXPECT_EQ(rig.Pc.ReadPixel(10, 10), 0);
  EXPECT_EQ(display.TextAttribute(), 0x07);
  EXPECT_EQ(display.CursorRow(), 1);
  EXPECT_EQ(display.CursorColumn(), 1);
  EXPECT_EQ(display.DrawingColour(), 15);
  EXPECT_FALSE(rig.Pc.CursorVisible());
}

TEST(DisplayTest, TextModeKeepsFortyColumnsAfterAFortyColumnGrid) {
  struct Step {
    int16_t From;
    PcVideoMode Expected;
  };
  TestPlatform rig("vga");
  DisplayService& display = rig.Services->Display;
  // Modes 1 and 7 have 40 columns, 2 and 12 have 80, and mode 0 takes over the width it comes
  // from.
  for (const Step& step : {
           Step{ 1, PcVideoMode::Text40},
           Step{ 7, PcVideoMode::Text40},
           Step{ 2, PcVideoMode::Text80},
           Step{12, PcVideoMode::Text80}
  }) {
    display.SetScreenMode(step.From);
    display.SetScreenMode(0);
    EXPECT_EQ(rig.Pc.VideoMode(), step.Expected) << "after mode " << step.From;
    EXPECT_EQ(display.Columns(), step.Expected == PcVideoMode::Text40 ? 40 : 80);
  }
  // Mode 0 in 40 columns is the mode in force: the switch keeps it.
  display.SetScreenMode(1);
  display.SetScreenMode(0);
  display.SetScreenMode(0);
  EXPECT_EQ(rig.Pc.VideoMode(), PcVideoMode::Text40);
}

TEST(DisplayTest, StartsFromTheTextModeFoundAndUsesModeSevenOnMono) {
  // A bare PC, because the start mode must be set before the Platform is built on it.
  testing::TestPc colour("cga");
  colour.Pc.SetStartMode(PcVideoMode::Text40Colour);
  Platform platform(colour.Pc);
  platform.Display.SetScreenMode(0);
  EXPECT_EQ(colour.Pc.VideoMode(), PcVideoMode::Text40Colour);  // nothing switched
  EXPECT_EQ(platform.Display.Columns(), 40);

  TestPlatform mono("mda");
  mono.Services->Display.SetScreenMode(0);
  EXPECT_EQ(mono.Pc.VideoMode(), PcVideoMode::Mono80);
}

TEST(DisplayTest, HerculesScreenComesFromTextOrItselfOnly) {
  TestPlatform rig("hercules");
  DisplayService& display = rig.Services->Display;
  display.SetScreenMode(3);
  EXPECT_TRUE(rig.Pc.HerculesGraphicsShown());
  EXPECT_EQ(rig.Pc.Geometry().Width, 720);
  EXPECT_EQ(rig.Pc.Geometry().Height, 348);
  EXPECT_EQ(display.DrawingColour(), 1);
  // The last dot of the 720 x 348 page. It serves as a mark: the switch to mode 2 must wipe it
  // even though the page stays the same.
  rig.Pc.WritePixel(719, 347, 1);
  display.SetScreenMode(2);  // the same page, switched to afresh
  EXPECT_TRUE(rig.Pc.HerculesGraphicsShown());
  EXPECT_EQ(rig.Pc.ReadPixel(719, 347), 0);
  display.SetScreenMode(0);
  // Hercules graphics are not a BIOS video mode, so they are checked apart from VideoMode.
  EXPECT_FALSE(rig.Pc.HerculesGraphicsShown());
  EXPECT_EQ(rig.Pc.VideoMode(), PcVideoMode::Mono80);
}

TEST(DisplayTest, MdaIsToldFromHerculesByTheStatusPort) {
  // The MDA's status bit stays put, the Hercules card's follows the retrace.
  testing::TestPc mda("mda");
  uint8_t first = mda.Pc.InPort(Port::MonoStatus);
  int changes = 0;
  // Counts the reads whose bit 7 differs from the first read, not the number of times it flips.
  for (int i = 0; i < 32768; ++i) changes += (mda.Pc.InPort(Port::MonoStatus) & 0x80) != (first & 0x80);
  EXPECT_EQ(changes, 0);
  testing::TestPc hercules("hercules");
  // Read afresh, since the other card may start with the bit in either state.
  first = hercules.Pc.InPort(Port::MonoStatus);
  changes = 0;
  for (int i = 0; i < 32768; ++i) changes += (hercules.Pc.InPort(Port::MonoStatus) & 0x80) != (first & 0x80);
  EXPECT_GE(changes, 10);
}

// No hook is installed here, so the failure of row 26 on a 25-row screen becomes a MachineStopped
// exception.
TEST(DisplayTest, UncaughtFailureEndsTheRunWithItsOperationAndCode) {
  TestPlatform rig("vga");
  try {
    rig.Services->Display.PlaceCursor(26, 1);
    // Reached only if PlaceCursor returns, which would mean the failure was lost.
    FAIL() << "the failure did not end the program";
  } catch (const pc::MachineStopped& stopped) {
    EXPECT_EQ(stopped.Status, kUncaughtFailureStatus);
    EXPECT_EQ(stopped.Message, "beeldorama: PlaceCursor mislukt met foutcode 5");
  }
}

}  // namespace
}  // namespace beeldorama
