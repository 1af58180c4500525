// beeldorama vergelijk: a run judged against the emulated PC's replay of its keys. Small fixtures
// made from a good run, each with its own verdict and exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/screen/Png.h"
#include "host/screen/PngReader.h"
#include "tests/harness/SnapshotComparison.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

using testing::Compare;
using testing::Verdict;
namespace fs = std::filesystem;

// Title, list, EGA 640 x 350 (BIOS mode 10h, four planes), list, DOS.
constexpr const char* kKeys = "a 6 a Esc";

// A copy of a good run on the emulated EGA, to be damaged.
fs::path GoodRun(const std::string& name) {
  static const testing::HeadlessRun good = testing::RunHeadless("ega", kKeys);
  const fs::path copy = testing::TemporaryFolder("fixture-" + name) / "run001";
  fs::copy(good.Folder, copy, fs::copy_options::recursive);
  return copy;
}

void Replace(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = testing::ReadFile(file);
  const size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// One data bit of one plane stuck at 1 over a band of rows: plane 2, the third pixel of each byte.
void StickBit(const fs::path& folder) {
  std::string error;
  const auto png = host::ReadPalettePng(folder / "003.png", error);
  ASSERT_TRUE(png) << error;
  host::Picture picture;
  picture.Width = png->Width;
  picture.Height = png->Height;
  picture.Pixels = png->Indices;
  picture.Palette = png->Palette;
  for (int y = 100; y < 150; ++y)
    for (int x = 2; x < picture.Width; x += 8) picture.Pixels[static_cast<size_t>(y) * picture.Width + x] |= 4;
  fs::remove(folder / "003.png");
  ASSERT_FALSE(host::WritePng(picture, (folder / "003.png").string()));
}

TEST(Verdict, EachFixtureHasItsOwnVerdictAndStatus) {
  struct Case {
    const char* Name;
    std::function<void(const fs::path& folder)> Damage;
    int Status;
    std::vector<std::string> Lines;  // in the output
  };
  const Case cases[] = {
      {          "good",
       [](const fs::path&) {},
       0,{"001 gelijk", "003 gelijk", "Alles gelijk: de BIOS en het geheugen van de kaart doen hun werk"}                                                                                                                     },
      {     "stuck_bit",
       StickBit, 1,
       {"002 gelijk", "003 ", " punten anders (", "vlak 2 databit 5 steeds 1 (A000:1F40-2EDF)",
       "één bit van één vlak, zoals een kapotte geheugenchip", "Er zijn echte verschillen"}                                                                                                                       },
      {  "refused_mode",
       [](const fs::path& folder) {
       Replace(folder / "002.txt", "640 x 350 punten             JA ", "640 x 350 punten             nee");
       }, 1,
       {"002 de BIOS van de kaart weigert EGA grafisch kleur resolutie 640 x 350 punten", "003 gelijk"}                                                                                                               },
      {"missing_screen",
       [](const fs::path& folder) {
       for (const char* extension : {"info", "txt", "attr", "png"})
       fs::remove(folder / (std::string("005.") + extension));
       }, 1,
       {"004 gelijk", "(ref. 005) ontbreekt: de referentie toont hier mode 03h, tekst"}                                                                                                                               },
      { "truncated_png",
       [](const fs::path& folder) { fs::resize_file(folder / "003.png", fs::file_size(folder / "003.png") / 2); },
       2,                                                                        {"003.png is beschadigd"}                                                                                                            },
      {  "missing_file",                          [](const fs::path& folder) { fs::remove(folder / "002.attr"); }, 2,                                                                           {"002.attr ontbreekt"}},
      {"something_else",
       [](const fs::path& folder) {
       fs::remove_all(folder);
       fs::create_directory(folder);
       std::ofstream(folder / "notes.txt") << "no run\n";
       }, 2,
       {"geen run van Beeldorama"}                                                                                                                                                                                    },
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Name);
    const fs::path folder = GoodRun(test.Name);
    test.Damage(folder);
    const Verdict verdict = Compare({folder});
    EXPECT_EQ(verdict.Status, test.Status) << verdict.Output;
    for (const std::string& line : test.Lines)
      EXPECT_NE(verdict.Output.find(line), std::string::npos) << verdict.Output;
    EXPECT_NE(verdict.Report.find("</html>"), std::string::npos);
  }
}

// A run that does not say its card or its keys (a person's, or one from before runs were
// described) is judged with the ones the user names, and refused in one line without them.
TEST(Verdict, TheCardAndTheKeysMayBeNamed) {
  const fs::path folder = GoodRun("undescribed");
  fs::remove(folder / "run.ini");
  const Verdict unnamed = Compare({folder});
  EXPECT_EQ(unnamed.Status, 2);
  EXPECT_NE(
      unnamed.Output.find("de run zegt niet welke beeldkaart er was (geen RUN.INI); noem de adapter met --adapter"),
      std::string::npos)
      << unnamed.Output;
  const Verdict noKeys = Compare({folder}, {"--adapter", "ega"});
  EXPECT_EQ(noKeys.Status, 2);
  EXPECT_NE(noKeys.Output.find("noem de getypte toetsen met --toetsen"), std::string::npos) << noKeys.Output;
  const Verdict named = Compare({folder}, {"--adapter", "ega", "--toetsen", kKeys});
  EXPECT_EQ(named.Status, 0) << named.Output;
  // Another card is another verdict.
  EXPECT_EQ(Compare({folder}, {"--adapter", "vga", "--toetsen", kKeys}).Status, 1);
}

TEST(Verdict, ItsHelpAndAnUnknownOption) {
  const Verdict help = Compare({}, {"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_EQ(help.Output.rfind("gebruik: beeldorama vergelijk MAP...", 0), 0u) << help.Output;
  const Verdict unknown = Compare({}, {"--kleur"});
  EXPECT_EQ(unknown.Status, 2);
  EXPECT_NE(unknown.Output.find("onbekende optie --kleur"), std::string::npos) << unknown.Output;
}

// The folder the setting named, holding a run after another: each judged, the worst status wins.
TEST(Verdict, AFolderOfRunsIsJudgedRunByRun) {
  const fs::path good = GoodRun("first");
  const fs::path second = good.parent_path() / "run002";
  fs::copy(good, second, fs::copy_options::recursive);
  StickBit(second);
  const Verdict verdict = Compare({good.parent_path()});
  EXPECT_EQ(verdict.Status, 1) << verdict.Output;
  const size_t first = verdict.Output.find("run001 (referentie: ega)");
  const size_t next = verdict.Output.find("run002 (referentie: ega)");
  EXPECT_NE(first, std::string::npos) << verdict.Output;
  EXPECT_NE(next, std::string::npos) << verdict.Output;
  EXPECT_LT(first, next);
  // Both runs' screens side by side in the report, pictures inside it.
  EXPECT_NE(verdict.Report.find("data:image/png;base64,"), std::string::npos);
  EXPECT_EQ(verdict.Report.find("src=\"http"), std::string::npos) << "the report needs nothing from outside";
}

}  // namespace
}  // namespace beeldorama
