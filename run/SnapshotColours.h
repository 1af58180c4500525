// The palette of a snapshot's picture and the value each pixel is recorded with: what a real
// monitor shows for the screen, on both machines alike.
#pragma once

#include <stdint.h>

#include "platform/Machine.h"
#include "platform/PcColours.h"

namespace beeldorama::run {

// The phosphor of a monochrome monitor.
enum class Phosphor : uint8_t { White, Green, Amber };

struct SnapshotScreen {
  PcVideoMode Mode;
  bool HerculesPage;
  bool Cga;   // the one colour card whose mode 5 shows the palette of its colour burst turned off
  bool Mono;  // a mono monitor, whose shades are of its phosphor
  Phosphor Tint;
  // The pixel values as a card's four planes hold them (DOS reads them so), not as the monitor
  // is driven by them.
  bool PlaneValues;
};

struct SnapshotColours {
  PcColour Palette[256];
  uint16_t Count;
  // Mode 0Fh read from the planes: the mono monitor shows planes 0 (video) and 2 (intensity).
  bool MonoPlanes;

  // The value recorded for a pixel value read from the screen; 0 for one beyond the palette.
  uint8_t Recorded(uint8_t value) const {
    if (MonoPlanes) value = static_cast<uint8_t>((value & 1) | (value >> 1 & 2));
    return value < Count ? value : 0;
  }
};

// The shade of a mono display: 0 off, 1 dim, 2 normal, 3 intense.
PcColour MonoShade(Phosphor tint, uint8_t level);

void ChooseSnapshotColours(const SnapshotScreen& screen, SnapshotColours& colours);

}  // namespace beeldorama::run
