// A damaged or missing font: named in the run's error line, and the program stops; a font is drawn
// only when a run first shows it, and may be a link to the file.
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H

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

// Gives a case its own copies, so damaging a font never touches the installed ones. The folder has
// to exist and hold none of the four yet, because copy_file without options throws when the target
// is there.
void CopyFonts(const fs::path& folder) {
  for (const char* name : {"Px_IBM_CGA.ttf", "Px_IBM_EGA8.ttf", "Px_IBM_VGA8.ttf", "Px_IBM_MDA.ttf"})
    fs::copy_file(fs::path(host::kFontFolder) / name, folder / name);
}

// Reads size bytes, at most four, with the most significant first: 01 02 gives 0x0102, which is
// 258. The cast to uint8_t matters where char is signed, as a byte such as 0xFF would otherwise
// spread its sign over the whole value. The range is not checked here, so the caller keeps at +
// size inside bytes.
uint32_t BigEndian(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int index = 0; index < size; ++index) value = value << 8 | static_cast<uint8_t>(bytes[at + index]);
  return value;
}

// Writes exactly four bytes, from the last to the first, shifting the value down after each:
// 0x01020304 at 8 puts 04 in byte 11 and 01 in byte 8.
void PutBigEndian(std::string& bytes, size_t at, uint32_t value) {
  for (int index = 3; index >= 0; --index, value >>= 8) bytes[at + index] = static_cast<char>(value & 0xFF);
}

// Damage that every table check passes: the character's glyph made one of no contours, the glyf
// table's checksum made right again.
void EmptyTheShapeOf(const fs::path& file, char32_t codePoint) {
  // One copy in memory serves both FreeType, which finds the glyph's number, and the edits below,
  // which are written back at the end.
  std::string bytes = ReadFile(file);
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  // FreeType reads straight from this buffer and makes no copy, so bytes may not change or be
  // reallocated before FT_Done_Face.
  ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                               static_cast<FT_Long>(bytes.size()), 0, &face),
            0);
  // Only the number is needed. Face and library are released before it is checked, because a
  // failing ASSERT returns from the function at once.
  const FT_UInt glyph = FT_Get_Char_Index(face, codePoint);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  // Glyph 0 stands for a character the font lacks. Emptying that one would leave the character
  // asked for as it was.
  ASSERT_NE(glyph, 0u);
  // Record is where the table's entry in the font's directory starts, and Offset and Length tell
  // where its data lies. The entry is kept because the checksum sits there and not in the table.
  struct Table {
    size_t Record = 0, Offset = 0, Length = 0;
  };
  std::map<std::string, Table> tables;
  // The table count is the 16-bit number at byte 4, and the entries of 16 bytes follow the 12-byte
  // header: tag, checksum, offset, length. The third entry thus starts at 12 + 16 * 2 = 44, with
  // its offset at 52 and its length at 56.
  for (size_t index = 0, count = BigEndian(bytes, 4, 2); index < count; ++index) {
    const size_t record = 12 + 16 * index;
    tables[bytes.substr(record, 4)] = {record, BigEndian(bytes, record + 8, 4), BigEndian(bytes, record + 12, 4)};
  }
  // Checked first, since tables[...] would quietly add an entry of zeros for a missing tag and the
  // edit would then land in the file's header.
  ASSERT_TRUE(tables.count("head") && tables.count("loca") && tables.count("glyf"));
  // head's indexToLocFormat: 0 for 16-bit offsets in words, 1 for 32-bit ones in bytes.
  const bool longOffsets = BigEndian(bytes, tables["head"].Offset + 50, 2) == 1;
  // loca gives the glyph's place within glyf. For glyph 36 the short form reads two bytes at loca
  // + 72 and doubles them, while the long form reads four bytes at loca + 144 and uses them as
  // they are.
  const size_t glyphStart =
      tables["glyf"].Offset + (longOffsets ? BigEndian(bytes, tables["loca"].Offset + 4 * glyph, 4)
                                           : 2 * BigEndian(bytes, tables["loca"].Offset + 2 * glyph, 2));
  // A 16-bit count at the very start of the glyph. Just these two bytes change, so the lengths and
  // offsets in the other tables still hold.
  bytes[glyphStart] = bytes[glyphStart + 1] = 0;  // numberOfContours
  const Table& glyf = tables["glyf"];
  // A table's checksum is the sum of its 32-bit big-endian words, and the unsigned sum is meant to
  // wrap at 2^32.
  uint32_t sum = 0;
  for (size_t at = 0; at < glyf.Length; at += 4) {
    // The last word may be short and counts as if filled up with zeros: a table of 10 bytes gives
    // words at 0, 4 and 8, the last with two bytes of its own.
    std::string word = bytes.substr(glyf.Offset + at, std::min<size_t>(4, glyf.Length - at));
    word.resize(4, '\0');
    sum += BigEndian(word, 0, 4);
  }
  PutBigEndian(bytes, glyf.Record + 4, sum);
  // The temporary stream closes at the end of this statement, so the whole file is on disk before
  // the caller loads it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Each case damages one font in a fresh set and tries it twice: straight through the loader for
// the wording of the error, then through a whole headless run for the exit status, the absence of
// pictures and the time taken.
TEST(FaultsTest, AMissingOrDamagedFontIsNamedAndStopsTheProgram) {
  // Apply gets the path of the copy to damage. Expected is the text that has to follow that path
  // in the error, and Damage just labels a failure.
  struct Case {
    const char* Damage;
    const char* File;
    std::function<void(const fs::path&)> Apply;
    const char* Expected;
  };
  // Expected may stop halfway through the message, as "(groter dan" does, since it is looked for
  // as a part of the error and not compared with all of it.
  const Case cases[] = {
      {            "the last of four gone",  "Px_IBM_MDA.ttf",[](const fs::path& file) { fs::remove(file); },"ontbreekt"                                                                                    },
      {            "a folder in its place", "Px_IBM_VGA8.ttf",
       [](const fs::path& file) {
       fs::remove(file);
       fs::create_directory(file);
       },                        "is beschadigd (geen gewoon bestand)"                                                                           },
 // Neither blocks nor reads without end.
      {              "a FIFO in its place",  "Px_IBM_MDA.ttf",
       [](const fs::path& file) {
       // mkfifo refuses a path that exists, so the copy goes first.
       fs::remove(file);
       ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
       },                        "is beschadigd (geen gewoon bestand)"                                                                           },
      {              "a link to /dev/zero",  "Px_IBM_CGA.ttf",
       [](const fs::path& file) {
       fs::remove(file);
       fs::create_symlink("/dev/zero", file);
       },                        "is beschadigd (geen gewoon bestand)"                                                                           },
      {                    "grown to 2 GB", "Px_IBM_EGA8.ttf", [](const fs::path& file) { fs::resize_file(file, 2ull << 30); },
       "is beschadigd (groter dan"                                                                                                               },
      {"the VGA's font in the CGA's place",  "Px_IBM_CGA.ttf",
       [](const fs::path& file) {
       // The source is the intact copy next to it. Overwriting has to be asked for, because
       // CopyFonts has already put a file here.
       fs::copy_file(file.parent_path() / "Px_IBM_VGA8.ttf", file, fs::copy_options::overwrite_existing);
       },           "is beschadigd (de tekens zijn niet 8 x 8 punten)"                                                                           },
      {"the EGA's font in the MDA's place",  "Px_IBM_MDA.ttf",
       [](const fs::path& file) {
       fs::copy_file(file.parent_path() / "Px_IBM_EGA8.ttf", file, fs::copy_options::overwrite_existing);
       },          "is beschadigd (de tekens zijn niet 9 x 14 punten)"                                                                           },
      {  "another family of the same cell", "Px_IBM_VGA8.ttf",
       [](const fs::path& file) {
       // Taken from the installed folder, as this font is not among the four that CopyFonts brings
       // along.
       fs::copy_file(fs::path(host::kFontFolder) / "Px_IBM_CGA-2y.ttf", file, fs::copy_options::overwrite_existing);
       }, "is beschadigd (het is niet het lettertype \"Px IBM VGA8\")"                                                                           },
      {     "cut short at half its length", "Px_IBM_EGA8.ttf",
       [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); },                                              "is beschadigd"},
      {                  "its header torn",  "Px_IBM_CGA.ttf",
       [](const fs::path& file) {
       // Opening for both reading and writing keeps the contents. Opening for writing alone would
       // empty the file, and the case would no longer be about a torn header.
       std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
       stream.write("\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff", 12);
       },                                              "is beschadigd"                                                                           },
      {   "one byte of its glyphs changed", "Px_IBM_VGA8.ttf",
       [](const fs::path& file) {
       std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
       stream.seekp(static_cast<std::streamoff>(fs::file_size(file) / 3));
       stream.write("\x5a", 1);
       },                                              "is beschadigd"                                                                           },
 // Fonts the run would draw only in the probe, after the title screen.
      {     "the letter A without a shape",  "Px_IBM_CGA.ttf",       [](const fs::path& file) { EmptyTheShapeOf(file, U'A'); },
       "is beschadigd (teken 65 is leeg)"                                                                                                        },
      {       "the upper half block empty", "Px_IBM_EGA8.ttf",  [](const fs::path& file) { EmptyTheShapeOf(file, U'\u2580'); },
       "is beschadigd (teken 223 is leeg)"                                                                                                       },
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Damage);
    const fs::path fonts = testing::TemporaryFolder("fonts");
    CopyFonts(fonts);
    test.Apply(fonts / test.File);

    // The loader returns no fonts and puts the reason in error.
    std::string error;
    EXPECT_FALSE(host::LoadAdapterFonts(error, fonts.string()));
    // The full path with the expected text right behind it shows that the damaged file is the one
    // named, and not one of its three sound neighbours.
    EXPECT_NE(error.find((fonts / test.File).string() + " " + test.Expected), std::string::npos) << error;
    EXPECT_NE(error.find("fonts-pc"), std::string::npos) << error;

    const fs::path snapshots = testing::TemporaryFolder("snapshots");
    // Started after the copying, the damage and the first load, so the bound covers the run alone.
    const auto start = std::chrono::steady_clock::now();
    const int status = host::RunApplication({
        { "BEELDORAMA_FRONTEND",         "headless"},
        {     "BEELDORAMA_KEYS",            "x Esc"},
        {    "BEELDORAMA_FONTS",     fonts.string()},
        {"BEELDORAMA_SNAPSHOTS", snapshots.string()}
    });
    EXPECT_EQ(status, 2);
    // No picture may come out, even where the fault is in a character that the run would not need
    // for its first screen.
    EXPECT_TRUE(fs::is_empty(snapshots));
    // At once, not after reading all there is (a bound far above it, for a slow machine).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
}

// Asks the font set what it has drawn before and after one picture on an MDA. The set is const, so
// drawing a font on first use happens behind a const interface.
TEST(FaultsTest, AFontIsDrawnOnlyWhenARunFirstShowsIt) {
  std::string error;
  const std::optional<pc::FontSet> fonts = host::LoadAdapterFonts(error);
  ASSERT_TRUE(fonts) << error;
  constexpr pc::FontKind kKinds[] = {pc::FontKind::Cga8x8, pc::FontKind::Ega8x14, pc::FontKind::Vga8x16,
                                     pc::FontKind::Mda9x14};
  for (pc::FontKind kind : kKinds) EXPECT_FALSE(fonts->Drawn(kind));
  pc::ManualClock clock;
  // The PC is handed the address of this set, which is why the checks below see what the picture
  // made it draw. The set has to outlive the PC.
  pc::EmulatedPc pc(*pc::FindAdapter("mda"), {}, clock, &*fonts);
  pc.WriteCell(0, 0, {'A', 0x07});
  const host::Picture picture = host::MakePicture(pc);
  for (pc::FontKind kind : kKinds) EXPECT_EQ(fonts->Drawn(kind), kind == pc::FontKind::Mda9x14);
  // Counts the dots of the first 9 x 14 cell that differ from the pixel at x = 20, which lies in
  // the third cell (20 / 9 = 2), where nothing was written.
  int lit = 0;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 9; ++x) lit += picture.At(x, y) != picture.At(20, 0);
  EXPECT_GT(lit, 8) << "the letter is drawn from the font";
}

// The link leads to a regular file and is accepted, whereas the link to /dev/zero in the cases
// above is refused for what it leads to. The copy is removed first because create_symlink does not
// replace a file.
TEST(FaultsTest, AFontFileMayBeALinkToTheFont) {
  const fs::path fonts = testing::TemporaryFolder("fonts");
  CopyFonts(fonts);
  fs::remove(fonts / "Px_IBM_VGA8.ttf");
  fs::create_symlink(fs::path(host::kFontFolder) / "Px_IBM_VGA8.ttf", fonts / "Px_IBM_VGA8.ttf");
  std::string error;
  EXPECT_TRUE(host::LoadAdapterFonts(error, fonts.string())) << error;
}

}  // namespace
}  // namespace beeldorama
