#include "host/terminal/TextLooks.h"

#include "host/screen/MonitorPalette.h"

namespace beeldorama::host {
namespace {

constexpr uint8_t kBlink = 0x80;

}  // namespace

LookTable TextLooks(const pc::EmulatedPc& pc, MonitorTint tint) {
  const std::vector<Rgb> palette = ScreenPalette(pc, tint);
  const bool mono = ShowsMonoText(pc);
  LookTable looks;
  for (size_t index = 0; index < looks.size(); ++index) {
    const uint8_t attribute = static_cast<uint8_t>(index);
    // Bit 7 blinks: the BIOS leaves it so on every adapter.
    const bool blinks = (attribute & kBlink) != 0;
    const CellColours colours = TextCellColours(attribute, mono);
    // The MDA shows no blink where it shows no dots.
    const bool visibleBlink = blinks && (!mono || colours.Foreground != colours.Background);
    looks[index] = {palette[colours.Foreground], palette[colours.Background], colours.Underline, visibleBlink};
  }
  return looks;
}

}  // namespace beeldorama::host
