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

// Where a palette's colours come from: PC colour numbers, shades of a mono monitor (0 off, 1 dim,
// 2 normal, 3 intense), or the default 256-colour DAC.
enum class ColourSource : uint8_t { PcColours, Shades, VgaDac };

// Worked out colour by colour, so that DOS holds no table of 256.
struct SnapshotColours {
  static constexpr uint8_t kVideoPlane = 0x01;
  static constexpr uint8_t kIntensityPlanes = 0x06;

  ColourSource Source;
  const uint8_t* Entries;  // colour numbers or shades, Count of them; none for the DAC
  Phosphor Tint;
  uint16_t Count;
  // Mode 0Fh read from the planes. The mono monitor is driven by plane 0 (video) and plane 2
  // (intensity); the BIOS's characters light all four planes, and its pixel calls put a colour's
  // bit 1 in plane 2 or, on some BIOSes (DOSBox's), in plane 1. Either way the level is the same.
  bool MonoPlanes;

  PcColour Colour(uint16_t index) const;
  // The value recorded for a pixel value read from the screen; 0 for one beyond the palette.
  uint8_t Recorded(uint8_t value) const {
    if (MonoPlanes) value = static_cast<uint8_t>((value & kVideoPlane) | ((value & kIntensityPlanes) != 0 ? 2 : 0));
    return value < Count ? value : 0;
  }
};

// The shade of a mono display: 0 off, 1 dim, 2 normal, 3 intense.
PcColour MonoShade(Phosphor tint, uint8_t level);

SnapshotColours ChooseSnapshotColours(const SnapshotScreen& screen);

}  // namespace beeldorama::run
