// The picture of a screen as a monitor shows it, at the adapter's own resolution: one piece of
// code for the PNG snapshots, the window and the terminal's graphics alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/screen/MonitorPalette.h"
#include "pc/EmulatedPc.h"

namespace beeldorama::host {

// How a window shapes the picture: as a 4:3 monitor shows it, or with square pixels.
enum class Aspect { Monitor, Square };

struct Picture {
  int Width = 0;
  int Height = 0;
  // One byte a pixel: the adapter's own pixel value, or the text colour number in text modes.
  std::vector<uint8_t> Pixels;
  // The colour a real monitor shows for each value.
  std::vector<Rgb> Palette;
  // What it shows, for the name of a file a person saves: the adapter and the screen
  // ("vga-tekst", "vga-640x480x16", "hercules-720x348x2").
  std::string Name;

  uint8_t At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

Picture MakePicture(const pc::EmulatedPc& pc, MonitorTint tint = MonitorTint::White);
// The same into a picture kept from frame to frame, whose memory it reuses.
void MakePicture(const pc::EmulatedPc& pc, MonitorTint tint, Picture& picture);

}  // namespace beeldorama::host
