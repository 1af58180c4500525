// beeldorama vergelijk on a run that BEELD.COM made on a peer, as it comes off the disk.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/DosBoxRun.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

using testing::Compare;
using testing::Verdict;

// DOSBox's VGA: 8.3 names, code page 437, CR LF, 8-bit PNGs, and its BIOS's own 8 x 16 font in
// the graphics titles.
TEST(DosVerdict, ARunFromDosBoxIsEqualButForItsBiosFont) {
  testing::DosRun run = testing::Scripted("a 8 a 9 a Esc", "SNAP");
  run.Before = {"mkdir SNAP"};
  testing::DosSessionOptions options;
  options.Machine = "vgaonly";
  const auto session = testing::RunDosSession(testing::TemporaryFolder("verdict-dosbox"), {run}, options);
  ASSERT_EQ(session.Runs[0].Status, 0) << session.Runs[0].Output;
  const Verdict verdict = Compare({session.Drive / "SNAP"});
  EXPECT_EQ(verdict.Status, 0) << verdict.Output;
  EXPECT_NE(verdict.Output.find("RUN001 (referentie: vga)"), std::string::npos) << verdict.Output;
  EXPECT_NE(verdict.Output.find("gelijk op de tekst van het eigen BIOS-lettertype van de kaart na"), std::string::npos)
      << verdict.Output;
}

}  // namespace
}  // namespace beeldorama
