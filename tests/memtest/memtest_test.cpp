// The video memory test on the emulated PC: every fault put into every adapter's memory found
// and named as a repairer needs it, nothing found in sound memory or outside the memory tested,
// Esc at any moment, the faults on the ordinary screens, and the fault setting's errors.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/Settings.h"
#include "memtest/MarchTest.h"
#include "memtest/MemoryTest.h"
#include "memtest/ProgressFont.h"
#include "memtest/ResultText.h"
#include "pc/EmulatedPc.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

using pc::VideoFault;
using pc::VideoFaultKind;

// Puts chosen faults into an emulated adapter's video memory, runs the march test and looks for
// the exact Dutch lines in its report. Data goes one way: the faults are set on the PC,
// RunMarchTest fills a TestRecord, and WriteResult turns that record into the text the tests
// search. A parameterised suite crosses a table of fault kinds with the adapter models. The single
// tests cover sound memory, grouping, stopping with Esc, the progress line, drawing on faulty
// memory, and the fault setting's syntax.
std::string RunTest(pc::EmulatedPc& pc, memtest::TestRecord& record) {
  run::TextBuffer<4096> text;
  memtest::RunMarchTest(pc, record);
  memtest::WriteResult(record, text);
  return text.Text();
}

// Builds a new PC for each call, so no fault or memory content is left from an earlier one. The
// adapter name must be one that FindAdapter knows, because its result is dereferenced unchecked.
std::string RunTest(const char* adapter, std::vector<VideoFault> faults) {
  pc::ManualClock clock;
  pc::EmulatedPc pc(*pc::FindAdapter(adapter), {}, clock);
  pc.SetVideoFaults(std::move(faults));
  memtest::TestRecord record;
  return RunTest(pc, record);
}

// Gives the name that starts a unit's line in the report. Units count from 0, and a Whole memory
// has no number, so the unit is ignored there.
std::string UnitName(const memtest::VideoRamShape& shape, int unit) {
  switch (shape.Kind) {
    case memtest::UnitKind::Whole:
      return "Geheugen";
    case memtest::UnitKind::Plane:
      return "Vlak " + std::to_string(unit);
    case memtest::UnitKind::Page:
      return "Pagina " + std::to_string(unit);
  }
  return "";
}

// Pads to four upper-case digits, as the report does: 0x100 becomes "0100". The buffer holds seven
// digits and the terminator.
std::string Hex4(uint32_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

// One kind of fault, fitted to whatever memory the adapter has. Make and Expect are plain function
// pointers, so the lambdas in the table cannot capture anything and must work from their
// arguments.
struct FaultCase {
  const char* Name;
  // The fault for a memory of that shape, and the lines that must name it.
  VideoFault (*Make)(const memtest::VideoRamShape& shape);
  // Each string is searched for as a part of the report, so it may stop before the end of a line.
  std::vector<std::string> (*Expect)(const memtest::VideoRamShape& shape, const VideoFault& fault);
};

// With four planes this is 3; with one unit it is 0, the same unit the other cases use.
uint8_t LastUnit(const memtest::VideoRamShape& shape) { return static_cast<uint8_t>(shape.Units - 1); }

// The parameters keep pointers to these entries, so the table has to stay in place while the tests
// run. Name becomes part of a test name and may hold only letters, digits and underscores.
const FaultCase kFaultCases[] = {
    {"stuck_low_in_a_range",
     [](const memtest::VideoRamShape& shape) {
     // The second quarter of the unit, both ends included: in 64 KB that is 4000-7FFF, in 16 KB
     // 1000-1FFF.
     return VideoFault{VideoFaultKind::StuckBit, LastUnit(shape),        5, 0, 0,
     shape.UnitBytes / 4,      shape.UnitBytes / 2 - 1};
     }, [](const memtest::VideoRamShape& shape, const VideoFault& fault) {
 // The range is not the whole unit, so the line ends without "(alles)" and the explanation speaks
 // of a part of a chip. The second string stops before the chip's name.
 return std::vector<std::string>{UnitName(shape, fault.Unit) + ": databit 5 staat vast op 0 in " +
 Hex4(fault.First) + "-" + Hex4(fault.Last) + "\n",
 "  = een deel van de chip van "};
 }},
    {           "dead_chip",
     [](const memtest::VideoRamShape& shape) {
     // Bit 3 reads 1 from the first byte of the unit to the last, which is what earns the line its
     // "(alles)" and the advice to replace the chip.
     return VideoFault{VideoFaultKind::DeadChip, 0, 3, 1, 0, 0, shape.UnitBytes - 1};
     }, [](const memtest::VideoRamShape& shape, const VideoFault&) {
 std::string where;
 // The unit's name stands in mid-sentence here, so "Vlak 0, " becomes "vlak 0, ". For a Whole
 // memory the string stays empty; where[0] is then its terminating null, which tolower gives back
 // unchanged.
 if (shape.Kind != memtest::UnitKind::Whole) where = UnitName(shape, 0) + ", ";
 where[0] = static_cast<char>(std::tolower(where[0]));
 return std::vector<std::string>{
 UnitName(shape, 0) + ": databit 3 staat vast op 1 in 0000-" + Hex4(shape.UnitBytes - 1) + " (alles)\n",
 "  = een geheugenchip: " + where + "databit 3 (vervang die chip)\n"};
 }},
    {        "address_line",
     [](const memtest::VideoRamShape& shape) {
     // Counts the address lines the unit needs: 16 KB gives 14 and 64 KB gives 16.
     uint8_t lines = 0;
     while ((1u << lines) < shape.UnitBytes) ++lines;
     // The bit field holds an address line here, not a data bit. Lines count from A0, so two less
     // than their number is the highest but one: A12 in 16 KB, A14 in 64 KB.
     return VideoFault{VideoFaultKind::AddressLine, LastUnit(shape), static_cast<uint8_t>(lines - 2), 0, 0, 0,
     shape.UnitBytes - 1};
     }, [](const memtest::VideoRamShape& shape, const VideoFault& fault) {
 const std::string line = std::string("A").append(std::to_string(fault.Bit));
 return std::vector<std::string>{UnitName(shape, fault.Unit) + ": adreslijn " + line + " decodeert niet:\n",
 "  adressen die alleen in " + line + " verschillen, zijn dezelfde cel\n"};
 }},
    { "follows_another_bit",
     [](const memtest::VideoRamShape& shape) {
     // Bit 6 takes the value of bit 1 from 0100 on. The first 256 bytes stay sound, so the report
     // must find where the fault begins.
     return VideoFault{VideoFaultKind::FollowsBit, 0, 6, 0, 1, 0x100, shape.UnitBytes - 1};
     }, [](const memtest::VideoRamShape& shape, const VideoFault&) {
 return std::vector<std::string>{UnitName(shape, 0) + ": databit 6 volgt databit 1 in 0100-" +
 Hex4(shape.UnitBytes - 1) + "\n"};
 }},
};

// Owns nothing: both pointers lead to tables that must outlive the test run.
struct AdapterFault {
  const char* Adapter;
  const FaultCase* Fault;
};

class FaultFound : public ::testing::TestWithParam<AdapterFault> {};

// Each fault is named, with what it means, and every other unit is sound.
TEST_P(FaultFound, AndDescribed) {
  const auto [adapter, faultCase] = GetParam();
  pc::ManualClock clock;
  pc::EmulatedPc pc(*pc::FindAdapter(adapter), {}, clock);
  // The shape comes from the PC itself, so both the fault and the expected lines fit the memory
  // this adapter has.
  const memtest::VideoRamShape shape = pc.Shape();
  const VideoFault fault = faultCase->Make(shape);
  pc.SetVideoFaults({fault});
  memtest::TestRecord record;
  const std::string text = RunTest(pc, record);
  for (const std::string& line : faultCase->Expect(shape, fault)) {
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  }
  // A fault must not spill into the verdict on its neighbours. With a single unit there is no
  // neighbour and the loop checks nothing.
  for (int unit = 0; unit < shape.Units; ++unit) {
    if (unit != fault.Unit) {
      EXPECT_NE(text.find(UnitName(shape, unit) + ": in orde\n"), std::string::npos) << text;
    }
  }
  EXPECT_NE(text.find("Fouten gevonden.\n"), std::string::npos);
  // The verdict is drawn from the record and the closing line from the text, so the two are
  // checked against each other.
  EXPECT_EQ(memtest::JudgeRecord(record), memtest::Verdict::Faulty);
  // Measures each line without its newline. A limit of 78 keeps a line within one 80-column row,
  // which the screen check in the Esc test depends on.
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 78u) << text.substr(start, end - start);
}

std::vector<AdapterFault> AllAdapterFaults() {
  std::vector<AdapterFault> cases;
  // The name's characters are kept as a C string after the loop ends, so they must be
  // null-terminated and outlive it.
  for (const pc::AdapterModel& adapter : pc::Adapters())
    for (const FaultCase& fault : kFaultCases) cases.push_back({adapter.Name.data(), &fault});
  return cases;
}

// GoogleTest refuses a hyphen in a parameter's name, so a pair such as "ega-mono" and "dead_chip"
// becomes "ega_mono_dead_chip".
std::string AdapterFaultName(const ::testing::TestParamInfo<AdapterFault>& info) {
  std::string name = std::string(info.param.Adapter) + "_" + info.param.Fault->Name;
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryAdapter, FaultFound, ::testing::ValuesIn(AllAdapterFaults()), AdapterFaultName);

TEST(MemoryTest, FindsNothingInSoundMemoryOfAnyAdapter) {
  for (const pc::AdapterModel& adapter : pc::Adapters()) {
    const std::string text = RunTest(adapter.Name.data(), {});
    EXPECT_NE(text.find("Het videogeheugen is in orde.\n"), std::string::npos) << adapter.Name << "\n" << text;
    // Also rules out a report that calls the memory sound and still lists faults.
    EXPECT_EQ(text.find("Fouten"), std::string::npos) << text;
  }
}

// A 64 KB EGA has 16 KB a plane: a fault above that lies in memory it does not have.
TEST(MemoryTest, ReportsNoFaultOutsideTheMemoryTested) {
  // The planes end at 3FFF, so the fault begins one byte past the last address tested.
  const std::string text = RunTest("ega64", {
                                                {VideoFaultKind::StuckBit, 0, 0, 1, 0, 0x4000, 0xFFFF}
  });
  // The heading proves that the smaller size was seen; without it, a sound verdict would not show
  // why the fault was left out.
  EXPECT_NE(text.find("Geheugentest van de beeldkaart (EGA): 64 KB, 4 vlakken van 16 KB\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Het videogeheugen is in orde.\n"), std::string::npos) << text;
}

// Bits 0 and 4 share plane, value and range, so they make one line in the plural. Bit 7 differs in
// all three and gets its own line in the singular.
TEST(MemoryTest, GroupsBitsWithTheSameFaultIntoOneLine) {
  const std::string text = RunTest("vga", {
                                              {VideoFaultKind::StuckBit, 2, 0, 1, 0,      0, 0xFFFF},
                                              {VideoFaultKind::StuckBit, 2, 4, 1, 0,      0, 0xFFFF},
                                              {VideoFaultKind::StuckBit, 1, 7, 0, 0, 0x0200, 0x02FF}
  });
  EXPECT_NE(text.find("Vlak 2: databits 0, 4 staan vast op 1 in 0000-FFFF (alles)\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Vlak 1: databit 7 staat vast op 0 in 0200-02FF\n"), std::string::npos) << text;
}

// With A9 dead, addresses 0200 apart, such as 0000 and 0200, share a cell. The stuck bit lies in
// that same memory and must still get its own line.
TEST(MemoryTest, NamesAStuckBitBesideALineThatDoesNotDecode) {
  const std::string text = RunTest("cga", {
                                              {VideoFaultKind::AddressLine, 0, 9, 1, 0, 0, 0x3FFF},
                                              {   VideoFaultKind::StuckBit, 0, 2, 1, 0, 0, 0x3FFF}
  });
  EXPECT_NE(text.find("Geheugen: adreslijn A9 decodeert niet:\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Geheugen: databit 2 staat vast op 1 in 0000-3FFF (alles)\n"), std::string::npos) << text;
}

// Esc after a few looks at the keyboard: the test stops there and leaves the text mode.
class EscAfter final : public pc::PcHost {
public:
  // Takes the number of looks, at least 1. The fifth call types Esc when it is 5.
  explicit EscAfter(int looks) : looks_(looks) {}
  void KeysArrived(pc::EmulatedPc& pc) override {
    // The count passes zero once and then goes negative, so Esc is typed a single time. The key is
    // its ASCII code and scan code.
    if (--looks_ == 0) pc.TypeKey({0x1B, 0x01});
  }
  void KeyboardEmpty(pc::EmulatedPc&) override {}

private:
  int looks_;
};

TEST(MemoryTest, EscStopsItOnACleanTextScreen) {
  for (const char* adapter : {"vga", "hercules", "mcga", "mda"}) {
    pc::ManualClock clock;
    pc::EmulatedPc pc(*pc::FindAdapter(adapter), {}, clock);
    EscAfter host(5);
    // The host must be in place before the test starts, since it counts the looks made during the
    // run.
    pc.SetHost(&host);
    memtest::TestRecord record;
    run::TextBuffer<4096> text;
    const uint8_t status = memtest::RunMemoryTest(pc, pc, record, text, memtest::ResultScreen::Shown);
    EXPECT_EQ(status, memtest::kStoppedStatus) << adapter;
    EXPECT_TRUE(record.Stopped);
    EXPECT_FALSE(pc.Geometry().Graphics) << adapter;
    EXPECT_FALSE(pc.HerculesGraphicsShown());
    // Esc can come while the test has the card in graphics, so the text mode that belongs to the
    // monitor has to be back.
    EXPECT_EQ(pc.VideoMode(), pc.Adapter().Mono ? PcVideoMode::Mono80 : PcVideoMode::Text80Colour);
    const std::string result = text.Text();
    EXPECT_NE(result.find(": niet getest (Esc)\n"), std::string::npos) << result;
    EXPECT_NE(result.find("Gestopt met Esc: niet alles is getest.\n"), std::string::npos) << result;
    // The result from the top, and nothing else on the screen.
    int lines = 0;
    // A comparison adds 1 for each newline, which gives the number of rows the result fills from
    // row 0.
    for (char c : result) lines += c == '\n';
    for (int row = 0; row < 25; ++row)
      for (int column = 0; column < 80; ++column) {
        const CharacterCell cell = pc.Cell(row, column);
        // Checked on the result's own rows too: ordinary grey on black, with no test pattern left
        // in the attributes.
        EXPECT_EQ(cell.Attribute, 0x07);
        if (row >= lines) {
          EXPECT_EQ(cell.Character, ' ') << adapter << " " << row << "," << column;
        }
      }
    // The heading's first letter in the corner shows that the result neither scrolled nor started
    // lower.
    EXPECT_EQ(pc.Cell(0, 0).Character, 'G');
  }
}

// The progress line lies in the memory under test: at the first look at the keyboard, the first
// chunk of plane 0 is written with the background 00, and its top rows show the line's first
// character, "G", in plane 0's colour.
class FirstLook final : public pc::PcHost {
public:
  void KeysArrived(pc::EmulatedPc& pc) override {
    // Later looks are ignored, because the memory by then holds other patterns.
    if (++looks_ != 1) return;
    // Packs each row of eight dots into a byte, leftmost dot in bit 7, as the glyphs are stored.
    // Bit 0 of a colour is plane 0, so dots lit at x 0 and 7 give 0x81.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) Dots[y] = static_cast<uint8_t>(Dots[y] | (pc.PixelAt(x, y) & 1) << (7 - x));
  }
  void KeyboardEmpty(pc::EmulatedPc&) override {}
  // Must start at zero, since the dots are ORed in. The test reads it after the run.
  uint8_t Dots[8] = {};

private:
  int looks_ = 0;
};

TEST(MemoryTest, ShowsItsProgressInTheMemoryUnderTest) {
  pc::ManualClock clock;
  pc::EmulatedPc pc(*pc::FindAdapter("vga"), {}, clock);
  FirstLook look;
  pc.SetHost(&look);
  memtest::TestRecord record;
  memtest::RunMarchTest(pc, record);
  // A character's place in the string is also its glyph's index, so 'G' has to be in the string:
  // npos would index outside the table.
  const uint8_t* glyph = memtest::kProgressGlyphs[std::string_view(memtest::kProgressCharacters).find('G')];
  for (int y = 0; y < 8; ++y) EXPECT_EQ(look.Dots[y], glyph[y]) << "row " << y;
}

// The ordinary screens see the faulty memory too, as on a real card.
TEST(FaultyMemory, ShowsOnTheScreens) {
  pc::ManualClock clock;
  pc::EmulatedPc pc(*pc::FindAdapter("vga"), {}, clock);
  // Plane 1, bit 3: the fifth dot of every byte has colour bit 1, once the mode is cleared.
  pc.SetVideoFaults({
      {VideoFaultKind::DeadChip, 1, 3, 1, 0, 0, 0xFFFF}
  });
  pc.SetVideoMode(PcVideoMode::Vga640x480);
  // Bit 3 is the dot at x 4 of a byte, and plane 1 adds 2 to the colour. The next byte has it at x
  // 12, while x 3 is a sound bit.
  EXPECT_EQ(pc.PixelAt(4, 0), 2);
  EXPECT_EQ(pc.PixelAt(12, 479), 2);
  EXPECT_EQ(pc.PixelAt(3, 0), 0);
  // Colour 5 is planes 0 and 2. The dead bit adds plane 1 at x 4, giving 7, and x 5 keeps its 5.
  pc.FillPixelRun(10, 0, 15, 5);
  EXPECT_EQ(pc.PixelAt(4, 10), 7);
  EXPECT_EQ(pc.PixelAt(5, 10), 5);
  EXPECT_EQ(pc.ReadPixel(12, 10), 7);

  // A line that does not decode: dots a line apart are one cell, in the text mode too.
  pc.SetVideoFaults({
      {VideoFaultKind::AddressLine, 0, 4, 0, 0, 0, 0xFFFF}
  });
  pc.SetVideoMode(PcVideoMode::Vga640x480);
  // The dot lies in byte 0. Without A4, byte 16 is the same cell, so it shows again at x 128; byte
  // 1, at x 8, has its own cell.
  pc.WritePixel(0, 0, 1);
  EXPECT_EQ(pc.PixelAt(16 * 8, 0), 1);  // offset 16 is offset 0
  EXPECT_EQ(pc.PixelAt(8, 0), 0);

  pc::EmulatedPc cga(*pc::FindAdapter("cga"), {}, clock);
  cga.SetVideoFaults({
      {VideoFaultKind::StuckBit, 0, 0, 0, 0, 0, 0x0FFF}
  });
  // Character and attribute are neighbouring bytes, and both lose bit 0: 'C' is 0x43 and reads
  // back as 0x42, 'B', and 0x1F becomes 0x1E.
  cga.WriteCell(0, 0, {'C', 0x1F});
  EXPECT_EQ(cga.ReadCell(0, 0).Character, 'B');
  EXPECT_EQ(cga.ReadCell(0, 0).Attribute, 0x1E);
}

// A recorded run: the result's screen as its snapshot, and the result as a file beside it.
TEST(MemoryTestRun, RecordsItsResultInTheRunsFolder) {
  const testing::HeadlessRun run =
      testing::RunHeadless("vga", "",
                           {
                               {     "BEELDORAMA_MEMTEST",       "on"},
                               {"BEELDORAMA_VIDEO_FAULTS", "chip:1.3"}
  });
  EXPECT_EQ(run.Status, memtest::kFaultyStatus);
  const std::string result = run.Read("geheugen.txt");
  // Searching backwards from position 0 can match only at the start, so this tests that the file
  // begins with the heading.
  EXPECT_EQ(result.rfind("Geheugentest van de beeldkaart (VGA): 256 KB, 4 vlakken van 64 KB\n", 0), 0u) << result;
  EXPECT_NE(result.find("Vlak 1: databit 3 staat vast op 1 in 0000-FFFF (alles)\n"), std::string::npos) << result;
  ASSERT_EQ(run.SnapshotCount(), 1);
  // The heading is 65 characters long without its newline, so the comparison covers the whole
  // first row.
  EXPECT_EQ(run.Read("001.txt").substr(0, 65), result.substr(0, 65));
}

TEST(FaultSetting, BadValueIsOneDutchLine) {
  struct Case {
    const char* Adapter;
    const char* Value;
    const char* Problem;
  };
  // A limit goes by the adapter: A14 is refused where a plane is 16 KB, and 8000 is one past a 32
  // KB page. Other rows break the syntax: a bit that follows itself, a range that runs backwards,
  // a value given to a chip, a trailing comma.
  const Case cases[] = {
      {     "vga",           "stuck:4.0=1","vlak 4 bestaat niet op een VGA (vlakken 0-3)"                                           },
      {     "cga",              "chip:1.0",             "eenheid 1 bestaat niet op een CGA (alleen 0)"},
      {"hercules", "stuck:0.1=1@7000-8000",
       "adres 8000 ligt buiten de 32 KB van een pagina van de Hercules (0000-7FFF)"                   },
      {   "ega64",        "address:0.14=0", "adreslijn A14=0 bestaat niet op een EGA (A0-A13, 0 of 1)"},
      {     "vga",           "stuck:0.8=1",                                       "een databit is 0-7"},
      {     "vga",          "follow:0.3=3",                                       "een databit is 0-7"},
      {     "vga",           "stuck:0.1=2",                                       "een databit is 0-7"},
      {     "vga", "stuck:0.1=1@3000-2000",                         "geen adresbereik zoals 0000-3FFF"},
      {     "vga",            "broken:0.1",                                     "onbekende soort fout"},
      {     "vga",            "chip:0.1=1",                                         "onvolledige fout"},
      {     "vga",          "stuck:0.1=1,",                                "een lege fout in de lijst"},
  };
  for (const Case& c : cases) {
    host::SettingError error;
    EXPECT_FALSE(host::ReadSettings(
        {
            {     "BEELDORAMA_ADAPTER", c.Adapter},
            {"BEELDORAMA_VIDEO_FAULTS",   c.Value}
    },
        error))
        << c.Value;
    // The problem is searched for within the message, which may say more around it.
    EXPECT_NE(error.Message().find(c.Problem), std::string::npos) << error.Message();
    EXPECT_EQ(error.Message().find('\n'), std::string::npos);
  }
  host::SettingError error;
  // A good list of four faults, one after a space, in the order written. Addresses are
  // hexadecimal.
  const auto settings = host::ReadSettings(
      {
          {"BEELDORAMA_VIDEO_FAULTS", "stuck:2.5=1@0100-01FF, chip:1.3,address:0.12=0,follow:3.5=4"},
          {     "BEELDORAMA_MEMTEST",                                                          "on"}
  },
      error);
  // Stops here on failure, since the lines below dereference the settings.
  ASSERT_TRUE(settings) << error.Message();
  EXPECT_TRUE(settings->MemoryTest);
  ASSERT_EQ(settings->VideoFaults.size(), 4u);
  EXPECT_EQ(settings->VideoFaults[0].First, 0x100u);
  EXPECT_EQ(settings->VideoFaults[0].Last, 0x1FFu);
  EXPECT_EQ(settings->VideoFaults[3].Leader, 4);
  // No range was given, so the fault reaches the last address of a 64 KB plane.
  EXPECT_EQ(settings->VideoFaults[3].Last, 0xFFFFu);
}

}  // namespace
}  // namespace beeldorama
