#include "platform/ScreenModes.h"

namespace beeldorama {
namespace {

// A 64 KB EGA has the memory for only two of the four planes in its 640 x 350 mode.
bool FourColoursOnly(const ScreenMode& mode, bool ega64k) { return ega64k && mode.PcMode == PcVideoMode::Ega640x350; }

}  // namespace

const ScreenMode* FindScreenMode(int16_t number) {
  for (const ScreenMode& mode : kScreenModes)
    if (mode.Number == number) return &mode;
  return nullptr;
}

uint8_t ColourMaskOn(const ScreenMode& mode, bool ega64k) {
  return FourColoursOnly(mode, ega64k) ? 3 : mode.ColourMask;
}

bool HasTwoBitPixels(const ScreenMode& mode, bool ega64k) {
  return mode.PcMode == PcVideoMode::EgaMono640x350 || FourColoursOnly(mode, ega64k);
}

}  // namespace beeldorama
