#include "host/screen/MonitorPalette.h"

#include <algorithm>
#include <iterator>

namespace beeldorama::host {
namespace {

using Palette = std::vector<Rgb>;

// The colour of each phosphor at full intensity: paper white, the green of the IBM 5151's P39 and
// the amber of P3 tubes.
constexpr Rgb kPhosphors[] = {
    {0xFF, 0xFF, 0xFF}, // MonitorTint::White
    {0x33, 0xFF, 0x66}, // MonitorTint::Green
    {0xFF, 0xB0, 0x00}, // MonitorTint::Amber
};

Rgb Colour(int number) { return kPcColours[static_cast<size_t>(number)]; }

// A CGA is the one colour adapter that answers neither the EGA query nor the display-combination
// call; only it shows the palette that turning the colour burst off gives on an RGB monitor.
bool IsCga(const pc::AdapterModel& adapter) {
  return !adapter.Mono && !adapter.AnswersEgaQuery && adapter.DisplayCombination == DisplayCode::None;
}

// The display's own colours: tinted shades on a mono monitor, greys on a colour one.
MonitorTint Tint(const pc::AdapterModel& adapter, MonitorTint tint) { return adapter.Mono ? tint : MonitorTint::White; }

Palette Sixteen(const pc::AdapterModel&, MonitorTint) { return Palette(kPcColours.begin(), kPcColours.end()); }

// Mode 4. The BIOSes all start it with colour select 30h on a CGA (palette 1, intensified) or the
// attribute palette 00h 13h 15h 17h on EGA and VGA, which is the same: light cyan, light magenta
// and white on black.
Palette Cga320(const pc::AdapterModel&, MonitorTint) { return {Colour(0), Colour(11), Colour(13), Colour(15)}; }

// Mode 5 switches the colour burst off. A CGA on an RGB monitor then shows its third palette,
// cyan, red and white (intensified by the same colour select 30h). The EGA, MCGA and VGA BIOSes
// load the mode 4 palette for mode 5, so those cards show it in colour, as mode 4.
Palette Cga320BurstOff(const pc::AdapterModel& adapter, MonitorTint tint) {
  if (!IsCga(adapter)) return Cga320(adapter, tint);
  return {Colour(0), Colour(11), Colour(12), Colour(15)};
}

// Modes 6 and 11h: black and white (colour select 3Fh, palette 17h or 3Fh); full white on a mono
// monitor.
Palette TwoColour(const pc::AdapterModel& adapter, MonitorTint tint) {
  const MonitorTint shown = Tint(adapter, tint);
  return {MonoShade(shown, 0), MonoShade(shown, 3)};
}

// Mode 0Fh drives the mono monitor's video and intensity lines: black, video, blinking video
// (shown in its visible phase) and intense video.
Palette EgaMono(const pc::AdapterModel& adapter, MonitorTint tint) {
  const MonitorTint shown = Tint(adapter, tint);
  return {MonoShade(shown, 0), MonoShade(shown, 2), MonoShade(shown, 2), MonoShade(shown, 3)};
}

// Mode 7 on a mono display: each colour number as the shade it stands for (1-7 normal, 8 dim,
// 9-15 intense), so the picture's values are the colour numbers of the shades.
Palette MonoText(const pc::AdapterModel& adapter, MonitorTint tint) {
  const MonitorTint shown = Tint(adapter, tint);
  Palette palette(16, MonoShade(shown, 2));
  palette[kShadeOff] = MonoShade(shown, 0);
  palette[kShadeDim] = MonoShade(shown, 1);
  std::fill(palette.begin() + kShadeDim + 1, palette.end(), MonoShade(shown, 3));
  return palette;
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

uint8_t DacLevel(int sixBits) { return static_cast<uint8_t>((sixBits * 255 + 31) / 63); }

Palette Vga256(const pc::AdapterModel&, MonitorTint) {
  Palette palette(kPcColours.begin(), kPcColours.end());
  for (uint8_t grey : kGreyRamp) palette.push_back({DacLevel(grey), DacLevel(grey), DacLevel(grey)});
  for (const auto& ring : kHueRings) {
    const uint8_t low = ring[0], high = ring[4];
    // In each sixth of the ring one component climbs from low or falls from high in four steps.
    for (int sixth = 0; sixth < 6; ++sixth) {
      for (int step = 0; step < 4; ++step) {
        const uint8_t up = ring[step], down = ring[4 - step];
        const uint8_t rgb[6][3] = {
            {  up,  low, high},
            {high,  low, down},
            {high,   up,  low},
            {down, high,  low},
            { low, high,   up},
            { low, down, high}
        };
        palette.push_back({DacLevel(rgb[sixth][0]), DacLevel(rgb[sixth][1]), DacLevel(rgb[sixth][2])});
      }
    }
  }
  palette.resize(256, Colour(0));
  return palette;
}

// Mode 10h on a 64 KB EGA stores only the values 0-3; they show here as colours 0-3, not through
// the four-colour palette table of that card's BIOS.
struct ModePalette {
  PcVideoMode Mode;
  Palette (*Make)(const pc::AdapterModel&, MonitorTint);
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

Rgb MonoShade(MonitorTint tint, int level) {
  const Rgb full = kPhosphors[static_cast<size_t>(tint)];
  const auto part = [level](uint8_t component) { return static_cast<uint8_t>((component * level + 1) / 3); };
  return {part(full.Red), part(full.Green), part(full.Blue)};
}

std::vector<Rgb> ScreenPalette(const pc::EmulatedPc& pc, MonitorTint tint) {
  const pc::AdapterModel& adapter = pc.Adapter();
  // The Hercules page drives only the video line: black and normal.
  if (pc.HerculesGraphicsShown()) return {MonoShade(tint, 0), MonoShade(tint, 2)};
  const auto row = std::find_if(std::begin(kModePalettes), std::end(kModePalettes),
                                [&](const ModePalette& entry) { return entry.Mode == pc.VideoMode(); });
  if (row == std::end(kModePalettes)) return Sixteen(adapter, tint);
  return row->Make(adapter, tint);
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
