#include "platform/ScreenModes.h"

namespace beeldorama {

const ScreenMode* FindScreenMode(int16_t number) {
  for (const ScreenMode& mode : kScreenModes)
    if (mode.Number == number) return &mode;
  return nullptr;
}

bool HasTwoBitPixels(const ScreenMode& mode, bool ega64k) {
  return mode.PcMode == PcVideoMode::EgaMono640x350 || (ega64k && mode.PcMode == PcVideoMode::Ega640x350);
}

}  // namespace beeldorama
