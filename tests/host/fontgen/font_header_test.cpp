// The one-font header BEELD.COM draws the Hercules page from: a byte a row, the ninth column added
// back by the MDA's rule, and no header for a font that breaks the rule.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/fontgen/FontSource.h"
#include "host/screen/FontLoader.h"

namespace beeldorama {
namespace {

std::vector<unsigned> HeaderRows(const std::string& header) {
  std::vector<unsigned> rows;
  for (size_t at = header.find("0x", header.find("= {")); at != std::string::npos; at = header.find("0x", at + 2))
    rows.push_back(static_cast<unsigned>(std::stoul(header.substr(at + 2), nullptr, 16)));
  return rows;
}

// As dos/machine/VideoMemory.cpp draws a row: the eighth column again for C0h-DFh, else blank.
unsigned NineColumns(unsigned character, unsigned row) {
  return row << 1 | (character >= 0xC0 && character <= 0xDF ? row & 1 : 0);
}

pc::Font Mda() {
  std::string error;
  const std::optional<pc::FontSet> fonts = host::LoadAdapterFonts(error);
  EXPECT_TRUE(fonts) << error;
  return fonts ? fonts->Get(pc::FontKind::Mda9x14) : pc::Font{};
}

TEST(FontHeaderTest, TheMdaFontComesBackWholeFromEightColumnsAndTheMdaRule) {
  const pc::Font font = Mda();
  ASSERT_EQ(font.Width, 9);
  const std::optional<std::string> header = fontgen::FontHeader(font, "kFont", ".text.font");
  ASSERT_TRUE(header);
  EXPECT_NE(header->find("inline const uint8_t kFont[256 * 14] __attribute__((section(\".text.font\")))"),
            std::string::npos);
  const std::vector<unsigned> rows = HeaderRows(*header);
  ASSERT_EQ(rows.size(), font.Rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_LE(rows[i], 0xFFu) << i;
    ASSERT_EQ(NineColumns(static_cast<unsigned>(i / font.Height), rows[i]), font.Rows[i]) << "row " << i;
  }
}

TEST(FontHeaderTest, ANinthColumnThatIsNotTheMdasGetsNoHeader) {
  struct Case {
    const char* What;
    uint8_t Character;
    uint16_t Row;
  };
  // Rows of line 6: a dot in the ninth column only, and a line character whose ninth column is
  // blank beside a set eighth.
  const Case cases[] = {
      {"a letter with a ninth dot", 'A', 0x001},
      {"a line character cut short", 0xC4, 0x1FE},
      {"a character below C0h carried on", 0xBF, 0x003},
  };
  for (const Case& c : cases) {
    pc::Font font = Mda();
    font.Rows[c.Character * font.Height + 6] = c.Row;
    EXPECT_FALSE(fontgen::FontHeader(font, "kFont", "")) << c.What;
  }
}

}  // namespace
}  // namespace beeldorama
