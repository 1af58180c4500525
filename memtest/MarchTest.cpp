/*
 * Marches one unit of video memory after another and records which bits fail, where, and how.
 * RunMarchTest draws the unit's progress line as a mask, then takes each element of the march
 * table over the unit through RunElement and RunRange, which hand chunks to VideoRam and each
 * mismatch to NoteFailure. The mask is XORed into the data of the unit's first bytes, so these are
 * tested while they carry the line's pattern. The address check and the narrowing of followed bits
 * read the counts the march left, so they come after it, with the same unit still selected.
 */
#include "memtest/MarchTest.h"

#include "memtest/ProgressFont.h"
#include "run/TextBuffer.h"

namespace beeldorama::memtest {
namespace {

// Keys are looked at between chunks, so Esc is taken at once however large the unit.
constexpr uint32_t kChunkBytes = 2048;
constexpr uint8_t kStripInk = 0x0F;        // a byte-a-dot strip's characters, white on black
constexpr uint8_t kStripAttribute = 0x07;  // a text strip's, grey on black

// One step of the march without its data: the background comes with the run, so one table serves
// all four. An element that reads and writes stores the opposite of what it expects; one that only
// writes stores the background.
struct Element {
  bool Read;
  bool Write;
  bool Down;
  bool Inverted;  // reads the complement and writes the background
};

// March C-.
constexpr Element kMarch[] = {
    {false,  true, false, false},
    { true,  true, false, false},
    { true,  true, false,  true},
    { true,  true,  true, false},
    { true,  true,  true,  true},
    { true, false, false, false},
};

// What stays the same while one unit is marched. Strip masks the first StripBytes bytes, and
// StripBytes is zero or less than Bytes, so the rest of the unit is never empty because of it.
struct UnitRun {
  VideoRam& Ram;
  UnitRecord& Record;
  const uint8_t* Strip;
  uint32_t StripBytes;
  uint32_t Bytes;
};

void NoteFailure(UnitRecord& record, uint32_t offset, uint8_t expected, uint8_t found) {
  const uint8_t differs = static_cast<uint8_t>(expected ^ found);
  for (uint8_t bit = 0; bit < 8; ++bit) {
    if ((differs >> bit & 1u) == 0) continue;
    BitRecord& entry = record.Bits[bit];
    const bool one = (found >> bit & 1u) != 0;
    // The first failure of a bit sets both ends of its range and makes every other bit a candidate
    // for the one it follows.
    if (entry.Failures == 0) {
      entry.First = entry.Last = offset;
      entry.SameAs = static_cast<uint8_t>(~(1u << bit));
    }
    // Elements run both up and down and the backgrounds repeat, so a later failure may lie on
    // either side of the range.
    if (offset < entry.First) entry.First = offset;
    if (offset > entry.Last) entry.Last = offset;
    ++entry.Failures;
    ++(one ? entry.ReadOne : entry.ReadZero);
    // Keeps only the bits that had the failing bit's value in each failure so far. Expected 0x55
    // and found 0x57: bit 1 read one, so 0xFD & 0x57 leaves 0x55, the bits 0, 2, 4 and 6.
    entry.SameAs &= static_cast<uint8_t>(one ? found : ~found);
  }
}

// One element over [offset, offset + count), with its mask where mask is set; false on Esc.
bool RunRange(UnitRun& run, const Element& element, uint8_t background, uint32_t offset, uint32_t count,
              const uint8_t* mask) {
  const uint8_t complement = static_cast<uint8_t>(~background);
  MarchPass pass{};
  pass.Read = element.Read;
  pass.Write = element.Write;
  pass.Down = element.Down;
  pass.Expect = element.Inverted ? complement : background;
  // With background 0x55, a plain read expects 0x55 and stores 0xAA, and an inverted one expects
  // 0xAA and stores 0x55 again.
  pass.Store = element.Read && !element.Inverted ? complement : background;
  const uint32_t start = offset;
  while (count > 0) {
    const uint32_t chunk = count < kChunkBytes ? count : kChunkBytes;
    // Going down, chunks are cut from the top: 5000 bytes from offset 0 start at 2952, then 904,
    // then 0 with the 904 bytes left.
    const uint32_t first = element.Down ? offset + count - chunk : offset;
    pass.Offset = first;
    pass.Count = chunk;
    // The mask is indexed from the start of the range, not from offset, which moves as upward
    // chunks are finished.
    pass.Mask = mask != nullptr ? mask + (first - start) : nullptr;
    while (pass.Count > 0) {
      const MarchStop stop = run.Ram.RunPass(pass);
      if (!stop.Differs) break;
      // Done counts bytes in the direction of the pass. Down from offset 2952 over 2048 bytes, a
      // stop with Done 3 is at 4996.
      const uint32_t at = element.Down ? pass.Offset + pass.Count - 1 - stop.Done : pass.Offset + stop.Done;
      const uint8_t maskByte = pass.Mask != nullptr ? pass.Mask[at - pass.Offset] : 0;
      NoteFailure(run.Record, at, static_cast<uint8_t>(pass.Expect ^ maskByte), stop.Found);
      const uint32_t handled = stop.Done + 1;
      // The pass goes on behind the failing byte. Upward its start and mask move along; downward
      // the start stays and only the count shrinks from the top.
      if (!element.Down) {
        pass.Offset += handled;
        if (pass.Mask != nullptr) pass.Mask += handled;
      }
      pass.Count -= handled;
    }
    if (run.Ram.StopRequested()) return false;
    count -= chunk;
    if (!element.Down) offset += chunk;
  }
  return true;
}

// The strip lies at the bottom of the unit, so it goes first upward and last downward. This keeps
// the addresses in one unbroken order, on which the march's detection of cells disturbing each
// other rests.
bool RunElement(UnitRun& run, const Element& element, uint8_t background) {
  const uint32_t strip = run.StripBytes;
  if (element.Down)
    return RunRange(run, element, background, strip, run.Bytes - strip, nullptr) &&
           RunRange(run, element, background, 0, strip, run.Strip);
  return RunRange(run, element, background, 0, strip, run.Strip) &&
         RunRange(run, element, background, strip, run.Bytes - strip, nullptr);
}

void Write(VideoRam& ram, uint32_t offset, uint8_t value) {
  const MarchPass pass{offset, 1, 0, value, false, true, false, nullptr};
  ram.RunPass(pass);
}

// A pass gives the byte found only when it differs, so without a difference the value read is the
// expected one.
uint8_t Read(VideoRam& ram, uint32_t offset, uint8_t expected) {
  const MarchPass pass{offset, 1, expected, 0, true, false, false, nullptr};
  const MarchStop stop = ram.RunPass(pass);
  return stop.Differs ? stop.Found : expected;
}

uint8_t WriteRead(VideoRam& ram, uint32_t offset, uint8_t value) {
  Write(ram, offset, value);
  return Read(ram, offset, value);
}

// The classic address bus walk over the offsets 0 and 2^n: a line stuck at either level makes
// offset 0 and its own power of two one cell (which of the two it is, no access can tell). All
// bits of a byte alike, so a bit that follows another reads right; the bits the march found
// stuck are left out.
void CheckAddressLines(VideoRam& ram, UnitRecord& record, uint32_t bytes) {
  // A bit that failed but read only ones, or only zeros, counts as stuck: if that is bit 2 alone,
  // the mask is 0xFB.
  uint8_t sound = 0;
  for (uint8_t bit = 0; bit < 8; ++bit) {
    const BitRecord& entry = record.Bits[bit];
    if (entry.Failures == 0 || (entry.ReadOne != 0 && entry.ReadZero != 0))
      sound = static_cast<uint8_t>(sound | 1u << bit);
  }
  if (sound == 0) return;
  constexpr uint8_t kPattern = 0x00;
  constexpr uint8_t kAnti = 0xFF;
  for (uint32_t line = 1; line < bytes; line <<= 1) Write(ram, line, kPattern);
  // Offset 0 must be written last, so that its 0xFF replaces the 0x00 in a cell it shares with a
  // power of two.
  Write(ram, 0, kAnti);
  int8_t index = 0;
  for (uint32_t line = 1; line < bytes; line <<= 1, ++index)
    if (((Read(ram, line, kPattern) ^ kPattern) & sound) != 0) {
      record.Address = AddressFault::Stuck;
      record.Line = index;
      return;
    }
}

// A bit that fails both ways may follow another: which one, told by one bit at a time at the
// first address it failed at.
void NarrowFollowers(VideoRam& ram, UnitRecord& record) {
  for (uint8_t bit = 0; bit < 8; ++bit) {
    BitRecord& entry = record.Bits[bit];
    if (entry.Failures == 0 || entry.ReadOne == 0 || entry.ReadZero == 0) continue;
    uint8_t follows = entry.SameAs;
    for (uint8_t other = 0; other < 8; ++other) {
      if ((follows >> other & 1u) == 0) continue;
      const uint8_t alone = static_cast<uint8_t>(1u << other);
      // To stay a candidate, the other bit must pull this one high when it alone is set and low
      // when it alone is clear. For candidate bit 1 the bytes written are 0x02 and 0xFD.
      const bool high = (WriteRead(ram, entry.First, alone) >> bit & 1u) != 0;
      const bool low = (WriteRead(ram, entry.First, static_cast<uint8_t>(~alone)) >> bit & 1u) != 0;
      if (!high || low) follows = static_cast<uint8_t>(follows & ~alone);
    }
    entry.SameAs = follows;
  }
}

void AddUpper(run::TextOut& out, const char* text) {
  for (; *text != '\0'; ++text) {
    const char c = *text;
    out.AddCharacter(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
  }
}

// A character without a glyph gets the index of the table's first one, so the result can always be
// used as an index.
uint8_t GlyphIndex(char character) {
  for (uint8_t index = 0; kProgressCharacters[index] != '\0'; ++index)
    if (kProgressCharacters[index] == character) return index;
  return 0;
}

}  // namespace

uint16_t DrawProgressStrip(const VideoRamShape& shape, uint8_t unit, uint8_t* mask) {
  const ProgressStrip& strip = shape.Strip;
  const uint32_t total = static_cast<uint32_t>(strip.Rows) * strip.RowPitch;
  const uint16_t bytes = static_cast<uint16_t>(total < kMaxStripBytes ? total : kMaxStripBytes);
  // A zero mask byte leaves the background as it is, so only the characters change the data.
  for (uint16_t i = 0; i < bytes; ++i) mask[i] = 0;

  run::TextBuffer<81> line;
  if (strip.Columns >= 60) {
    line.Add("GEHEUGENTEST ");
    AddUpper(line, shape.Adapter);
    line.Add(" - ");
  }
  if (shape.Kind == UnitKind::Whole) {
    line.AddNumber(shape.UnitBytes / 1024).Add(" KB");
  } else {
    line.Add(shape.Kind == UnitKind::Plane ? "VLAK " : "PAGINA ").AddNumber(unit).Add(" VAN ").AddNumber(shape.Units);
  }
  line.Add(" - ESC STOPT");

  const uint16_t length = line.Length() < strip.Columns ? line.Length() : strip.Columns;
  for (uint16_t column = 0; column < length; ++column) {
    const char character = line.Text()[column];
    const uint8_t* glyph = kProgressGlyphs[GlyphIndex(character)];
    for (uint8_t row = 0; row < strip.Rows; ++row) {
      const uint32_t rowStart = static_cast<uint32_t>(row) * strip.RowPitch;
      switch (strip.Coding) {
        case StripCoding::Bits:
          if (rowStart + column < bytes) mask[rowStart + column] = glyph[row];
          break;
        case StripCoding::BytePerPixel:
          for (uint8_t dot = 0; dot < 8; ++dot) {
            // A column is eight bytes wide here, the glyph's top bit at the lowest address: row 1,
            // column 2, dot 3 at a pitch of 320 is byte 339.
            const uint32_t at = rowStart + column * 8u + dot;
            if (at < bytes && (glyph[row] >> (7 - dot) & 1u) != 0) mask[at] = kStripInk;
          }
          break;
        case StripCoding::TextCells:
          if (rowStart + column * 2u + 1 < bytes) {
            mask[rowStart + column * 2u] = static_cast<uint8_t>(character);
            mask[rowStart + column * 2u + 1] = kStripAttribute;
          }
          break;
      }
    }
  }
  return bytes;
}

bool RunMarchTest(VideoRam& ram, TestRecord& record) {
  record = TestRecord{};
  record.Shape = ram.Shape();
  // CheckAddressLines writes Line only when it finds a fault, so the mark for none has to be there
  // beforehand.
  for (UnitRecord& unit : record.Units) unit.Line = kNoLine;
  static uint8_t strip[kMaxStripBytes];
  const uint8_t units = record.Shape.Units < kMaxUnits ? record.Shape.Units : kMaxUnits;
  ram.Open();
  for (uint8_t unit = 0; unit < units && !record.Stopped; ++unit) {
    ram.SelectUnit(unit);
    const uint16_t stripBytes = DrawProgressStrip(record.Shape, unit, strip);
    // A strip that would fill the unit or more is dropped, and the whole unit is marched unmasked;
    // this also keeps Bytes - StripBytes from wrapping below zero.
    UnitRun run{ram, record.Units[unit], strip, stripBytes < record.Shape.UnitBytes ? stripBytes : 0u,
                record.Shape.UnitBytes};
    for (const uint8_t background : kBackgrounds) {
      for (const Element& element : kMarch)
        if (!RunElement(run, element, background)) {
          record.Stopped = true;
          break;
        }
      // The break above leaves only the loop over the elements. A stopped unit skips the later
      // checks, but Close still runs.
      if (record.Stopped) break;
    }
    if (record.Stopped) break;
    CheckAddressLines(ram, run.Record, run.Bytes);
    NarrowFollowers(ram, run.Record);
    run.Record.Tested = true;
  }
  ram.Close();
  return !record.Stopped;
}

}  // namespace beeldorama::memtest
