// The mode catalogue: its rows, the probe's verdicts on every display, and the error trap.
#include <gtest/gtest.h>

#include <string>

#include "catalogue/RebuildCatalogue.h"
#include "tests/harness/CaseNames.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

// Runs the catalogue build against emulated adapters and compares the verdicts it leaves in the
// mode table. A rig pairs one emulated machine with one catalogue and the trap that writes
// failures into it. A test may spoil or preset that state before calling Rebuild, and then reads
// the table, the trapped code and the display's final mode. Rebuild reuses the same catalogue and
// trap, so a second call starts from whatever the first call or the test left there.
struct CatalogueRig : testing::TestPlatform {
  explicit CatalogueRig(std::string_view adapter, pc::EnvironmentMap environment = {})
      : TestPlatform(adapter, std::move(environment)) {}
  explicit CatalogueRig(const pc::AdapterModel& adapter) : TestPlatform(adapter) {}
  void Rebuild() { RebuildCatalogue(*Services, Catalogue, Trap); }
  // The modes whose trial worked, as a string of mode numbers.
  std::string Working() const {
    std::string modes;
    // A result of 0 is not enough: rows without a mode, such as 4, also hold 0, so the description
    // must be filled too. Each number is followed by a space, which the expected strings therefore
    // end with.
    for (int16_t mode = 0; mode < ModeCatalogue::kModeCount; ++mode)
      if (!Catalogue.ModeTable[mode].Description.Empty() && Catalogue.ModeTable[mode].ProbeResult == 0)
        modes += std::to_string(mode) + " ";
    return modes;
  }
  // Members are initialised in declaration order after the base class, so Services exists here and
  // the catalogue exists before the trap that refers to it.
  ModeCatalogue Catalogue{Services->Failures};
  ErrorTrap Trap{Catalogue};
};

struct VerdictCase {
  const char* Adapter;
  pc::EnvironmentMap Environment;
  const char* Working;
};

class VerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictTest, OneProbeGivesTheDisplaysVerdicts) {
  CatalogueRig rig(GetParam().Adapter, GetParam().Environment);
  rig.Rebuild();
  EXPECT_EQ(rig.Working(), GetParam().Working);
  for (int16_t k = 0; k < ModeCatalogue::kOfferedCount; ++k) {
    const ModeEntry& entry = rig.Catalogue.ModeTable[rig.Catalogue.OfferedModes[k]];
    // A refused mode must carry exactly this code; any other non-zero result means the trial
    // failed in an unexpected way.
    EXPECT_TRUE(entry.ProbeResult == 0 || entry.ProbeResult == kRefused);
  }
  // The build ends in the 80-column text mode.
  EXPECT_EQ(rig.Services->Display.ModeNumber(), 0);
  EXPECT_EQ(rig.Services->Display.Columns(), 80);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, VerdictTest,
    ::testing::Values(VerdictCase{"mda", {}, "0 "}, VerdictCase{"hercules", {}, "0 3 "},
                      VerdictCase{"ega-mono", {}, "0 10 "}, VerdictCase{"vga-mono", {}, "0 10 "},
                      VerdictCase{"cga", {}, "0 1 2 "}, VerdictCase{"ega", {}, "0 1 2 7 8 9 "},
                      VerdictCase{"ega64", {}, "0 1 2 7 8 9 "}, VerdictCase{"mcga", {}, "0 1 2 11 "},
                      VerdictCase{"vga", {}, "0 1 2 7 8 9 11 12 "}, VerdictCase{"mda", {{"HERC", "Yes"}}, "0 3 "},
                      // VGA=Y lets the EGA try the VGA's modes; its BIOS does not take them.
                      VerdictCase{"ega", {{"VGA", "true"}}, "0 1 2 7 8 9 "}),
    [](const ::testing::TestParamInfo<VerdictCase>& test) {
      // The environment is part of the name because "mda" and "ega" each occur twice and
      // GoogleTest requires unique parameter names.
      return testing::CaseName({test.param.Adapter, testing::EnvironmentName(test.param.Environment)});
    });

TEST(CatalogueTest, RowsOffersAndDescriptions) {
  CatalogueRig rig("vga");
  rig.Rebuild();
  const ModeCatalogue& catalogue = rig.Catalogue;
  EXPECT_EQ(catalogue.OfferedCount, 10);
  const int16_t offered[] = {0, 1, 2, 3, 7, 8, 9, 10, 11, 12};
  // Runs parallel to offered, not indexed by mode number: the fifth length, 45, belongs to mode 7.
  const int16_t lengths[] = {10, 45, 45, 48, 45, 45, 45, 43, 48, 45};
  const int16_t highest[] = {0, 3, 1, 1, 15, 15, 15, 3, 1, 15};
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(catalogue.OfferedModes[k], offered[k]);
    EXPECT_EQ(catalogue.ModeTable[offered[k]].Description.Length(), lengths[k]) << "mode " << offered[k];
    EXPECT_EQ(catalogue.ModeTable[offered[k]].HighestColour, highest[k]) << "mode " << offered[k];
  }
  // Numbers between and beyond the offered modes keep blank rows, with 0 as their result although
  // nothing was tried.
  for (int16_t mode : {4, 5, 6, 13, 14, 20}) {
    EXPECT_TRUE(catalogue.ModeTable[mode].Description.Empty());
    EXPECT_EQ(catalogue.ModeTable[mode].HighestColour, 0);
    EXPECT_EQ(catalogue.ModeTable[mode].ProbeResult, 0);
  }
}

TEST(CatalogueTest, EveryBuildProbesAfreshFromNothing) {
  CatalogueRig rig("cga");
  rig.Rebuild();
  // Blank rows are spoiled as well, so the build has to clear the whole table and not just rewrite
  // the offered rows.
  for (ModeEntry& entry : rig.Catalogue.ModeTable) {
    entry.ProbeResult = 77;
    entry.HighestColour = 99;
    entry.Description = TextView("stale");
  }
  rig.Catalogue.OfferedModes[3] = 4;
  // A code left from before the build must not count as a trial's failure; mode 0 still has to
  // come out as working.
  rig.Catalogue.TrappedErrorCode = 201;
  rig.Rebuild();
  EXPECT_EQ(rig.Working(), "0 1 2 ");
  EXPECT_EQ(rig.Catalogue.ModeTable[7].ProbeResult, kRefused);
  EXPECT_EQ(rig.Catalogue.ModeTable[20].ProbeResult, 0);
  EXPECT_TRUE(rig.Catalogue.ModeTable[20].Description.Empty());
  EXPECT_EQ(rig.Catalogue.OfferedModes[3], 3);
}

TEST(CatalogueTest, AModeTheBiosDoesNotTakeIsNee) {
  // An EGA set for a 200-line monitor: the display class accepts 640 x 350, its BIOS does not.
  pc::AdapterModel ega = *pc::FindAdapter("ega");
  // The model is a local copy, so clearing this bit does not affect other tests. Compared with the
  // plain "ega" case, mode 9 drops out of the working list.
  ega.VideoModes &= ~(1u << static_cast<int>(PcVideoMode::Ega640x350));
  CatalogueRig rig(ega);
  rig.Rebuild();
  EXPECT_EQ(rig.Working(), "0 1 2 7 8 ");
  EXPECT_EQ(rig.Catalogue.ModeTable[9].ProbeResult, kRefused);
  EXPECT_EQ(rig.Services->Display.ModeNumber(), 0);
}

TEST(CatalogueTest, HerculesAcceptsModeTwoButTheCgaPairRuleRefusesIt) {
  CatalogueRig rig("hercules");
  rig.Catalogue.TrappedErrorCode = 0;
  // Installed by hand because the switch is tried before any Rebuild; the code zeroed above then
  // shows whether this switch failed.
  rig.Trap.Install(rig.Services->Failures);
  rig.Services->Display.SetScreenMode(2);
  EXPECT_EQ(rig.Catalogue.TrappedErrorCode, 0);  // the switch itself works
  rig.Services->Display.SetScreenMode(0);
  rig.Rebuild();
  EXPECT_EQ(rig.Catalogue.ModeTable[1].ProbeResult, kRefused);
  EXPECT_EQ(rig.Catalogue.ModeTable[2].ProbeResult, kRefused);

  // Where mode 1 works, mode 2 keeps its own result.
  ModeCatalogue catalogue(rig.Services->Failures);
  catalogue.ModeTable[1].ProbeResult = 0;
  // An arbitrary non-zero value, so that both a reset to 0 and an overwrite by the rule would
  // show.
  catalogue.ModeTable[2].ProbeResult = 42;
  CgaPairRule(catalogue);
  EXPECT_EQ(catalogue.ModeTable[2].ProbeResult, 42);
}

TEST(CatalogueTest, TrapRecordsTheCodeAndTheNextStepRuns) {
  CatalogueRig rig("vga");
  rig.Rebuild();
  DisplayService& display = rig.Services->Display;
  display.PlaceCursor(3, 4);
  display.PlaceCursor(99, 1);  // fails; the program goes on
  EXPECT_EQ(rig.Catalogue.TrappedErrorCode, kRefused);
  display.WriteText("z");
  // Cursor positions count from 1 and cells from 0, so row 3, column 4 is Cell(2, 3). The
  // character landing there also proves that the failed move left the cursor where it was.
  EXPECT_EQ(rig.Pc.Cell(2, 3).Character, 'z');
  // A failure after the probe leaves every verdict as it was.
  EXPECT_EQ(rig.Working(), "0 1 2 7 8 9 11 12 ");

  // Entry 20 is the last valid row and 21 the first beyond it; likewise ten offers make 9 the last
  // valid index and 10 out of range.
  EXPECT_EQ(rig.Catalogue.Entry(21), nullptr);
  EXPECT_EQ(rig.Catalogue.TrappedErrorCode, kIndexOutOfRange);
  EXPECT_EQ(rig.Catalogue.Offered(-1), nullptr);
  EXPECT_EQ(rig.Catalogue.Offered(10), nullptr);
  EXPECT_NE(rig.Catalogue.Entry(20), nullptr);
}

TEST(CatalogueTest, BuildFromFortyColumnsEndsInEighty) {
  CatalogueRig rig("vga");
  // Going through mode 7 leaves text mode at 40 columns, the starting state this test needs; the
  // assertion below stops it if that does not hold.
  rig.Services->Display.SetScreenMode(7);
  rig.Services->Display.SetScreenMode(0);
  ASSERT_EQ(rig.Services->Display.Columns(), 40);
  rig.Rebuild();
  EXPECT_EQ(rig.Services->Display.Columns(), 80);
  // Checks the emulated adapter itself, since the display service's own column count could differ
  // from the hardware's mode.
  EXPECT_EQ(rig.Pc.VideoMode(), PcVideoMode::Text80);
}

}  // namespace
}  // namespace beeldorama
