// The flood fill of the display service, and the colour the drawing operations put on the screen.
#include "platform/DisplayService.h"
#include "platform/FillWalk.h"

namespace beeldorama {

void DisplayService::SetFillStackCapacity(int16_t runs) {
  fillStackCapacity_ = runs < 1 ? 1 : (runs > kFillStackRuns ? kFillStackRuns : runs);
}

uint8_t DisplayService::PixelColour(int16_t colour) const {
  const uint8_t reduced = static_cast<uint8_t>(colour & ColourMask());
  if (HasTwoBitPixels(*mode_, display_.Ega64k) && reduced >= 4) return 3;
  return reduced;
}

void DisplayService::FloodFill(LogicalPoint seed, int16_t fillColour, int16_t borderColour) {
  if (!mode_->Graphics) {
    failures_.Report("FloodFill", kRefused);
    return;
  }
  PixelPoint pixel{};
  if (!MapPoint(seed, pixel)) {
    failures_.Report("FloodFill", kArithmeticFault);
    return;
  }
  if (pixel.X < 0 || pixel.X >= mode_->Width || pixel.Y < 0 || pixel.Y >= mode_->Height) return;
  PlotFill(pixel, PixelColour(fillColour), PixelColour(borderColour));
}

uint8_t* DisplayService::BlockedRow(int16_t y, uint8_t border) {
  const int16_t bytes = static_cast<int16_t>((mode_->Width + 7) >> 3);
  uint8_t* row = blocked_ + y * bytes;
  const uint8_t bit = static_cast<uint8_t>(1u << (y & 7));
  if ((rowRead_[y >> 3] & bit) == 0) {
    machine_.MatchPixelRow(static_cast<uint16_t>(y), border, row);
    rowRead_[y >> 3] = static_cast<uint8_t>(rowRead_[y >> 3] | bit);
  }
  return row;
}

void DisplayService::PlotFill(PixelPoint seed, uint8_t fill, uint8_t border) {
  const int16_t width = static_cast<int16_t>(mode_->Width);
  const int16_t height = static_cast<int16_t>(mode_->Height);
  if (machine_.ReadPixel(static_cast<uint16_t>(seed.X), static_cast<uint16_t>(seed.Y)) == border) return;

  // The border read a whole row at a time through the machine, when the fill first reaches the row,
  // into a bitmap where the fill also marks what it paints.
  struct MachineRows {
    enum : bool { kSkipsParents = false };
    DisplayService& Service;
    int16_t Width;
    uint8_t Fill, Border;
    int16_t NextFree(int16_t y, int16_t x, int16_t last) {
      return fill::NextFree(Service.BlockedRow(y, Border), x, last);
    }
    int16_t FreeLeft(int16_t y, int16_t x) { return fill::FreeLeft(Service.BlockedRow(y, Border), x); }
    int16_t FreeRight(int16_t y, int16_t x) { return fill::FreeRight(Service.BlockedRow(y, Border), x, Width); }
    void Paint(int16_t y, int16_t left, int16_t right) {
      Service.machine_.FillPixelRun(static_cast<uint16_t>(y), static_cast<uint16_t>(left), static_cast<uint16_t>(right),
                                    Fill);
      fill::MarkRun(Service.BlockedRow(y, Border), left, right);
    }
  } machineRows{*this, width, fill, border};

  const int16_t seedY = static_cast<int16_t>(seed.Y);
  FillRows rows{blocked_, rowRead_, reinterpret_cast<int16_t*>(fillStack_), 0, fillStackCapacity_, seedY, seedY, fill,
                border,   false};
  fill::FillState seedRun{rows.Runs, nullptr, 0, rows.Capacity, seedY, seedY, false};
  fill::PaintAndKeep(seedRun, machineRows, seedY, static_cast<int16_t>(seed.X), -1, 1, 0);
  rows.Pending = seedRun.Pending;
  // A machine that runs the fill itself leaves nothing pending.
  machine_.RunFill(rows);
  fill::WalkFill(rows, machineRows, height);

  // The next fill reads its rows afresh. Only rows top..bottom were read, so their whole bytes
  // can be cleared.
  __builtin_memset(rowRead_ + (rows.Top >> 3), 0, static_cast<size_t>((rows.Bottom >> 3) - (rows.Top >> 3) + 1));
  if (rows.Full) failures_.Report("FloodFill", kFillStackFull);
}

}  // namespace beeldorama
