#include "run/SnapshotColours.h"

namespace beeldorama::run {
namespace {

// The colour of each phosphor at full intensity: paper white, the green of the IBM 5151's P39 and
// the amber of P3 tubes.
constexpr PcColour kPhosphors[] = {
    {0xFF, 0xFF, 0xFF}, // Phosphor::White
    {0x33, 0xFF, 0x66}, // Phosphor::Green
    {0xFF, 0xB0, 0x00}, // Phosphor::Amber
};

constexpr uint8_t kSixteen[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// Mode 4. The BIOSes all start it with colour select 30h on a CGA (palette 1, intensified) or the
// attribute palette 00h 13h 15h 17h on EGA and VGA, which is the same: light cyan, light magenta
// and white on black.
constexpr uint8_t kCga320[] = {0, 11, 13, 15};
// Mode 5 switches the colour burst off. A CGA on an RGB monitor then shows its third palette,
// cyan, red and white (intensified by the same colour select 30h). The EGA, MCGA and VGA BIOSes
// load the mode 4 palette for mode 5, so those cards show it in colour, as mode 4.
constexpr uint8_t kCga320BurstOff[] = {0, 11, 12, 15};
// Modes 6 and 11h: black and white (colour select 3Fh, palette 17h or 3Fh); full white on a mono
// monitor.
constexpr uint8_t kTwoColour[] = {0, 3};
// The Hercules page drives only the video line: black and normal.
constexpr uint8_t kHerculesPage[] = {0, 2};
// Mode 0Fh drives the mono monitor's video and intensity lines: black, video, blinking video
// (shown in its visible phase) and intense video.
constexpr uint8_t kEgaMono[] = {0, 2, 2, 3};
// Mode 7 on a mono display: each colour number as the shade it stands for (1-7 normal, 8 dim,
// 9-15 intense), so a text picture of it reads like a colour one.
constexpr uint8_t kMonoText[] = {0, 2, 2, 2, 2, 2, 2, 2, 1, 3, 3, 3, 3, 3, 3, 3};

// Mode 10h on a 64 KB EGA stores only the values 0-3; they show here as colours 0-3, not through
// the four-colour palette table of that card's BIOS.
struct ModePalette {
  PcVideoMode Mode;
  ColourSource Source;
  const uint8_t* Entries;
  const uint8_t* OnCga;  // where a CGA shows others
  uint16_t Count;
};

// clang-format off
constexpr ModePalette kModePalettes[] = {
    // Mode                         Source                   Entries     OnCga            Count
    {PcVideoMode::Text40,           ColourSource::PcColours, kSixteen,   kSixteen,         16},
    {PcVideoMode::Text40Colour,     ColourSource::PcColours, kSixteen,   kSixteen,         16},
    {PcVideoMode::Text80,           ColourSource::PcColours, kSixteen,   kSixteen,         16},
    {PcVideoMode::Text80Colour,     ColourSource::PcColours, kSixteen,   kSixteen,         16},
    {PcVideoMode::Cga320,           ColourSource::PcColours, kCga320,    kCga320,           4},
    {PcVideoMode::Cga320Grey,       ColourSource::PcColours, kCga320,    kCga320BurstOff,   4},
    {PcVideoMode::Cga640,           ColourSource::Shades,    kTwoColour, kTwoColour,        2},
    {PcVideoMode::Mono80,           ColourSource::Shades,    kMonoText,  kMonoText,        16},
    {PcVideoMode::Ega320,           ColourSource::PcColours, kSixteen,   kSixteen,         16},
    {PcVideoMode::Ega640x200,       ColourSource::PcColours, kSixteen,   kSixteen,         16},
    {PcVideoMode::EgaMono640x350,   ColourSource::Shades,    kEgaMono,   kEgaMono,          4},
    {PcVideoMode::Ega640x350,       ColourSource::PcColours, kSixteen,   kSixteen,         16},
    {PcVideoMode::Vga640x480Mono,   ColourSource::Shades,    kTwoColour, kTwoColour,        2},
    {PcVideoMode::Vga640x480,       ColourSource::PcColours, kSixteen,   kSixteen,         16},
    {PcVideoMode::Mcga320x200x256,  ColourSource::VgaDac,    nullptr,    nullptr,         256},
};
// clang-format on

// The 6-bit levels of the default 256-colour DAC: after the sixteen colours and sixteen greys come
// nine rings of 24 hues, each ring running blue, magenta, red, yellow, green, cyan over five
// levels from its lowest to its highest component; the last eight entries are black.
constexpr uint8_t kGreyRamp[16] = {0x00, 0x05, 0x08, 0x0B, 0x0E, 0x11, 0x14, 0x18,
                                   0x1C, 0x20, 0x24, 0x28, 0x2D, 0x32, 0x38, 0x3F};
constexpr uint8_t kHueRings[9][5] = {
    {0x00, 0x10, 0x1F, 0x2F, 0x3F},
    {0x1F, 0x27, 0x2F, 0x37, 0x3F},
    {0x2D, 0x31, 0x36, 0x3A, 0x3F},
    {0x00, 0x07, 0x0E, 0x15, 0x1C},
    {0x0E, 0x11, 0x15, 0x18, 0x1C},
    {0x14, 0x16, 0x18, 0x1A, 0x1C},
    {0x00, 0x04, 0x08, 0x0C, 0x10},
    {0x08, 0x0A, 0x0C, 0x0E, 0x10},
    {0x0B, 0x0C, 0x0D, 0x0F, 0x10},
};
constexpr uint16_t kFirstGrey = 16;
constexpr uint16_t kFirstHue = 32;
constexpr uint16_t kHuesPerRing = 24;
constexpr uint16_t kStepsPerSixth = 4;

uint8_t DacLevel(uint8_t sixBits) { return static_cast<uint8_t>((sixBits * 255 + 31) / 63); }

PcColour DacColour(uint16_t index) {
  if (index < kFirstGrey) return kPcColourTable[index];
  if (index < kFirstHue) {
    const uint8_t grey = DacLevel(kGreyRamp[index - kFirstGrey]);
    return {grey, grey, grey};
  }
  const uint16_t hue = static_cast<uint16_t>(index - kFirstHue);
  if (hue >= 9 * kHuesPerRing) return kPcColourTable[0];
  const uint8_t* ring = kHueRings[hue / kHuesPerRing];
  const uint16_t sixth = hue % kHuesPerRing / kStepsPerSixth;
  const uint16_t step = hue % kStepsPerSixth;
  // In each sixth of the ring one component climbs from low or falls from high in four steps.
  const uint8_t low = ring[0], high = ring[4], up = ring[step], down = ring[4 - step];
  const uint8_t rgb[6][3] = {
      {  up,  low, high},
      {high,  low, down},
      {high,   up,  low},
      {down, high,  low},
      { low, high,   up},
      { low, down, high}
  };
  return {DacLevel(rgb[sixth][0]), DacLevel(rgb[sixth][1]), DacLevel(rgb[sixth][2])};
}

}  // namespace

PcColour MonoShade(Phosphor tint, uint8_t level) {
  const PcColour full = kPhosphors[static_cast<uint8_t>(tint)];
  const auto part = [level](uint8_t component) { return static_cast<uint8_t>((component * level + 1) / 3); };
  return {part(full.Red), part(full.Green), part(full.Blue)};
}

PcColour SnapshotColours::Colour(uint16_t index) const {
  if (Source == ColourSource::VgaDac) return DacColour(index);
  if (Source == ColourSource::Shades) return MonoShade(Tint, Entries[index]);
  return kPcColourTable[Entries[index]];
}

SnapshotColours ChooseSnapshotColours(const SnapshotScreen& screen) {
  // The display's own colours: tinted shades on a mono monitor, greys on a colour one. The
  // Hercules page is on a mono monitor whatever the card says.
  if (screen.HerculesPage) return {ColourSource::Shades, kHerculesPage, screen.Tint, 2, false};
  const Phosphor tint = screen.Mono ? screen.Tint : Phosphor::White;
  for (const ModePalette& entry : kModePalettes) {
    if (entry.Mode != screen.Mode) continue;
    const bool planes = screen.PlaneValues && screen.Mode == PcVideoMode::EgaMono640x350;
    return {entry.Source, screen.Cga ? entry.OnCga : entry.Entries, tint, entry.Count, planes};
  }
  return {ColourSource::PcColours, kSixteen, tint, 16, false};
}

}  // namespace beeldorama::run
