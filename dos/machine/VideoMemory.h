// The display memory of the video mode in force, reached directly as its layout says: text cells,
// the CGA's interleaved pixel memory, the EGA's and VGA's planes through their graphics
// controller, one bit a pixel (the MCGA's 640 x 480, the Hercules page, which no BIOS knows), or
// through the BIOS pixel calls.
#pragma once

#include <stdint.h>

#include "dos/machine/VideoLayout.h"

namespace beeldorama::dos {

class VideoMemory {
public:
  // The mode in force: a BIOS mode, or the Hercules page.
  void Select(const VideoLayout* layout);
  const VideoLayout* Current() const { return layout_; }

  // Puts the graphics controller back as the BIOS expects it; before every video BIOS call.
  void Release();

  void WritePixel(uint16_t x, uint16_t y, uint8_t colour);
  uint8_t ReadPixel(uint16_t x, uint16_t y);
  void FillRun(uint16_t y, uint16_t x0, uint16_t x1, uint8_t colour);
  // Machine::DrawPixelLine: straight into the memory, false where the BIOS draws the pixels.
  bool DrawLine(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour);
  // Machine::RunFill: false where the BIOS draws the pixels.
  bool RunFill(FillRows& fill);
  // One bit a pixel of the row, set where the pixel has the colour given (Machine::MatchPixelRow).
  void MatchRow(uint16_t y, uint8_t colour, uint8_t* matches);
  // The row's pixel values, Width of them.
  void ReadRow(uint16_t y, uint8_t* values);

  void WriteCell(uint8_t row, uint8_t column, CharacterCell cell);
  CharacterCell ReadCell(uint8_t row, uint8_t column);
  // A text row's cells at once, character then attribute: Columns pairs.
  void ReadTextRow(uint8_t row, uint8_t* cells);

  // The Hercules page: a nine-dot glyph of 14 lines, and rows of cells moving up.
  void DrawHerculesGlyph(uint8_t row, uint8_t column, uint8_t character, uint8_t ink);
  void ScrollHercules(uint8_t top, uint8_t bottom, uint8_t lines, uint8_t blank);

  // A checksum of everything the mode shows, to tell a changed screen.
  uint32_t Checksum();

private:
  bool Graphics() const { return layout_ != nullptr && layout_->Kind != Layout::Text; }
  void ArmPlanes(uint8_t colour);
  // The colour of the runs and lines drawn in assembly.
  void SetRasterColour(uint8_t colour);

  const VideoLayout* layout_ = nullptr;
  bool armed_ = false;
  uint8_t armedColour_ = 0;
};

}  // namespace beeldorama::dos
