#include "host/screen/MonitorPalette.h"

#include "run/SnapshotColours.h"

namespace beeldorama::host {
namespace {

// A CGA is the one colour adapter that answers neither the EGA query nor the display-combination
// call; only it shows the palette that turning the colour burst off gives on an RGB monitor.
bool IsCga(const pc::AdapterModel& adapter) {
  return !adapter.Mono && !adapter.AnswersEgaQuery && adapter.DisplayCombination == DisplayCode::None;
}

Rgb AsRgb(PcColour colour) { return {colour.Red, colour.Green, colour.Blue}; }

}  // namespace

Rgb MonoShade(MonitorTint tint, int level) {
  return AsRgb(run::MonoShade(static_cast<run::Phosphor>(tint), static_cast<uint8_t>(level)));
}

std::vector<Rgb> ScreenPalette(const pc::EmulatedPc& pc, MonitorTint tint) {
  const pc::AdapterModel& adapter = pc.Adapter();
  // The emulated PC keeps each pixel as the value the monitor is driven by.
  const run::SnapshotScreen screen{pc.VideoMode(), pc.HerculesGraphicsShown(),       IsCga(adapter),
                                   adapter.Mono,   static_cast<run::Phosphor>(tint), false};
  const run::SnapshotColours colours = run::ChooseSnapshotColours(screen);
  std::vector<Rgb> palette;
  for (uint16_t i = 0; i < colours.Count; ++i) palette.push_back(AsRgb(colours.Colour(i)));
  return palette;
}

namespace {

// Colour text: the BIOS leaves bit 7 as blink, so the background has three bits, and a blinking
// character shows as in the visible phase of its blink.
CellColours ColourCell(uint8_t attribute) {
  return {static_cast<uint8_t>(attribute & 0x0F), static_cast<uint8_t>(attribute >> 4 & 0x07), false};
}

// The IBM MDA decodes an attribute from its foreground bits 0-2, intensity bit 3 and background
// bits 4-6; bit 7 blinks, which the BIOS leaves on. EGA and VGA copy it in mode 7.
//   - 00h, 08h, 80h, 88h (nothing in bits 0-2 and 4-6): nothing shows, not even the intensity.
//   - background 7 with foreground 0 (70h, 78h, F0h, F8h): reverse video, black dots on a normal
//     background; with bit 3 the dots are dim rather than black.
//   - everything else: normal dots on black, intense with bit 3, and underlined when the
//     foreground is 1 and the background 0 (01h, 09h, 81h, 89h).
constexpr uint8_t kMonoForeground = 0x07;
constexpr uint8_t kMonoIntensity = 0x08;
constexpr uint8_t kMonoBackground = 0x70;

CellColours MonoCell(uint8_t attribute) {
  const uint8_t fields = attribute & (kMonoForeground | kMonoBackground);
  const bool intense = (attribute & kMonoIntensity) != 0;
  if (fields == 0x00) return {kShadeOff, kShadeOff, false};
  if (fields == kMonoBackground) return {intense ? kShadeDim : kShadeOff, kShadeNormal, false};
  return {intense ? kShadeIntense : kShadeNormal, kShadeOff, fields == 0x01};
}

}  // namespace

bool ShowsMonoText(const pc::EmulatedPc& pc) { return pc.VideoMode() == PcVideoMode::Mono80; }

CellColours TextCellColours(uint8_t attribute, bool mono) { return mono ? MonoCell(attribute) : ColourCell(attribute); }

}  // namespace beeldorama::host
