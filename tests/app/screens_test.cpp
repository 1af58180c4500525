// The title, main, instructions and colour-test screens, cell for cell, from headless runs.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

using Rows = std::vector<std::string>;

// Line ends are dropped, and a last line without one still counts as a row. An empty text gives no
// rows, which ExpectRows then reports as a wrong size.
Rows Lines(const std::string& text) {
  Rows rows;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) rows.push_back(line);
  return rows;
}

// A row of the screen from pieces placed at 1-based columns, blank elsewhere (UTF-8 aware:
// every piece is code page 437 text already turned into UTF-8, one code point a cell).
class RowBuilder {
public:
  // One string for each cell rather than one for the row, because a character such as ▓ takes
  // three bytes in UTF-8 but a single place on the screen.
  RowBuilder() : cells_(80, " ") {}
  // Later pieces overwrite earlier ones where they overlap. The piece must end by column 80, since
  // the cell index is not checked.
  RowBuilder& At(int column, const std::string& utf8) {
    size_t at = 0;
    for (int cell = column - 1; at < utf8.size(); ++cell) {
      size_t length = 1;
      // The first byte of a UTF-8 character tells how many bytes it has. For ▓ (E2 96 93) it lies
      // between E0 and F0, so three bytes go into one cell: at moves on by three, cell by one.
      const unsigned char lead = static_cast<unsigned char>(utf8[at]);
      if (lead >= 0xF0)
        length = 4;
      else if (lead >= 0xE0)
        length = 3;
      else if (lead >= 0xC0)
        length = 2;
      cells_[static_cast<size_t>(cell)] = utf8.substr(at, length);
      at += length;
    }
    return *this;
  }
  std::string Text() const {
    std::string row;
    for (const std::string& cell : cells_) row += cell;
    return row;
  }

private:
  std::vector<std::string> cells_;
};

// Attribute rows written with one letter a cell; each letter stands for an attribute.
Rows Attributes(const Rows& letters, const std::map<char, std::string>& legend) {
  Rows rows;
  for (const std::string& line : letters) {
    std::string row;
    for (char letter : line) row += legend.at(letter);
    rows.push_back(row);
  }
  return rows;
}

// Needed for the characters outside ASCII: std::string(count, character) repeats a single byte and
// cannot hold them.
std::string Repeat(const std::string& piece, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += piece;
  return out;
}

// The size is asserted first because the loop indexes both by the expected rows. A failed ASSERT
// leaves this helper alone; the test that called it goes on.
void ExpectRows(const Rows& actual, const Rows& expected, const char* what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (size_t row = 0; row < expected.size(); ++row)
    EXPECT_EQ(actual[row], expected[row]) << what << " row " << row + 1;
}

// 39 pairs and one more block make 79 cells, so column 80 stays blank. The other band has 78 cells
// and starts with a blank, which shifts its blocks by one column.
const std::string kBandA = Repeat("▓ ", 39) + "▓";
const std::string kBandB = Repeat(" ▓", 39);

TEST(ScreensTest, TitleScreen) {
  const auto run = testing::RunHeadless("vga", "x");
  // The script holds no Esc after the title, so the run ends with 3, the status of a script used
  // up.
  EXPECT_EQ(run.Status, 3);
  Rows text(25, RowBuilder().Text());
  for (int row : {2, 4, 21, 23}) text[row - 1] = RowBuilder().At(1, kBandA).Text();
  for (int row : {3, 22}) text[row - 1] = RowBuilder().At(1, kBandB).Text();
  const std::string inside(49, ' ');
  // Each line is 51 cells wide, two for the border and 49 inside: the name's row has 20 + 10 + 19.
  const std::string lines[] = {
      "╔" + Repeat("═", 49) + "╗",
      "║" + inside + "║",
      "║" + std::string(20, ' ') + "BEELDORAMA" + std::string(19, ' ') + "║",
      "║" + inside + "║",
      "║" + std::string(21, ' ') + "(c) 2026" + std::string(20, ' ') + "║",
      "║" + std::string(18, ' ') + "Beeldlab Delft" + std::string(17, ' ') + "║",
      "║" + inside + "║",
      "║" + std::string(10, ' ') + "Druk op een willekeurige toets" + std::string(9, ' ') + "║",
      "║" + inside + "║",
      "╚" + Repeat("═", 49) + "╝",
  };
  // Index 7 is screen row 8, so the box covers rows 8 to 17 and columns 15 to 65.
  for (int i = 0; i < 10; ++i) text[static_cast<size_t>(7 + i)] = RowBuilder().At(15, lines[i]).Text();
  ExpectRows(Lines(run.Read("001.txt")), text, "text");

  Rows letters(25, std::string(80, 'g'));
  // Offset 14 is column 15. Byte offsets serve as columns here because the letters are ASCII; in
  // the text rows, with their box characters, they would not.
  for (int row = 8; row <= 17; ++row) letters[static_cast<size_t>(row - 1)].replace(14, 51, std::string(51, 'b'));
  ExpectRows(Lines(run.Read("001.attr")),
             Attributes(letters,
                        {
                            {'g', "0A"},
                            {'b', "1F"}
  }),
             "attributes");
  EXPECT_NE(run.Read("001.info").find("cursor=hidden"), std::string::npos);
}

// The main screen of a VGA: every mode but 3 and 10 works.
TEST(ScreensTest, MainScreen) {
  const auto run = testing::RunHeadless("vga", "x");
  Rows text(25, RowBuilder().Text());
  text[0] = RowBuilder().At(2, "Beeldorama").At(56, "(c) 2026 Beeldlab Delft").Text();
  text[5] = RowBuilder().At(9, "Nr").At(12, "Omschrijving").At(69, "J/N").Text();
  const char* descriptions[] = {
      "Tekst mode",
      "CGA grafisch kleur resolutie 320 x 200 punten",
      "CGA grafisch kleur resolutie 640 x 200 punten",
      "Hercules grafisch z/w resolutie 720 x 348 punten",
      "EGA grafisch kleur resolutie 320 x 200 punten",
      "EGA grafisch kleur resolutie 640 x 200 punten",
      "EGA grafisch kleur resolutie 640 x 350 punten",
      "EGA grafisch z/w resolutie 640 x 350 punten",
      "VGA/MCGA grafisch z/w resolutie 640 x 480 punten",
      "VGA grafisch kleur resolutie 640 x 480 punten",
  };
  // Indexed by the number on the list, like the descriptions: 3 and 7 are the two refused.
  const bool works[] = {true, true, true, false, true, true, true, false, true, true};
  Rows letters(25, std::string(80, '.'));
  // The bars at the top and bottom are 79 cells wide; the last column keeps the normal attribute.
  letters[0] = std::string(79, 'g') + ".";
  letters[22] = std::string(79, 'g') + ".";
  // The headings' bars leave gaps at columns 11 and 68, and end at column 71: 8 + 3 + 56 + 4 + 9 =
  // 80 cells.
  letters[5] = std::string(8, '.') + "gg." + std::string(56, 'g') + ".ggg" + std::string(9, '.');
  for (int k = 0; k < 10; ++k) {
    // The blank before JA makes both verdicts three cells wide, filling columns 69 to 71.
    text[static_cast<size_t>(7 + k)] =
        RowBuilder().At(9, std::to_string(k) + ".").At(12, descriptions[k]).At(69, works[k] ? " JA" : "nee").Text();
    std::string& row = letters[static_cast<size_t>(7 + k)];
    row.replace(8, 2, "WW");
    // A refused mode keeps the normal attribute on its verdict; its number is bright all the same.
    if (works[k]) row.replace(68, 3, "WWW");
  }
  text[22] = RowBuilder().At(2, "[F1] Instrukties      [0]-[9] Test scherm      [Esc] Einde programma").Text();
  ExpectRows(Lines(run.Read("002.txt")), text, "text");
  ExpectRows(Lines(run.Read("002.attr")),
             Attributes(letters,
                        {
                            {'.', "07"},
                            {'g', "70"},
                            {'W', "0F"}
  }),
             "attributes");
  EXPECT_NE(run.Read("002.info").find("cursor=hidden"), std::string::npos);
}

TEST(ScreensTest, MainScreenVerdictsOnAMonoDisplay) {
  const auto run = testing::RunHeadless("ega-mono", "x");
  const Rows text = Lines(run.Read("002.txt"));
  for (int k = 0; k < 10; ++k) {
    // Offset 68 is column 69, where the verdict starts. Cutting by bytes works because everything
    // before it in these rows is ASCII.
    const std::string verdict = text[static_cast<size_t>(7 + k)].substr(68, 3);
    EXPECT_EQ(verdict, k == 0 || k == 7 ? " JA" : "nee") << "list number " << k;
  }
  EXPECT_NE(run.Read("002.info").find("pc_mode=07"), std::string::npos);
}

TEST(ScreensTest, InstructionsScreen) {
  const auto run = testing::RunHeadless("vga", "x F1");
  Rows text(25, RowBuilder().Text());
  text[0] = RowBuilder().At(2, "Beeldorama").At(56, "(c) 2026 Beeldlab Delft").Text();
  text[22] = RowBuilder().At(2, "[Esc] Terug naar programma").Text();
  // Screen rows counted from 1, each with its text; the loop below places them all at column 3.
  const std::pair<int, const char*> lines[] = {
      { 4,                                                       "INSTRUKTIES.........."},
      { 7,      "Met dit programma kunt U testen in welke video-modes Uw systeem werkt."},
      { 9,     "Het programma probeert een aantal instellingen uit, en geeft vervolgens"},
      {10,        "op het scherm een lijst met video-modes, gevolgd door `JA' of `nee'."},
      {11,            "Alle video-modes, die met `JA' zijn aangeduid, kunt U gebruiken."},
      {13,    "U kunt een testscherm in de diverse bruikbare video-modes oproepen, door"},
      {14,                                       "het bijbehorende cijfer in te tikken."},
      {15,      "Nadat het testscherm getoond is, kan door een willekeurige toets in te"},
      {16,                            "drukken worden teruggegaan naar het hoofdscherm."},
      {18, "U kunt dit programma verlaten door in het hoofdscherm op ESCAPE te drukken."},
  };
  Rows letters(25, std::string(80, '.'));
  letters[0] = std::string(79, 'g') + ".";
  letters[22] = std::string(79, 'g') + ".";
  for (const auto& [row, line] : lines) {
    text[static_cast<size_t>(row - 1)] = RowBuilder().At(3, line).Text();
    // The bright stretch is exactly as long as the text, blanks between words included. size()
    // counts cells here because these lines are ASCII.
    letters[static_cast<size_t>(row - 1)].replace(2, std::string(line).size(),
                                                  std::string(std::string(line).size(), 'W'));
  }
  ExpectRows(Lines(run.Read("003.txt")), text, "text");
  ExpectRows(Lines(run.Read("003.attr")),
             Attributes(letters,
                        {
                            {'.', "07"},
                            {'g', "70"},
                            {'W', "0F"}
  }),
             "attributes");
}

TEST(ScreensTest, TextColourTest) {
  const auto run = testing::RunHeadless("vga", "x 0");
  Rows text(25, RowBuilder().Text());
  text[1] = RowBuilder().At(1, "Tekst mode").Text();
  // The rule runs through column 80, unlike the 79-cell bars of the other screens.
  text[3] = Repeat("─", 80);
  Rows letters(25, std::string(80, '.'));
  // Starts with the normal attribute; the loop adds two letters for each colour, a to p for the
  // left half and A to P for the right, so the halves never share an entry.
  std::map<char, std::string> legend{
      {'.', "07"}
  };
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int k = 0; k < 16; ++k) {
    char number[12];
    // Two places, so that 5 and 15 give labels of the same width and the attribute stretches below
    // fit every row.
    std::snprintf(number, sizeof number, "%2d", k);
    text[static_cast<size_t>(5 + k)] = RowBuilder()
                                           .At(1, std::string("Tekst mode voorgrondkleur ") + number + " ")
                                           .At(40, std::string("Tekst mode achtergrondkleur ") + number + " ")
                                           .Text();
    // Foreground k on black; white on background k, whose intensity bit is dropped.
    const char left = static_cast<char>('a' + k);
    const char right = static_cast<char>('A' + k);
    legend[left] = std::string("0") + kHex[k];
    // The first digit is the background, the second the foreground. For k = 9 the left half is 09
    // and the right 1F, since 9 & 7 is 1: the right halves of rows 1 and 9 have the same
    // attribute.
    legend[right] = std::string(1, kHex[k & 7]) + "F";
    // The coloured stretches include the blank after each number: 29 cells from column 1 and 31
    // from column 40. With the two gaps of 10 that makes 80.
    letters[static_cast<size_t>(5 + k)] =
        std::string(29, left) + std::string(10, '.') + std::string(31, right) + std::string(10, '.');
  }
  ExpectRows(Lines(run.Read("003.txt")), text, "text");
  ExpectRows(Lines(run.Read("003.attr")), Attributes(letters, legend), "attributes");
  EXPECT_NE(run.Read("003.info").find("cursor=hidden"), std::string::npos);
}

}  // namespace
}  // namespace beeldorama
