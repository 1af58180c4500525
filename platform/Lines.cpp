// The display service's straight lines: mapped, then drawn by the machine or a pixel and a run at a
// time.
#include "platform/DisplayService.h"
#include "platform/LineWalk.h"

namespace beeldorama {

void DisplayService::DrawLine(LogicalPoint from, LogicalPoint to) {
  if (!mode_->Graphics) {
    failures_.Report("DrawLine", kRefused);
    return;
  }
  PixelPoint start{}, end{};
  if (!MapPoint(from, start) || !MapPoint(to, end)) {
    failures_.Report("DrawLine", kArithmeticFault);
    return;
  }
  PlotLine(start, end, PixelColour(drawingColour_));
}

void DisplayService::PlotLine(PixelPoint from, PixelPoint to, uint8_t colour) {
  if (machine_.DrawPixelLine(static_cast<int16_t>(from.X), static_cast<int16_t>(from.Y), static_cast<int16_t>(to.X),
                             static_cast<int16_t>(to.Y), colour))
    return;
  struct Sink {
    Machine& Target;
    uint8_t Colour;
    void Pixel(int32_t x, int32_t y) { Target.WritePixel(static_cast<uint16_t>(x), static_cast<uint16_t>(y), Colour); }
    void Run(int32_t y, int32_t first, int32_t last) {
      Target.FillPixelRun(static_cast<uint16_t>(y), static_cast<uint16_t>(first), static_cast<uint16_t>(last), Colour);
    }
  } sink{machine_, colour};
  WalkLine(from.X, from.Y, to.X, to.Y, mode_->Width, mode_->Height, sink);
}

}  // namespace beeldorama
