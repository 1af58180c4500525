// What the program does when parts of this computer fail it: a damaged font, a signal at any
// moment, no audio device, a snapshot folder that fills up or disappears. It ends cleanly, with a
// clear line and a status to match, and leaves no file cut off half-way.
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
#include "tests/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;

// Reads the file as raw bytes. A file that cannot be opened gives an empty string rather than an
// error, so to a caller a missing file looks like an empty one and must be caught by the check
// that follows, such as a line count.
std::string ReadFile(const fs::path& path) {
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream content;
  content << stream.rdbuf();
  return content.str();
}

// Counts newline characters, not pieces of text: "a\nb" counts as 1, so a last line without its
// newline is not counted.
int CountLines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Every file in the run's folder but the log and the description belongs to a whole snapshot: its .info is there, and the text files
// and picture it promises are complete. Nothing waits under a temporary name.
void ExpectOnlyWholeFiles(const fs::path& folder) {
  // A run that never made its folder passes here, so a test that expects snapshots has to check
  // for them separately.
  if (!fs::exists(folder)) return;
  // The .info names are collected in a pass of their own, because a directory is listed in no
  // fixed order and a snapshot's other files may come before its .info.
  std::set<std::string> infos;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".info") infos.insert(entry.path().stem().string());
  for (const auto& entry : fs::directory_iterator(folder)) {
    const fs::path& path = entry.path();
    const std::string name = path.filename().string();
    // These two belong to the run as a whole and have no .info of their own. Either may be empty,
    // but what is there must end with a newline.
    if (name == "speaker.log" || name == "run.ini") {
      const std::string text = ReadFile(path);
      EXPECT_TRUE(text.empty() || text.back() == '\n') << "a cut-off line in " << path;
      continue;
    }
    // The stem ties a file to its snapshot: 002.png needs 002.info beside it.
    EXPECT_EQ(infos.count(path.stem().string()), 1u) << path << " belongs to no whole snapshot";
    const std::string content = ReadFile(path);
    // A PNG ends with its IEND chunk: four bytes of length, the four-letter type and four bytes of
    // CRC, so the type starts eight bytes before the end. The size is asserted first because
    // size() - 8 would wrap round for a shorter file.
    if (path.extension() == ".png") {
      ASSERT_GE(content.size(), 8u) << path;
      EXPECT_EQ(content.substr(content.size() - 8, 4), "IEND") << path << " is cut off";
    }
  }
  for (const std::string& number : infos) {
    const std::string info = ReadFile(folder / (number + ".info"));
    int columns = 0, rows = 0;
    // The mode is read but not stored, and sscanf leaves such a field out of its count, so 2 means
    // that both columns and rows were found.
    ASSERT_EQ(std::sscanf(info.c_str(), "pc_mode=%*x\ncolumns=%d\nrows=%d", &columns, &rows), 2) << info;
    // A graphics screen's .info has a pixels= line; the cell counts below hold for text screens
    // only.
    if (info.find("pixels=") != std::string::npos) continue;
    const std::string attributes = ReadFile(folder / (number + ".attr"));
    EXPECT_EQ(CountLines(ReadFile(folder / (number + ".txt"))), rows) << number;
    // The .attr file has two characters for each cell and a newline after each row: 25 rows of 80
    // columns make 25 * (2 * 80 + 1) = 4025 bytes.
    EXPECT_EQ(attributes.size(), static_cast<size_t>(rows * (2 * columns + 1))) << number;
  }
}

// Fonts.

void CopyFonts(const fs::path& folder) {
  // copy_file throws when its target exists, so the folder must not hold these fonts yet. Each
  // test damages its own copies and leaves the installed fonts alone.
  for (const char* name : {"Px_IBM_CGA.ttf", "Px_IBM_EGA8.ttf", "Px_IBM_VGA8.ttf", "Px_IBM_MDA.ttf"})
    fs::copy_file(fs::path(host::kFontFolder) / name, folder / name);
}

// Reads up to four bytes, the highest first, as font files store their numbers: 01 2C gives 300.
// The cast to uint8_t stops a char above 7F from being sign-extended over the bytes already read.
// The caller sees to it that the range lies within the string.
uint32_t BigEndian(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int index = 0; index < size; ++index) value = value << 8 | static_cast<uint8_t>(bytes[at + index]);
  return value;
}

// Fills four bytes from the last back to the first, taking the lowest eight bits each time, so it
// undoes BigEndian with size 4.
void PutBigEndian(std::string& bytes, size_t at, uint32_t value) {
  for (int index = 3; index >= 0; --index, value >>= 8) bytes[at + index] = static_cast<char>(value & 0xFF);
}

// Damage that every table check passes: the character's glyph made one of no contours, the glyf
// table's checksum made right again.
void EmptyTheShapeOf(const fs::path& file, char32_t codePoint) {
  // FreeType is used only to find which glyph the character has; the change itself is made in the
  // bytes, by walking the font's tables by hand.
  std::string bytes = ReadFile(file);
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  // FreeType reads from this buffer without copying it, so bytes must stay in place and unchanged
  // until FT_Done_Face. The edits below come after that.
  ASSERT_EQ(FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                               static_cast<FT_Long>(bytes.size()), 0, &face),
            0);
  const FT_UInt glyph = FT_Get_Char_Index(face, codePoint);
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  // Index 0 is the glyph for characters the font lacks. Emptying that one would leave the wanted
  // character's shape as it was.
  ASSERT_NE(glyph, 0u);
  struct Table {
    size_t Record = 0, Offset = 0, Length = 0;
  };
  std::map<std::string, Table> tables;
  // The number of tables is a 16-bit value at offset 4. The records follow the 12-byte header, 16
  // bytes each: tag, checksum at +4, offset at +8, length at +12. The third record (index 2)
  // therefore starts at 12 + 16 * 2 = 44.
  for (size_t index = 0, count = BigEndian(bytes, 4, 2); index < count; ++index) {
    const size_t record = 12 + 16 * index;
    tables[bytes.substr(record, 4)] = {record, BigEndian(bytes, record + 8, 4), BigEndian(bytes, record + 12, 4)};
  }
  ASSERT_TRUE(tables.count("head") && tables.count("loca") && tables.count("glyf"));
  // head's indexToLocFormat: 0 for 16-bit offsets in words, 1 for 32-bit ones in bytes.
  const bool longOffsets = BigEndian(bytes, tables["head"].Offset + 50, 2) == 1;
  // The loca table gives each glyph's place within glyf. Short entries are two bytes wide and hold
  // half the offset, hence the doubling: for glyph 36 the entry is at loca + 72, and a value of
  // 500 there means byte 1000 of glyf.
  const size_t glyphStart =
      tables["glyf"].Offset + (longOffsets ? BigEndian(bytes, tables["loca"].Offset + 4 * glyph, 4)
                                           : 2 * BigEndian(bytes, tables["loca"].Offset + 2 * glyph, 2));
  bytes[glyphStart] = bytes[glyphStart + 1] = 0;  // numberOfContours
  const Table& glyf = tables["glyf"];
  // A table's checksum is the sum of its big-endian 32-bit words, modulo 2^32, which the wrap of
  // uint32_t gives by itself. A last word that is too short is filled up with zeros: a length of
  // 10 makes three words, the third of two bytes and two zeros.
  uint32_t sum = 0;
  for (size_t at = 0; at < glyf.Length; at += 4) {
    std::string word = bytes.substr(glyf.Offset + at, std::min<size_t>(4, glyf.Length - at));
    word.resize(4, '\0');
    sum += BigEndian(word, 0, 4);
  }
  // The sum goes into the checksum field of glyf's own record. Without it the file would be
  // refused for a wrong checksum, and the check for empty characters would not be what the test
  // reaches.
  PutBigEndian(bytes, glyf.Record + 4, sum);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(FaultsTest, AMissingOrDamagedFontIsNamedAndStopsTheProgram) {
  struct Case {
    const char* Damage;
    const char* File;
    std::function<void(const fs::path&)> Apply;
    const char* Expected;
  };
  const Case cases[] = {
      {            "the last of four gone",  "Px_IBM_MDA.ttf",[](const fs::path& file) { fs::remove(file); },"ontbreekt"                                                                                    },
      {            "a folder in its place", "Px_IBM_VGA8.ttf",
       [](const fs::path& file) {
       // The good copy has to go first, since neither a folder, a FIFO nor a link can be made
       // under a name already in use.
       fs::remove(file);
       fs::create_directory(file);
       },                        "is beschadigd (geen gewoon bestand)"                                                                           },
 // Neither blocks nor reads without end.
      {              "a FIFO in its place",  "Px_IBM_MDA.ttf",
       [](const fs::path& file) {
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
       // Taken from the same temporary folder, where CopyFonts has put all four. The target is
       // there too, so the copy must be told to overwrite.
       fs::copy_file(file.parent_path() / "Px_IBM_VGA8.ttf", file, fs::copy_options::overwrite_existing);
       },           "is beschadigd (de tekens zijn niet 8 x 8 punten)"                                                                           },
      {"the EGA's font in the MDA's place",  "Px_IBM_MDA.ttf",
       [](const fs::path& file) {
       fs::copy_file(file.parent_path() / "Px_IBM_EGA8.ttf", file, fs::copy_options::overwrite_existing);
       },          "is beschadigd (de tekens zijn niet 9 x 14 punten)"                                                                           },
      {  "another family of the same cell", "Px_IBM_VGA8.ttf",
       [](const fs::path& file) {
       fs::copy_file(fs::path(host::kFontFolder) / "Px_IBM_CGA-2y.ttf", file, fs::copy_options::overwrite_existing);
       }, "is beschadigd (het is niet het lettertype \"Px IBM VGA8\")"                                                                           },
      {     "cut short at half its length", "Px_IBM_EGA8.ttf",
       [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); },                                              "is beschadigd"},
      {                  "its header torn",  "Px_IBM_CGA.ttf",
       [](const fs::path& file) {
       // Opened for reading and writing together, the file is not truncated: only the first 12
       // bytes, the font's header, are replaced and the length stays the same.
       std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
       stream.write("\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff", 12);
       },                                              "is beschadigd"                                                                           },
      {   "one byte of its glyphs changed", "Px_IBM_VGA8.ttf",
       [](const fs::path& file) {
       std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
       // One byte a third of the way in is overwritten, so neither the file's size nor its header
       // gives the damage away.
       stream.seekp(static_cast<std::streamoff>(fs::file_size(file) / 3));
       stream.write("\x5a", 1);
       },                                              "is beschadigd"                                                                           },
 // Fonts the run would draw only in the probe, after the title screen.
      {     "the letter A without a shape",  "Px_IBM_CGA.ttf",       [](const fs::path& file) { EmptyTheShapeOf(file, U'A'); },
       "is beschadigd (teken 65 is leeg)"                                                                                                        },
      {       "the upper half block empty", "Px_IBM_EGA8.ttf",  [](const fs::path& file) { EmptyTheShapeOf(file, U'\u2580'); },
       "is beschadigd (teken 223 is leeg)"                                                                                                       },
  };
  // Each damage is tried twice: on the loader alone, for the exact message, and then on a whole
  // run, for the exit status and for what it leaves behind.
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Damage);
    const fs::path fonts = testing::TemporaryFolder("fonts");
    CopyFonts(fonts);
    test.Apply(fonts / test.File);

    std::string error;
    EXPECT_FALSE(host::LoadAdapterFonts(error, fonts.string()));
    // The path and the reason are searched for as one string, so the message must name the damaged
    // file itself and not one of the three good ones.
    EXPECT_NE(error.find((fonts / test.File).string() + " " + test.Expected), std::string::npos) << error;
    EXPECT_NE(error.find("fonts-pc"), std::string::npos) << error;

    const fs::path snapshots = testing::TemporaryFolder("snapshots");
    const auto start = std::chrono::steady_clock::now();
    const int status = host::RunApplication({
        { "BEELDORAMA_FRONTEND",         "headless"},
        {     "BEELDORAMA_KEYS",            "x Esc"},
        {    "BEELDORAMA_FONTS",     fonts.string()},
        {"BEELDORAMA_SNAPSHOTS", snapshots.string()}
    });
    EXPECT_EQ(status, 2);
    // Not even a run001 folder is there, so a bad font stops the program before it leaves anything
    // among the snapshots.
    EXPECT_TRUE(fs::is_empty(snapshots));
    // At once, not after reading all there is (a bound far above it, for a slow machine).
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
}

TEST(FaultsTest, AFontIsDrawnOnlyWhenARunFirstShowsIt) {
  std::string error;
  const std::optional<pc::FontSet> fonts = host::LoadAdapterFonts(error);
  ASSERT_TRUE(fonts) << error;
  constexpr pc::FontKind kKinds[] = {pc::FontKind::Cga8x8, pc::FontKind::Ega8x14, pc::FontKind::Vga8x16,
                                     pc::FontKind::Mda9x14};
  // Loading has checked the fonts but drawn none of them. Drawn is asked again after MakePicture,
  // when only the font of the MDA may have changed.
  for (pc::FontKind kind : kKinds) EXPECT_FALSE(fonts->Drawn(kind));
  pc::ManualClock clock;
  pc::EmulatedPc pc(*pc::FindAdapter("mda"), {}, clock, &*fonts);
  pc.WriteCell(0, 0, {'A', 0x07});
  const host::Picture picture = host::MakePicture(pc);
  for (pc::FontKind kind : kKinds) EXPECT_EQ(fonts->Drawn(kind), kind == pc::FontKind::Mda9x14);
  // Counts the pixels in the top left cell, 9 x 14 on the MDA, that differ from the pixel at (20,
  // 0). That one lies in column 20 / 9 = 2, where nothing was written, so it has the background's
  // colour.
  int lit = 0;
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 9; ++x) lit += picture.At(x, y) != picture.At(20, 0);
  EXPECT_GT(lit, 8) << "the letter is drawn from the font";
}

TEST(FaultsTest, AFontFileMayBeALinkToTheFont) {
  const fs::path fonts = testing::TemporaryFolder("fonts");
  CopyFonts(fonts);
  fs::remove(fonts / "Px_IBM_VGA8.ttf");
  // A link is judged by what it leads to: this one ends at an ordinary file and is accepted, where
  // the link to /dev/zero is refused.
  fs::create_symlink(fs::path(host::kFontFolder) / "Px_IBM_VGA8.ttf", fonts / "Px_IBM_VGA8.ttf");
  std::string error;
  EXPECT_TRUE(host::LoadAdapterFonts(error, fonts.string())) << error;
}

// Signals.

// The front-end of a headless run, with a moment picked for a signal: while the program waits
// for key group `at`, or just after that group has been typed.
class SignalAtWait final : public pc::PcHost {
public:
  enum class When { WhileWaiting, AfterTheKeys };
  SignalAtWait(host::HeadlessFrontEnd& inner, int signal, int at, When when)
      : inner_(inner), signal_(signal), at_(at), when_(when) {}

  // Waits are counted from 1. With "x Esc" and at 2, the first wait types x, and the second raises
  // the signal before Esc is typed. std::raise returns only after a handler has run, so the inner
  // front-end is called with the signal already handled. Should the inner call throw, AfterTheKeys
  // raises nothing.
  void KeyboardEmpty(pc::EmulatedPc& pc) override {
    const bool now = ++waits_ == at_;
    if (now && when_ == When::WhileWaiting) std::raise(signal_);
    inner_.KeyboardEmpty(pc);
    if (now && when_ == When::AfterTheKeys) std::raise(signal_);
  }
  void SpeakerChanged(pc::EmulatedPc& pc, const pc::SpeakerEvent& event) override { inner_.SpeakerChanged(pc, event); }

private:
  host::HeadlessFrontEnd& inner_;
  int signal_;
  int at_;
  When when_;
  int waits_ = 0;
};

// A signal's handling for the length of a scope: by default the default, as a process started
// from a shell in the foreground has it.
class ScopedSignal {
public:
  // The handling found here is kept and put back by the destructor, also when a failed assertion
  // leaves the scope early, so one test's choice does not reach the next.
  explicit ScopedSignal(int signal, void (*handler)(int) = SIG_DFL) : signal_(signal) {
    previous_ = std::signal(signal, handler);
  }
  ~ScopedSignal() { std::signal(signal_, previous_); }

private:
  int signal_;
  void (*previous_)(int);
};

struct SignalledRun {
  host::RunResult Result;
  fs::path Folder;
};

// Runs the program in this process, with SignalAtWait between the machine and the headless
// front-end. The front-end holds a bare pointer to the snapshot writer and the machine one to the
// host, so the order of declaration matters: locals go in reverse, and the machine goes first.
SignalledRun RunWithSignal(const char* adapter, const char* keys, int signal, int at, SignalAtWait::When when) {
  ScopedSignal interrupt(SIGINT), terminate(SIGTERM);
  const fs::path folder = testing::TemporaryFolder(std::string(adapter) + "-" + std::to_string(signal));
  std::string error;
  auto snapshots = host::SnapshotWriter::Open(folder.string(), error);
  // An ASSERT cannot be used in a function that returns a value, so a failure is recorded here and
  // the function goes on.
  EXPECT_TRUE(snapshots) << error;
  host::KeyScriptError scriptError;
  host::HeadlessFrontEnd frontEnd(host::ParseKeyScript(keys, scriptError), snapshots.get());
  SignalAtWait host(frontEnd, signal, at, when);
  testing::SteppingClock clock;
  pc::EmulatedPc pc(*pc::FindAdapter(adapter), {}, clock, &testing::TestFonts());
  pc.SetHost(&host);
  frontEnd.Start(pc);
  host::RunResult result = host::RunProgramOn(pc);
  frontEnd.Finish(pc, result);
  return {result, folder / "run001"};
}

// Picks the highest number among the .info files, whatever order the directory lists them in. A
// file that does not exist, such as a text file for a graphics screen, gives an empty string.
std::string LastSnapshot(const fs::path& folder, const char* extension) {
  int last = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".info") last = std::max(last, std::stoi(entry.path().stem().string()));
  char name[16];
  std::snprintf(name, sizeof name, "%03d.%s", last, extension);
  return ReadFile(folder / name);
}

TEST(FaultsTest, SignalsEndTheRunCleanlyAtEveryStage) {
  using When = SignalAtWait::When;
  struct Stage {
    const char* Name;
    const char* Adapter;
    const char* Keys;
    int At;
    When Moment;
    const char* LastScreen;  // in the last snapshot's text, or its info for a graphics screen
  };
  // A blank text screen as a snapshot's text has it: 25 rows of 80 spaces and a newline, 2025
  // bytes. The string must outlive the table of stages, which keeps only its c_str() pointer.
  const std::string cleared = [] {
    std::string blank;
    for (int row = 0; row < 25; ++row) blank += std::string(80, ' ') + "\n";
    return blank;
  }();
  // The number is the wait at which the signal comes, one wait to each key group. In "x F1 Esc
  // Esc" wait 1 gets x and wait 2 gets F1, so wait 3 finds the instructions on screen. In "x 4 4 4
  // Esc" wait 5 types Esc, and the signal follows it.
  const Stage stages[] = {
      {                "title", "vga",        "x Esc", 1, When::WhileWaiting, "Druk op een willekeurige toets"},
      {                "probe", "vga",        "x Esc", 1, When::AfterTheKeys,                   "Omschrijving"},
      {          "main screen", "ega",        "x Esc", 2, When::WhileWaiting,                   "Omschrijving"},
      {         "instructions", "mda", "x F1 Esc Esc", 3, When::WhileWaiting,                    "INSTRUKTIES"},
      {          "colour test", "cga",    "x 0 x Esc", 3, When::WhileWaiting,                 "voorgrondkleur"},
      {        "graphics test", "vga",    "x 9 x Esc", 3, When::WhileWaiting,                 "pixels=640x480"},
 // Three refused digits queue three beeps; the signal comes while the end waits for them.
      {"exit's wait for beeps", "cga",  "x 4 4 4 Esc", 5, When::AfterTheKeys,                  cleared.c_str()},
  };
  // The statuses follow the shell's custom of 128 plus the signal's number: 128 + 2 = 130 for
  // SIGINT and 128 + 15 = 143 for SIGTERM.
  const struct {
    int Number;
    int Status;
    const char* Message;
  } signals[] = {
      { SIGINT, 130,  "beeldorama: gestopt door SIGINT"},
      {SIGTERM, 143, "beeldorama: gestopt door SIGTERM"}
  };
  for (const auto& signal : signals) {
    for (const Stage& stage : stages) {
      SCOPED_TRACE(std::string(stage.Name) + ", " + signal.Message);
      const SignalledRun run = RunWithSignal(stage.Adapter, stage.Keys, signal.Number, stage.At, stage.Moment);
      EXPECT_EQ(run.Result.Status, signal.Status);
      EXPECT_EQ(run.Result.Message, signal.Message);
      // Info and text are joined so that one search serves both kinds of stage: the graphics test
      // is known by its pixels= line, the others by words on the screen.
      const std::string last = LastSnapshot(run.Folder, "info") + LastSnapshot(run.Folder, "txt");
      EXPECT_NE(last.find(stage.LastScreen), std::string::npos) << last;
      // Only the beep that was playing when the signal came is logged.
      EXPECT_LE(CountLines(ReadFile(run.Folder / "speaker.log")), 1);
      ExpectOnlyWholeFiles(run.Folder);
    }
  }
}

TEST(FaultsTest, AnInterruptIgnoredFromTheStartStaysIgnored) {
  // As under nohup, or for a job a script runs in the background.
  ScopedSignal ignored(SIGINT, SIG_IGN);
  testing::SteppingClock clock;
  pc::EmulatedPc pc(*pc::FindAdapter("vga"), {}, clock);
  host::KeyScriptError error;
  host::HeadlessFrontEnd frontEnd(host::ParseKeyScript("x Esc", error), nullptr);
  // The signal is raised at the second wait, before Esc is typed. Being ignored it changes
  // nothing, the script goes on to Esc and the run ends with status 0.
  SignalAtWait host(frontEnd, SIGINT, 2, SignalAtWait::When::WhileWaiting);
  pc.SetHost(&host);
  frontEnd.Start(pc);
  host::RunResult result = host::RunProgramOn(pc);
  frontEnd.Finish(pc, result);
  EXPECT_EQ(result.Status, 0);
}

// The real program with only the given environment, its standard error to a file, and the
// signals at their defaults whatever this process has.
pid_t StartProgram(const std::vector<std::string>& environment, const fs::path& errors) {
  // The array holds pointers into the caller's strings, which must live until posix_spawn returns,
  // and it must end with a null pointer. The child gets these entries and nothing of this
  // process's own environment.
  std::vector<char*> envp;
  for (const std::string& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  // An ignored signal stays ignored in a new program, and this program leaves an ignored interrupt
  // that way. Were the tests run under nohup or in the background, the child would never stop. The
  // set works only together with the POSIX_SPAWN_SETSIGDEF flag.
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  char program[] = BEELDORAMA_EXECUTABLE;
  char* argv[] = {program, nullptr};
  pid_t child = 0;
  // posix_spawn returns its error number instead of setting errno. The -1 tells the caller that
  // there is no child.
  if (posix_spawn(&child, program, &files, &attributes, argv, envp.data()) != 0) child = -1;
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attributes);
  return child;
}

// Looks every 2 milliseconds for at most 20 seconds. It tells that the name exists, nothing about
// the contents.
bool AppearsInTime(const fs::path& file) {
  for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
       std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(std::chrono::milliseconds(2)))
    if (fs::exists(file)) return true;
  return false;
}

// The exit status; -1 for a death by signal.
int WaitForExit(pid_t child) {
  int status = 0;
  // waitpid blocks until the child ends and also clears it from the process table. A child killed
  // by the signal itself gives -1, so a caller that sees 143 knows the program caught SIGTERM and
  // exited by its own code.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Gives "x", thirty times " 4" and " Esc". On the CGA the digit 4 is refused with a beep, so
// thirty beeps are queued by the time Esc is read.
std::string ThirtyRefusedDigits() {
  std::string keys = "x";
  for (int beep = 0; beep < 30; ++beep) keys += " 4";
  return keys + " Esc";
}

// The real program, stopped by another process while its end waits for thirty beeps (1.6 s).
TEST(FaultsTest, ASignalFromOutsideEndsTheProgramWhileItsBeepsPlay) {
  for (const auto& [signal, status] : {
           std::pair{SIGTERM, 143},
           std::pair{ SIGINT, 130}
  }) {
    SCOPED_TRACE(signal);
    const fs::path folder = testing::TemporaryFolder("snapshots-" + std::to_string(signal));
    const fs::path errors = testing::TemporaryFolder("stderr-" + std::to_string(signal)) / "stderr";
    const pid_t child =
        StartProgram({"BEELDORAMA_FRONTEND=headless", "BEELDORAMA_ADAPTER=cga",
                      "BEELDORAMA_KEYS=" + ThirtyRefusedDigits(), "BEELDORAMA_SNAPSHOTS=" + folder.string()},
                     errors);
    // This must stop the test and not merely record a failure: kill with -1 would send the signal
    // to every process this user may signal.
    ASSERT_GT(child, 0);
    // The list is on screen, so every digit has been read and the end is waiting for the beeps.
    EXPECT_TRUE(AppearsInTime(folder / "run001" / "002.info"));
    kill(child, signal);
    EXPECT_EQ(WaitForExit(child), status);
    EXPECT_EQ(ReadFile(errors),
              std::string("beeldorama: gestopt door ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") + "\n");
    // Fewer than thirty lines in the log means that the signal cut the wait short and the beeps
    // were not played out first.
    EXPECT_LT(CountLines(ReadFile(folder / "run001" / "speaker.log")), 30);
    ExpectOnlyWholeFiles(folder / "run001");
  }
}

// A window (SDL's dummy video) waits for events once its key script is used up: there each
// stage of a cycle is held for a signal to come.
TEST(FaultsTest, SignalsEndAWindowRunAtEveryStage) {
  const struct {
    const char* Name;
    std::string Keys;
    const char* Shown;  // the snapshot written when the stage waits
  } stages[] = {
      {                   "title",                    "", "001.info"},
      {                    "list",                   "x", "002.info"},
      {            "instructions",                "x F1", "003.info"},
      {             "colour test",                 "x 0", "003.info"},
      {           "graphics test",                 "x 1", "003.info"},
      {"the end's wait for beeps", ThirtyRefusedDigits(), "002.info"},
  };
  for (const auto& stage : stages) {
    for (const int signal : {SIGTERM, SIGINT}) {
      SCOPED_TRACE(std::string(stage.Name) + ", " + strsignal(signal));
      const fs::path folder = testing::TemporaryFolder("window-" + std::to_string(signal));
      // Standard error goes to a file beside the snapshot folder, not inside it, so it never mixes
      // with the files the run writes.
      const pid_t child = StartProgram(
          {"SDL_VIDEODRIVER=dummy", "BEELDORAMA_SOUND=off", "BEELDORAMA_FRONTEND=window", "BEELDORAMA_ADAPTER=cga",
           "BEELDORAMA_KEYS=" + stage.Keys, "BEELDORAMA_SNAPSHOTS=" + folder.string()},
          folder.parent_path() / (folder.filename().string() + ".stderr"));
      ASSERT_GT(child, 0);
      EXPECT_TRUE(AppearsInTime(folder / "run001" / stage.Shown));
      // Into the wait for events.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      kill(child, signal);
      // The window ends every way out as Ctrl+C does.
      EXPECT_EQ(WaitForExit(child), 130);
      EXPECT_LT(CountLines(ReadFile(folder / "run001" / "speaker.log")), 30);
      ExpectOnlyWholeFiles(folder / "run001");
    }
  }
}

// Sound.

TEST(FaultsTest, WithoutAnAudioDeviceAWindowRunIsTheSameButSilent) {
  // SDL finds no audio driver of that name, as on a computer without sound.
  const fs::path folder = testing::TemporaryFolder("snapshots");
  // env -i keeps the tester's own settings out of the run. timeout ends a run that hangs after 30
  // seconds with status 124, so the test then fails instead of waiting for ever.
  const std::string command =
      "env -i PATH=/usr/bin:/bin SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=beeldorama-none "
      "BEELDORAMA_FRONTEND=window 'BEELDORAMA_KEYS=Space 3 3 Esc' BEELDORAMA_SNAPSHOTS=" +
      folder.string() + " timeout 30 " BEELDORAMA_EXECUTABLE " </dev/null >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code, so it has to be taken apart before the
  // comparison with 0.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Both refusal beeps, each its full tick, while the list was shown.
  EXPECT_EQ(ReadFile(folder / "run001" / "speaker.log"), "2 200 1\n2 200 1\n");
}

// Snapshot folders.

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
    // The whole folder is removed, run001 with it, so the next file the run tries to write has no
    // directory to go in.
    const testing::FolderRun run = testing::RunIntoFolder(folder, test.Keys, test.At, [&] { fs::remove_all(folder); });
    EXPECT_EQ(run.Result.Status, 2);
    EXPECT_NE(run.First.Message.find("BEELDORAMA_SNAPSHOTS: kan " + (folder / "run001" / test.File).string() +
                                     " niet schrijven: de map bestaat niet"),
              std::string::npos)
        << run.First.Message;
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
  // The limit holds for the whole process, so it is kept here and restored before anything else is
  // checked. Only the soft limit is lowered, because an ordinary user cannot raise a hard limit
  // again.
  getrlimit(RLIMIT_FSIZE, &saved);
  // A write beyond the size limit raises SIGXFSZ, which by default kills the process. Ignored, it
  // lets the write fail with an error that the writer can handle.
  ScopedSignal quiet(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 12;
  setrlimit(RLIMIT_FSIZE, &small);
  // This line is "1 200 1" and a newline, 8 of the 12 bytes allowed. The next is just as long and
  // finds room for 4, so half of it could stay behind unless the writer takes it back.
  snapshots->LogTone(1, 5966, 32);
  int status = 0;
  try {
    // The exception is caught here so that the limit is restored before the test goes on. If
    // nothing is thrown, status stays 0 and the check for 2 fails.
    snapshots->LogTone(2, 5966, 32);
  } catch (const pc::MachineStopped& stopped) {
    status = stopped.Status;
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(ReadFile(folder / "run001" / "speaker.log"), "1 200 1\n");
}

// A tmpfs of a few pages, mounted for the test; needs root.
class SmallDisk {
public:
  explicit SmallDisk(fs::path folder) : folder_(std::move(folder)) {
    // Without the right to mount this fails quietly, and the caller has to ask Mounted(). Once
    // mounted, the tmpfs covers whatever the folder held.
    mounted_ = mount("beeldorama-test", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0;
  }
  ~SmallDisk() {
    // MNT_DETACH takes the mount away at once even if a file on it is still open, where a plain
    // unmount would fail as busy.
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  bool Mounted() const { return mounted_; }

private:
  fs::path folder_;
  bool mounted_ = false;
};

TEST(FaultsTest, ASnapshotFolderThatFillsUpStopsTheRunWithOnlyWholeFiles) {
  const fs::path folder = testing::TemporaryFolder("disk");
  SmallDisk disk(folder);
  // errno is still that of the failed mount, since no other call comes between. GTEST_SKIP also
  // returns, so the test never fills the real disk.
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
  const testing::HeadlessRun run{status, folder / "run001"};
  // With no snapshot at all the next check would have nothing to look at and would pass; at least
  // one must have been finished before the disk was full.
  EXPECT_GE(run.SnapshotCount(), 1);
  ExpectOnlyWholeFiles(run.Folder);
}

// Fills what is left of the disk the folder is on.
void FillTheDisk(const fs::path& folder) {
  std::FILE* filler = std::fopen((folder / "filler").c_str(), "wb");
  ASSERT_NE(filler, nullptr);
  const std::string block(4096, 'x');
  // fwrite may only fill a buffer in memory, so each block is flushed at once. That makes the full
  // disk show as a failed call, which ends the loop.
  while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
  }
  std::fclose(filler);
}

TEST(FaultsTest, TheReasonsAUserCanMeetAreSaidInDutch) {
  struct Case {
    const char* Name;
    bool OnItsOwnDisk;  // on a small tmpfs, which needs root
    std::function<void(const fs::path& folder)> Damage;
    std::function<void()> Undo;
    const char* Reason;
  };
  const Case cases[] = {
      {                      "a full disk",  true,FillTheDisk,               [] {},                       "de schijf is vol"},
      {                 "a read-only disk",  true,
       [](const fs::path& folder) {
       // The small disk is mounted on the folder the run's own is made in.
       ASSERT_EQ(mount(nullptr, folder.parent_path().c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
           << std::strerror(errno);
       },               [] {}, "de schijf is beveiligd tegen schrijven"    },
      {"a folder the run may not write in", false,
       [](const fs::path& folder) {
       // The folder can still be listed and entered, but nothing can be made in it. For root,
       // setfsuid changes only the identity used for file access, so the process keeps the right
       // to change back in Undo. For an ordinary user that setfsuid(0) has no effect.
       fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
       // Root may write anywhere; as nobody it may not.
       if (geteuid() == 0) setfsuid(65534);
       }, [] { setfsuid(0); },                           "geen toegang"    },
      {         "no file descriptors left", false,
       [](const fs::path&) {
       // A new descriptor must have a number below the soft limit, so with 1 only number 0 could
       // be given out, and standard input normally holds it. Files already open keep working.
       rlimit none{};
       getrlimit(RLIMIT_NOFILE, &none);
       none.rlim_cur = 1;
       setrlimit(RLIMIT_NOFILE, &none);
       },             [] {
             rlimit back{};
             getrlimit(RLIMIT_NOFILE, &back);
             back.rlim_cur = back.rlim_max;
             setrlimit(RLIMIT_NOFILE, &back);
             },                 "te veel open bestanden"          },
  };
  // Kept before the first case and set again after each one, so the soft limit returns to exactly
  // its old value and not to the hard limit that Undo raises it to.
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.Name);
    const fs::path folder = testing::TemporaryFolder("reasons");
    // The mount is tried for every case, but only those marked as needing their own disk are
    // skipped without it; the others then run in the plain folder.
    SmallDisk disk(folder);
    if (test.OnItsOwnDisk && !disk.Mounted()) {
      std::printf("skipped: %s needs root to mount a small tmpfs\n", test.Name);
      continue;
    }
    // The damage is done to the run's own folder, where it writes.
    const fs::path own = folder / "run001";
    const testing::FolderRun run = testing::RunIntoFolder(folder, "x 0 x Esc", 2, [&] { test.Damage(own); });
    // Undo comes before the permissions are restored, because changing them needs root's own
    // identity back. The error code is there for the read-only disk, where the change fails and
    // would otherwise throw.
    test.Undo();
    setrlimit(RLIMIT_NOFILE, &files);
    std::error_code readOnly;
    fs::permissions(own, fs::perms::owner_all, readOnly);
    EXPECT_EQ(run.Result.Status, 2);
    EXPECT_NE(run.First.Message.find("BEELDORAMA_SNAPSHOTS: kan " + (own / "002.txt").string() +
                                     " niet schrijven: " + test.Reason),
              std::string::npos)
        << run.First.Message;
    // The reason must fit in a message of one line, without a newline anywhere in it.
    EXPECT_EQ(run.First.Message.find('\n'), std::string::npos) << run.First.Message;
  }
}

}  // namespace
}  // namespace beeldorama
