// A palette image of at most sixteen colours as a PNG, compressed as it is read a row at a time:
// each row's runs of one value become a literal and a copy of the byte before, in one deflate
// block whose code is fitted to screens drawn in a few colours. Nothing beyond a row and one IDAT
// chunk is held, and the checksums are worked out a run at a time.
#pragma once

#include <stdint.h>

#include "platform/PcColours.h"

namespace beeldorama::dos {

using PaletteColour = PcColour;

inline constexpr uint16_t kPngMostWidth = 720;
inline constexpr uint8_t kPngMostColours = 16;
// The encoder's own error, beside the writer's: a row wider than it holds.
inline constexpr uint16_t kPngTooWide = 0xFFFE;

// Where the file goes: 0 or an error code, which stops the writing.
class PngOutput {
public:
  virtual uint16_t Write(const void* data, uint16_t count) = 0;

protected:
  ~PngOutput() = default;
};

// Where the pixels come from: row y's values, width of them, top row first.
class PngRows {
public:
  virtual void ReadRow(uint16_t y, uint8_t* values) = 0;

protected:
  ~PngRows() = default;
};

// 0 or the first error. Values from colours on are written as 0; colours is at most 16.
uint16_t EncodePng(PngOutput& output, PngRows& rows, uint16_t width, uint16_t height, const PaletteColour* palette,
                   uint8_t colours);

}  // namespace beeldorama::dos
