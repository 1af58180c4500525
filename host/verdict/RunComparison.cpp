/*
 * Compares a recorded run with a reference run and words the result in Dutch. CompareRuns lines up
 * the two lists of screens and passes each pair to Judge, which leaves text to CompareText and
 * graphics to ComparePictures. These fill a ScreenJudgement with an outcome, a line, the places
 * that differ, and a tally of differing bits by plane and data bit with their address range, so
 * that a single bad bit stands out. The judgements point into both runs, which must therefore
 * outlive them.
 */
#include "host/verdict/RunComparison.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

namespace beeldorama::host {
namespace {

// Where a screen may have been skipped on one side: a few screens either way.
constexpr int kLookAhead = 6;
// A glyph of another font differs in a few of its dots, never in most of them.
constexpr int kMostGlyphShare = 3;  // one in three of the cell's dots at most

std::u32string Decoded(const std::string& utf8) {
  std::u32string text;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte alone gives the length of the sequence.
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask keeps the lead byte's payload. For E2 94 80 the length is 3, the mask 0x0F and the
    // start value 2; the next two bytes make it 0x94 and then 0x2500, a horizontal line.
    char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
    // The bound on i + k stops a sequence cut off at the end of the text from being read past it.
    for (int k = 1; k < length && i + k < utf8.size(); ++k) point = point << 6 | (utf8[i + k] & 0x3F);
    text += point;
    i += static_cast<size_t>(length);
  }
  return text;
}

std::string InfoValue(const RecordedScreen& screen, const char* name) {
  // The equals sign is part of the prefix, so a name that merely begins like another does not
  // match. A missing field gives an empty value.
  const std::string prefix = std::string(name) + "=";
  for (const std::string& line : screen.Info)
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  return "";
}

bool SameKind(const RecordedScreen& a, const RecordedScreen& b) {
  // A field that both screens lack compares as equal. One that a single side has, such as pixels,
  // makes them different kinds.
  for (const char* name : {"pc_mode", "columns", "rows", "pixels", "hercules"})
    if (InfoValue(a, name) != InfoValue(b, name)) return false;
  return true;
}

bool SameScreen(const RecordedScreen& a, const RecordedScreen& b) {
  // Stricter than SameKind: Info covers each recorded fact but the ticks. The palette of a picture
  // is not compared here, just its indices.
  if (a.Info != b.Info || a.Text != b.Text || a.Attributes != b.Attributes) return false;
  if (!a.Graphics) return true;
  return a.Picture && b.Picture && a.Picture->Indices == b.Picture->Indices;
}

std::string Hex(uint32_t value, int digits) {
  char text[16];
  // Pads with zeros: 0x2A in four digits becomes 002A.
  std::snprintf(text, sizeof text, "%0*X", digits, value);
  return text;
}

// A list row of the main screen: "   N. <description> ... JA" or "nee".
struct ListRow {
  // Stays false until both a number and a verdict are found, so callers test it before using the
  // other fields.
  bool Is = false;
  bool Works = false;
  std::string Description;
};

ListRow ReadListRow(const std::string& row) {
  ListRow list;
  const size_t dot = row.find(". ");
  // A digit must stand right before the dot, which keeps out ordinary sentences that have a full
  // stop and a space.
  if (dot == std::string::npos || dot == 0 || !std::isdigit(static_cast<unsigned char>(row[dot - 1]))) return list;
  // Searched from the right, as the verdict stands at the end and the description may hold the
  // same letters.
  const size_t yes = row.rfind("  JA"), no = row.rfind(" nee");
  if (yes == std::string::npos && no == std::string::npos) return list;
  list.Is = true;
  list.Works = yes != std::string::npos && (no == std::string::npos || yes > no);
  // npos is the largest size_t, so the smaller of the two is the verdict that was found when the
  // other is absent.
  const size_t end = std::min(yes, no);
  std::string description = row.substr(dot + 2, end - dot - 2);
  while (!description.empty() && description.back() == ' ') description.pop_back();
  list.Description = description;
  return list;
}

void Widen(ScreenJudgement& judgement, int x, int y) {
  // A maximum below the minimum marks the box as still empty, and the first point then sets all
  // four sides. The bounds include the points themselves.
  if (judgement.MaxX < judgement.MinX) {
    judgement.MinX = judgement.MaxX = x;
    judgement.MinY = judgement.MaxY = y;
    return;
  }
  judgement.MinX = std::min(judgement.MinX, x);
  judgement.MaxX = std::max(judgement.MaxX, x);
  judgement.MinY = std::min(judgement.MinY, y);
  judgement.MaxY = std::max(judgement.MaxY, y);
}

std::string FaultLines(const std::vector<BitFault>& faults, const char* segment, int total) {
  std::string text;
  // Names the first three faults, so the list must come sorted with the largest first.
  for (size_t i = 0; i < faults.size() && i < 3; ++i) {
    const BitFault& fault = faults[i];
    text += i == 0 ? "; " : ", ";
    text += "vlak " + std::to_string(fault.Plane) + " databit " + std::to_string(fault.DataBit);
    // A negative StuckAt means that the bit was wrong in both directions, and nothing is said
    // about its value.
    if (fault.StuckAt >= 0) text += " steeds " + std::to_string(fault.StuckAt);
    text += std::string(" (") + segment + ":" + Hex(fault.FirstAddress, 4) + "-" + Hex(fault.LastAddress, 4) + ")";
  }
  // Nine tenths of the wrong pixels in one bit is enough to name a single cause: 90 of 100 passes,
  // 89 does not.
  if (!faults.empty() && faults[0].Pixels * 10 >= total * 9)
    text += ": één bit van één vlak, zoals een kapotte geheugenchip";
  return text;
}

// The text screens cell by cell: characters, attributes, cursor.
void CompareText(const RecordedScreen& real, const RecordedScreen& reference, ScreenJudgement& judgement) {
  // The longer of the two sets the count; a row that one side lacks is compared as an empty one.
  const size_t rows = std::max(real.Text.size(), reference.Text.size());
  int columns = 0;
  std::set<std::string> refused, accepted;
  // Stays true while each differing row is the same list entry with the opposite verdict.
  bool onlyVerdicts = true;
  struct Tally {
    int Cells = 0;
    uint32_t First = 0xFFFFFFFF, Last = 0;
  };
  std::map<std::pair<int, int>, Tally> bits;  // plane (0 characters, 1 attributes), bit
  const bool mono = real.PcMode == 7;
  // A missing column count reads as 0, which is raised to 1 so that the cell numbers below still
  // advance by row.
  const int screenColumns = std::max(1, std::atoi(InfoValue(real, "columns").c_str()));
  int different = 0;
  for (size_t row = 0; row < rows; ++row) {
    // Decoded to one element a character, so that an index is a screen column and not a byte.
    const std::u32string a = row < real.Text.size() ? Decoded(real.Text[row]) : std::u32string();
    const std::u32string b = row < reference.Text.size() ? Decoded(reference.Text[row]) : std::u32string();
    const std::string aa = row < real.Attributes.size() ? real.Attributes[row] : "";
    const std::string ba = row < reference.Attributes.size() ? reference.Attributes[row] : "";
    columns = std::max<int>(columns, static_cast<int>(std::max(a.size(), b.size())));
    bool rowDiffers = false;
    for (size_t column = 0; column < std::max(a.size(), b.size()); ++column) {
      // Beyond the end of a row the character is 0, so a longer row differs from a shorter one
      // there.
      const char32_t ac = column < a.size() ? a[column] : 0, bc = column < b.size() ? b[column] : 0;
      const std::string at = aa.size() >= 2 * column + 2 ? aa.substr(2 * column, 2) : "",
                        bt = ba.size() >= 2 * column + 2 ? ba.substr(2 * column, 2) : "";
      if (ac == bc && at == bt) continue;
      rowDiffers = true;
      ++different;
      judgement.Cells.push_back(static_cast<int>(row) * screenColumns + static_cast<int>(column));
      // Text memory holds a character byte and then an attribute byte for each cell. In 80
      // columns, row 2, column 5 is cell 165: its character is at 0x014A and its attribute at
      // 0x014B.
      const uint32_t cell = static_cast<uint32_t>(row * screenColumns + column) * 2;
      const auto tally = [&](int plane, uint32_t difference, uint32_t address) {
        for (int bit = 0; bit < 8; ++bit)
          if (difference >> bit & 1) {
            Tally& t = bits[{plane, bit}];
            ++t.Cells;
            t.First = std::min(t.First, address);
            t.Last = std::max(t.Last, address);
          }
      };
      // The bits that differ are those set in the exclusive or: 0x41 against 0x43 gives 0x02, data
      // bit 1. A pair with a code point from 0x100 adds no bits, though the cell still counts as
      // different.
      if (ac != bc && ac < 0x100 && bc < 0x100) tally(0, ac ^ bc, cell);
      if (at != bt && at.size() == 2 && bt.size() == 2)
        tally(1, static_cast<uint32_t>(std::stoi(at, nullptr, 16) ^ std::stoi(bt, nullptr, 16)), cell + 1);
    }
    if (!rowDiffers) continue;
    const ListRow mine = ReadListRow(row < real.Text.size() ? real.Text[row] : "");
    const ListRow theirs = ReadListRow(row < reference.Text.size() ? reference.Text[row] : "");
    // A row whose description also differs, or whose verdict is the same while its attributes are
    // not, rules out the milder outcome below. The sets name each mode once, in sorted order.
    if (mine.Is && theirs.Is && mine.Description == theirs.Description && mine.Works != theirs.Works)
      (mine.Works ? accepted : refused).insert(mine.Description);
    else
      onlyVerdicts = false;
  }
  const std::string cursor = InfoValue(real, "cursor"), referenceCursor = InfoValue(reference, "cursor");
  if (different == 0 && cursor == referenceCursor) {
    judgement.Outcome = ScreenOutcome::Equal;
    judgement.Line = "gelijk";
    return;
  }
  // Differences confined to verdicts say that the card's BIOS answers otherwise, not that the
  // screen was drawn wrongly. A cursor that differs as well makes the screen wrong after all.
  if (different > 0 && onlyVerdicts && cursor == referenceCursor) {
    judgement.Outcome = ScreenOutcome::ModeRefused;
    std::string line;
    for (const std::string& mode : refused)
      line += (line.empty() ? "" : "; ") + ("de BIOS van de kaart weigert " + mode);
    for (const std::string& mode : accepted)
      line += (line.empty() ? "" : "; ") + ("de BIOS van de kaart neemt " + mode + " aan");
    judgement.Line = line + " (anders dan de nagebootste pc)";
    return;
  }
  judgement.Outcome = ScreenOutcome::Wrong;
  std::string line;
  if (different > 0) {
    // The share is taken of the largest grid seen on either side, at least one cell, so the
    // division never has a zero below it.
    const int cells = std::max(1, static_cast<int>(rows) * std::max(columns, 1));
    line = std::to_string(different) + (different == 1 ? " tekencel" : " tekencellen") + " anders (" +
           DutchPercent(static_cast<double>(different) / cells) + " van het scherm)";
    // A map keeps the order of its keys, so the tallies are copied to be sorted by their number of
    // cells.
    std::vector<std::pair<std::pair<int, int>, Tally>> sorted(bits.begin(), bits.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.second.Cells > b.second.Cells; });
    const char* segment = mono ? "B000" : "B800";
    // Only the three largest are kept, in Faults as well as in the line; ComparePictures keeps its
    // full list.
    for (size_t i = 0; i < sorted.size() && i < 3; ++i) {
      const auto& [key, t] = sorted[i];
      BitFault fault;
      fault.Plane = key.first;
      fault.DataBit = key.second;
      // For text this counts cells, not pixels.
      fault.Pixels = t.Cells;
      fault.FirstAddress = t.First;
      fault.LastAddress = t.Last;
      judgement.Faults.push_back(fault);
      line += std::string(i == 0 ? "; " : ", ") + (key.first == 0 ? "tekens" : "attributen") + " databit " +
              std::to_string(key.second) + " in " + std::to_string(t.Cells) + " cellen (" + segment + ":" +
              Hex(t.First, 4) + "-" + Hex(t.Last, 4) + ")";
    }
  }
  if (cursor != referenceCursor)
    line += std::string(line.empty() ? "" : "; ") + "de cursor: " + cursor + " in plaats van " + referenceCursor;
  judgement.Line = line;
}

// Where a pixel's bits lie in the card's memory, by mode.
struct PixelPlace {
  uint32_t Address;
  int BitOf[4];  // the data bit of each of the value's bits
  int PlaneOf[4];
};

PixelPlace PlaceOf(int pcMode, bool hercules, int width, int x, int y) {
  PixelPlace place{};
  // The start is one bit per pixel in each plane, the leftmost pixel in bit 7 and bit k of the
  // value in plane k. The branches below change what differs.
  for (int k = 0; k < 4; ++k) {
    place.BitOf[k] = 7 - x % 8;
    place.PlaneOf[k] = k;
  }
  if (hercules) {
    // Four banks of 0x2000 bytes take the rows in turn, 90 bytes a row. For x 10, y 5 that is
    // 0x2000 + 90 + 1 = 0x205B.
    place.Address = static_cast<uint32_t>((y & 3) * 0x2000 + (y >> 2) * 90 + x / 8);
  } else if (pcMode == 4 || pcMode == 5) {
    // Even rows lie in the first bank and odd rows in the second, four pixels to a byte. For x 5,
    // y 3 that is 0x2000 + 80 + 1 = 0x2051.
    place.Address = static_cast<uint32_t>((y & 1) * 0x2000 + (y >> 1) * 80 + x / 4);
    for (int k = 0; k < 4; ++k) {
      // The first pixel of a byte has bits 7 and 6, the next one 5 and 4. For x 5 the value's low
      // bit is data bit 4 and its high bit 5.
      place.BitOf[k] = 6 - 2 * (x % 4) + (k & 1);
      place.PlaneOf[k] = 0;
    }
  } else if (pcMode == 6) {
    place.Address = static_cast<uint32_t>((y & 1) * 0x2000 + (y >> 1) * 80 + x / 8);
  } else {
    // Rows follow each other without banks. For a width of 640, x 17, y 2 gives 160 + 2 = 162.
    place.Address = static_cast<uint32_t>(y * (width / 8) + x / 8);
  }
  return place;
}

const char* SegmentOf(int pcMode, bool hercules) {
  if (hercules) return "B000";
  return pcMode >= 4 && pcMode <= 6 ? "B800" : "A000";
}

// Heights other than 200 and 480 take 14, so a picture of 350 lines has 25 rows of cells.
int CellHeight(int height) { return height == 200 ? 8 : height == 480 ? 16 : 14; }

// A cell in which both pictures hold text of two colours, differing in few of its dots: the same
// character drawn by another font.
bool PlausibleGlyph(const PalettePng& real, const PalettePng& reference, int cellX, int cellY, int width, int height,
                    int differing) {
  std::set<uint8_t> mine, theirs;
  // Cells at the right and bottom edges may be cut off. Testing against one picture is enough,
  // because the caller has made sure that both are the same size.
  for (int y = cellY; y < cellY + height && y < real.Height; ++y)
    for (int x = cellX; x < cellX + width && x < real.Width; ++x) {
      mine.insert(real.At(x, y));
      theirs.insert(reference.At(x, y));
    }
  // Both sides must use the same two colours. A cell of 8 by 14 has 112 dots: 37 differing ones
  // pass (111), 38 do not (114).
  return mine.size() == 2 && mine == theirs && differing * kMostGlyphShare <= width * height;
}

void ComparePictures(const RecordedScreen& real, const RecordedScreen& reference, ScreenJudgement& judgement) {
  // Both pictures must be present; Judge checks this before the call.
  const PalettePng& a = *real.Picture;
  const PalettePng& b = *reference.Picture;
  if (a.Width != b.Width || a.Height != b.Height) {
    judgement.Outcome = ScreenOutcome::Wrong;
    judgement.Line = "ander beeldformaat: " + std::to_string(a.Width) + " x " + std::to_string(a.Height) +
                     " in plaats van " + std::to_string(b.Width) + " x " + std::to_string(b.Height);
    return;
  }
  const int width = a.Width, height = a.Height;
  // One byte a pixel: 0 for equal, 1 for a difference put down to the font, 2 for a wrong one.
  judgement.Marks.assign(static_cast<size_t>(width) * height, 0);
  const int cellWidth = 8, cellHeight = CellHeight(height);
  // Rounded up, so that a partial cell at the right edge gets a number of its own instead of
  // sharing one with the next row.
  const int cellColumns = (width + cellWidth - 1) / cellWidth;
  // Counted in a pass of its own, because a cell's total must be known before any of its pixels
  // can be judged.
  std::map<int, int> cells;  // cell -> differing pixels
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (a.At(x, y) != b.At(x, y)) ++cells[(y / cellHeight) * cellColumns + x / cellWidth];
  const bool hercules = InfoValue(real, "hercules") == "graphics";
  int wrong = 0, harmless = 0;
  struct Tally {
    int Pixels = 0;
    int Ones = 0;
    uint32_t First = 0xFFFFFFFF, Last = 0;
  };
  std::map<std::pair<int, int>, Tally> bits;
  for (const auto& [cell, count] : cells) {
    // Turns the cell number back into pixels. At 80 cells a row, cell 165 is column 5, row 2, so
    // it begins at x 40 and, with 14 lines a cell, y 28.
    const int cellX = cell % cellColumns * cellWidth, cellY = cell / cellColumns * cellHeight;
    const bool glyph = PlausibleGlyph(a, b, cellX, cellY, cellWidth, cellHeight, count);
    for (int y = cellY; y < cellY + cellHeight && y < height; ++y)
      for (int x = cellX; x < cellX + cellWidth && x < width; ++x) {
        const uint8_t mine = a.At(x, y), theirs = b.At(x, y);
        if (mine == theirs) continue;
        judgement.Marks[static_cast<size_t>(y) * width + x] = glyph ? 1 : 2;
        Widen(judgement, x, y);
        // Font differences stay out of the bit tally, where they would blur the pattern of a real
        // fault.
        if (glyph) {
          ++harmless;
          continue;
        }
        ++wrong;
        const PixelPlace place = PlaceOf(real.PcMode, hercules, width, x, y);
        // A pixel with two wrong bits counts in two tallies, so these can add up to more than the
        // number of wrong pixels.
        for (int k = 0; k < 4; ++k)
          if ((mine ^ theirs) >> k & 1) {
            Tally& t = bits[{place.PlaneOf[k], place.BitOf[k]}];
            ++t.Pixels;
            // Counts how often the real card had a 1 where the bit was wrong, from which StuckAt
            // follows below.
            t.Ones += mine >> k & 1;
            t.First = std::min(t.First, place.Address);
            t.Last = std::max(t.Last, place.Address);
          }
      }
  }
  // Different colours make the screen wrong even when each pixel has the same index.
  const bool samePalette = a.Palette == b.Palette;
  if (wrong == 0 && harmless == 0 && samePalette) {
    judgement.Outcome = ScreenOutcome::Equal;
    judgement.Line = "gelijk";
    return;
  }
  if (wrong == 0 && samePalette) {
    judgement.Outcome = ScreenOutcome::Harmless;
    judgement.Line = "gelijk op de tekst van het eigen BIOS-lettertype van de kaart na (" + std::to_string(harmless) +
                     " punten in tekencellen; onschuldig)";
    return;
  }
  judgement.Outcome = ScreenOutcome::Wrong;
  std::string line;
  if (wrong > 0) {
    line = std::to_string(wrong) + (wrong == 1 ? " punt" : " punten") + " anders (" +
           DutchPercent(static_cast<double>(wrong) / (static_cast<double>(width) * height)) + " van het scherm)";
    for (const auto& [key, t] : bits) {
      BitFault fault;
      fault.Plane = key.first;
      fault.DataBit = key.second;
      fault.Pixels = t.Pixels;
      // If the real bit was 1 in each wrong pixel it seems stuck at 1, if it never was, at 0. A
      // mixture gives -1: with 40 pixels, 40 ones give 1 and 25 ones give -1.
      fault.StuckAt = t.Ones == t.Pixels ? 1 : t.Ones == 0 ? 0 : -1;
      fault.FirstAddress = t.First;
      fault.LastAddress = t.Last;
      judgement.Faults.push_back(fault);
    }
    // FaultLines takes the first fault as the largest, so the sorting must come before it.
    std::sort(judgement.Faults.begin(), judgement.Faults.end(),
              [](const BitFault& x, const BitFault& y) { return x.Pixels > y.Pixels; });
    line += FaultLines(judgement.Faults, SegmentOf(real.PcMode, hercules), wrong);
  }
  if (!samePalette) line += std::string(line.empty() ? "" : "; ") + "andere kleuren in het palet";
  judgement.Line = line;
}

ScreenJudgement Judge(const RecordedScreen& real, const RecordedScreen& reference) {
  ScreenJudgement judgement;
  // Pointers, not copies: the screens must stay where they are as long as the judgement is used.
  judgement.Real = &real;
  judgement.Reference = &reference;
  // Screens of different modes or sizes have no cells or pixels in common to compare, so the two
  // modes are named instead.
  if (!SameKind(real, reference)) {
    judgement.Outcome = ScreenOutcome::Wrong;
    judgement.Line = "een ander scherm: mode " + InfoValue(real, "pc_mode") + "h in plaats van " +
                     InfoValue(reference, "pc_mode") + "h";
    return judgement;
  }
  if (real.Graphics) {
    if (real.Picture && reference.Picture) ComparePictures(real, reference, judgement);
  } else {
    CompareText(real, reference, judgement);
  }
  return judgement;
}

std::string ScreenName(const RecordedScreen& screen) {
  const std::string mode = "mode " + InfoValue(screen, "pc_mode") + "h";
  return screen.Graphics ? mode + ", " + InfoValue(screen, "pixels") : mode + ", tekst";
}

}  // namespace

std::string DutchPercent(double share) {
  char text[32];
  const double percent = share * 100;
  // Small shares get a second decimal, so that a few wrong points do not read as 0,0%: 0.0004
  // becomes 0,04% and 0.125 becomes 12,5%.
  std::snprintf(text, sizeof text, percent > 0 && percent < 0.1 ? "%.2f%%" : "%.1f%%", percent);
  std::string shown = text;
  std::replace(shown.begin(), shown.end(), '.', ',');
  return shown;
}

bool RunJudgement::AllGood() const {
  // A differing tone is enough to fail the run, as is a screen with an outcome other than equal or
  // harmless, a refused mode included.
  if (!ToneLines.empty()) return false;
  return std::all_of(Screens.begin(), Screens.end(), [](const ScreenJudgement& screen) {
    return screen.Outcome == ScreenOutcome::Equal || screen.Outcome == ScreenOutcome::Harmless;
  });
}

RunJudgement CompareRuns(const RecordedRun& real, const RecordedRun& reference) {
  RunJudgement judgement;
  const std::vector<RecordedScreen>& mine = real.Screens;
  const std::vector<RecordedScreen>& theirs = reference.Screens;
  // Leaves Real unset, as there is no real screen to point to; extra does the same with Reference.
  const auto missing = [&](size_t j) {
    ScreenJudgement screen;
    screen.Outcome = ScreenOutcome::Missing;
    screen.Reference = &theirs[j];
    screen.Line = "ontbreekt: de referentie toont hier " + ScreenName(theirs[j]);
    judgement.Screens.push_back(screen);
  };
  const auto extra = [&](size_t i) {
    ScreenJudgement screen;
    screen.Outcome = ScreenOutcome::Extra;
    screen.Real = &mine[i];
    screen.Line = "extra: " + ScreenName(mine[i]) + ", dat de referentie niet toont";
    judgement.Screens.push_back(screen);
  };
  size_t i = 0, j = 0;
  while (i < mine.size() && j < theirs.size()) {
    // The same kind is enough to pair two screens, even when their content differs; that
    // difference is for Judge to report.
    if (SameKind(mine[i], theirs[j])) {
      judgement.Screens.push_back(Judge(mine[i++], theirs[j++]));
      continue;
    }
    // A screen the one side skipped: the next that is the same on both, else of the same kind.
    size_t skipTheirs = 0, skipMine = 0;
    // The first pass wants identical screens and the second the same kind, so an identical screen
    // six places on goes before a similar one next door. Within a pass the nearest wins, and at
    // equal distance a screen skipped by the real run.
    for (int pass = 0; pass < 2 && skipTheirs == 0 && skipMine == 0; ++pass)
      for (size_t k = 1; k <= kLookAhead && skipTheirs == 0 && skipMine == 0; ++k) {
        const auto matches = [pass](const RecordedScreen& x, const RecordedScreen& y) {
          return pass == 0 ? SameScreen(x, y) : SameKind(x, y);
        };
        if (j + k < theirs.size() && matches(mine[i], theirs[j + k]))
          skipTheirs = k;
        else if (i + k < mine.size() && matches(mine[i + k], theirs[j]))
          skipMine = k;
      }
    // With modes 3, 13 against 3, 6, 13 the second real screen matches one place further on, so
    // mode 6 is reported missing and both 13s are paired next.
    if (skipTheirs > 0) {
      while (skipTheirs-- > 0) missing(j++);
    } else if (skipMine > 0) {
      while (skipMine-- > 0) extra(i++);
    } else {
      // Nothing fits nearby, so the two are judged as a pair, which reports a different screen.
      // Both sides advance, so the loop goes on to its end.
      judgement.Screens.push_back(Judge(mine[i++], theirs[j++]));
    }
  }
  while (j < theirs.size()) missing(j++);
  while (i < mine.size()) extra(i++);

  // Which snapshot a beep falls in is a matter of speed, so only the tones themselves count.
  if (real.Tones.size() != reference.Tones.size())
    judgement.ToneLines.push_back(std::to_string(real.Tones.size()) + " piepjes in plaats van " +
                                  std::to_string(reference.Tones.size()));
  // Tones are paired by position as far as both runs have them; a difference in number already has
  // its own line. Against 2 ticks, 2.03125 passes and 2.0625 does not.
  for (size_t k = 0; k < std::min(real.Tones.size(), reference.Tones.size()); ++k) {
    const RecordedTone& a = real.Tones[k];
    const RecordedTone& b = reference.Tones[k];
    // The emulated PC measures a tone in real time, to the nearest step of 1/32 tick.
    if (a.Frequency != b.Frequency || std::abs(a.Ticks - b.Ticks) > 1.0 / 32 + 1e-9)
      judgement.ToneLines.push_back("piepje " + std::to_string(k + 1) + ": " + std::to_string(a.Frequency) + " Hz, " +
                                    std::to_string(a.Ticks) + " tikken in plaats van " + std::to_string(b.Frequency) +
                                    " Hz, " + std::to_string(b.Ticks));
  }
  return judgement;
}

}  // namespace beeldorama::host
