// The colours a real monitor shows for the values of a screen: the sixteen PC colours of the text
// modes, the palettes the BIOSes load for the graphics modes, and the shades of mono displays.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "pc/EmulatedPc.h"
#include "platform/PcColours.h"

namespace beeldorama::host {

struct Rgb {
  uint8_t Red, Green, Blue;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The phosphor of a monochrome monitor, in the order of run::Phosphor.
enum class MonitorTint { White, Green, Amber };

// The sixteen PC colours in the pictures' own colour type.
inline constexpr std::array<Rgb, 16> kPcColours = [] {
  std::array<Rgb, 16> colours{};
  for (size_t number = 0; number < colours.size(); ++number)
    colours[number] = {kPcColourTable[number].Red, kPcColourTable[number].Green, kPcColourTable[number].Blue};
  return colours;
}();

// A mono display has four shades. In a text picture they are written as these colour numbers,
// so that a mono picture reads like a colour one (7 normal, 15 intense).
inline constexpr uint8_t kShadeOff = 0;
inline constexpr uint8_t kShadeNormal = 7;
inline constexpr uint8_t kShadeDim = 8;
inline constexpr uint8_t kShadeIntense = 15;

// The colour numbers of a text cell's dots and background, and whether it is underlined: the
// colour adapters' reading of an attribute, or the MDA's on a mono display in mode 7.
struct CellColours {
  uint8_t Foreground;
  uint8_t Background;
  bool Underline;
};
CellColours TextCellColours(uint8_t attribute, bool mono);
// Text in mode 7: its attributes read as the MDA's (underline, intense, reverse video).
bool ShowsMonoText(const pc::EmulatedPc& pc);

// The shade of a mono display: 0 off, 1 dim, 2 normal, 3 intense.
Rgb MonoShade(MonitorTint tint, int level);

// The palette for the screen the PC shows now: text, graphics, or the Hercules page.
std::vector<Rgb> ScreenPalette(const pc::EmulatedPc& pc, MonitorTint tint);

}  // namespace beeldorama::host
