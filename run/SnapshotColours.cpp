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

// A mono display has four shades; a text picture writes them as the colour numbers 0 (off),
// 7 (normal), 8 (dim) and 15 (intense), so that it reads like a colour one.
constexpr uint8_t kShadeDim = 8;

// The display's own colours: tinted shades on a mono monitor, greys on a colour one.
Phosphor Shown(const SnapshotScreen& screen) { return screen.Mono ? screen.Tint : Phosphor::White; }

void Set(SnapshotColours& colours, const PcColour* from, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) colours.Palette[i] = from[i];
  colours.Count = count;
}

void Sixteen(const SnapshotScreen&, SnapshotColours& colours) { Set(colours, kPcColourTable, 16); }

// Mode 4. The BIOSes all start it with colour select 30h on a CGA (palette 1, intensified) or the
// attribute palette 00h 13h 15h 17h on EGA and VGA, which is the same: light cyan, light magenta
// and white on black.
void Cga320(const SnapshotScreen&, SnapshotColours& colours) {
  const PcColour four[] = {kPcColourTable[0], kPcColourTable[11], kPcColourTable[13], kPcColourTable[15]};
  Set(colours, four, 4);
}

// Mode 5 switches the colour burst off. A CGA on an RGB monitor then shows its third palette,
// cyan, red and white (intensified by the same colour select 30h). The EGA, MCGA and VGA BIOSes
// load the mode 4 palette for mode 5, so those cards show it in colour, as mode 4.
void Cga320BurstOff(const SnapshotScreen& screen, SnapshotColours& colours) {
  Cga320(screen, colours);
  if (screen.Cga) colours.Palette[2] = kPcColourTable[12];
}

// Modes 6 and 11h: black and white (colour select 3Fh, palette 17h or 3Fh); full white on a mono
// monitor.
void TwoColour(const SnapshotScreen& screen, SnapshotColours& colours) {
  const PcColour two[] = {MonoShade(Shown(screen), 0), MonoShade(Shown(screen), 3)};
  Set(colours, two, 2);
}

// Mode 0Fh drives the mono monitor's video and intensity lines: black, video, blinking video
// (shown in its visible phase) and intense video.
void EgaMono(const SnapshotScreen& screen, SnapshotColours& colours) {
  const Phosphor tint = Shown(screen);
  const PcColour four[] = {MonoShade(tint, 0), MonoShade(tint, 2), MonoShade(tint, 2), MonoShade(tint, 3)};
  Set(colours, four, 4);
  colours.MonoPlanes = screen.PlaneValues;
}

// Mode 7 on a mono display: each colour number as the shade it stands for (1-7 normal, 8 dim,
// 9-15 intense), so the picture's values are the colour numbers of the shades.
void MonoText(const SnapshotScreen& screen, SnapshotColours& colours) {
  const Phosphor tint = Shown(screen);
  for (uint8_t number = 0; number < 16; ++number)
    colours.Palette[number] = MonoShade(tint, number == 0 ? 0 : number < kShadeDim ? 2 : number == kShadeDim ? 1 : 3);
  colours.Count = 16;
}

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

uint8_t DacLevel(uint8_t sixBits) { return static_cast<uint8_t>((sixBits * 255 + 31) / 63); }

void Vga256(const SnapshotScreen& screen, SnapshotColours& colours) {
  Sixteen(screen, colours);
  uint16_t at = 16;
  for (uint8_t grey : kGreyRamp) colours.Palette[at++] = {DacLevel(grey), DacLevel(grey), DacLevel(grey)};
  for (const auto& ring : kHueRings) {
    const uint8_t low = ring[0], high = ring[4];
    // In each sixth of the ring one component climbs from low or falls from high in four steps.
    for (uint8_t sixth = 0; sixth < 6; ++sixth) {
      for (uint8_t step = 0; step < 4; ++step) {
        const uint8_t up = ring[step], down = ring[4 - step];
        const uint8_t rgb[6][3] = {
            {  up,  low, high},
            {high,  low, down},
            {high,   up,  low},
            {down, high,  low},
            { low, high,   up},
            { low, down, high}
        };
        colours.Palette[at++] = {DacLevel(rgb[sixth][0]), DacLevel(rgb[sixth][1]), DacLevel(rgb[sixth][2])};
      }
    }
  }
  while (at < 256) colours.Palette[at++] = kPcColourTable[0];
  colours.Count = 256;
}

// Mode 10h on a 64 KB EGA stores only the values 0-3; they show here as colours 0-3, not through
// the four-colour palette table of that card's BIOS.
struct ModePalette {
  PcVideoMode Mode;
  void (*Make)(const SnapshotScreen&, SnapshotColours&);
};

constexpr ModePalette kModePalettes[] = {
    {         PcVideoMode::Text40,        Sixteen},
    {   PcVideoMode::Text40Colour,        Sixteen},
    {         PcVideoMode::Text80,        Sixteen},
    {   PcVideoMode::Text80Colour,        Sixteen},
    {         PcVideoMode::Cga320,         Cga320},
    {     PcVideoMode::Cga320Grey, Cga320BurstOff},
    {         PcVideoMode::Cga640,      TwoColour},
    {         PcVideoMode::Mono80,       MonoText},
    {         PcVideoMode::Ega320,        Sixteen},
    {     PcVideoMode::Ega640x200,        Sixteen},
    { PcVideoMode::EgaMono640x350,        EgaMono},
    {     PcVideoMode::Ega640x350,        Sixteen},
    { PcVideoMode::Vga640x480Mono,      TwoColour},
    {     PcVideoMode::Vga640x480,        Sixteen},
    {PcVideoMode::Mcga320x200x256,         Vga256},
};

}  // namespace

PcColour MonoShade(Phosphor tint, uint8_t level) {
  const PcColour full = kPhosphors[static_cast<uint8_t>(tint)];
  const auto part = [level](uint8_t component) { return static_cast<uint8_t>((component * level + 1) / 3); };
  return {part(full.Red), part(full.Green), part(full.Blue)};
}

void ChooseSnapshotColours(const SnapshotScreen& screen, SnapshotColours& colours) {
  colours.MonoPlanes = false;
  // The Hercules page drives only the video line: black and normal.
  if (screen.HerculesPage) {
    const PcColour two[] = {MonoShade(screen.Tint, 0), MonoShade(screen.Tint, 2)};
    Set(colours, two, 2);
    return;
  }
  for (const ModePalette& entry : kModePalettes) {
    if (entry.Mode == screen.Mode) {
      entry.Make(screen, colours);
      return;
    }
  }
  Sixteen(screen, colours);
}

}  // namespace beeldorama::run
