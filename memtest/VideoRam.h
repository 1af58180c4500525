// The video memory of the display adapter as the memory test reaches it: a plane or page at a
// time, one march pass over a range of it, and the way back to the text mode. A machine gives
// this beside its Machine interface; the passes are its own tight loops.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace beeldorama::memtest {

// What the memory is tested in: the EGA's and VGA's four planes, the Hercules card's two pages,
// or the one block of the MDA, CGA and MCGA.
enum class UnitKind : uint8_t { Whole, Plane, Page };

// How the screen's top rows lie in a unit's bytes, for the progress line drawn there.
enum class StripCoding : uint8_t {
  Bits,          // a bit a dot, leftmost dot in bit 7
  BytePerPixel,  // a byte a dot (MCGA 320 x 200)
  TextCells,     // character and attribute bytes
};

struct ProgressStrip {
  StripCoding Coding;
  uint8_t Rows;       // glyph rows laid down (8 for dots, 1 for text cells)
  uint16_t RowPitch;  // bytes from one glyph row to the next
  uint8_t Columns;    // characters across
};

struct VideoRamShape {
  const char* Adapter;  // as the result names it
  UnitKind Kind;
  uint8_t Units;
  uint32_t UnitBytes;
  ProgressStrip Strip;
};

// One march element over Count bytes from Offset (upwards) or down to Offset (downwards): each
// byte read and compared with Expect when Read, then Store written when Write. Where Mask is set
// it is XORed into both, byte i of the range taking Mask[i].
struct MarchPass {
  uint32_t Offset;
  uint32_t Count;
  uint8_t Expect;
  uint8_t Store;
  bool Read;
  bool Write;
  bool Down;
  const uint8_t* Mask;
};

// Where a pass stopped: Done bytes were handled; when Differs, byte Done of the pass (counted in
// its own direction) read Found, and it has been written as its pass asks.
struct MarchStop {
  uint32_t Done;
  bool Differs;
  uint8_t Found;
};

class VideoRam {
public:
  virtual VideoRamShape Shape() = 0;
  // Sets the mode that shows the memory and makes all of it reachable.
  virtual void Open() = 0;
  // Directs writes and reads to one plane or page, and shows it.
  virtual void SelectUnit(uint8_t unit) = 0;
  virtual MarchStop RunPass(const MarchPass& pass) = 0;
  // Esc pressed since the last call (other keys are taken and dropped).
  virtual bool StopRequested() = 0;
  // Puts back what Open switched and sets the text mode.
  virtual void Close() = 0;

protected:
  ~VideoRam() = default;
};

}  // namespace beeldorama::memtest
