#include "host/TextLooks.h"

#include "host/MonitorPalette.h"

namespace beeldorama::host {
namespace {

constexpr uint8_t kBlink = 0x80;

struct ShadeNumbers {
  uint8_t Foreground, Background;
  bool Underline;
};

// The MDA's decoding of an attribute, as the picture draws it: nothing in the colour fields
// shows nothing; background 7 on foreground 0 is reverse video (dim dots with intensity); the
// rest are normal or intense dots on black, underlined for foreground 1 on background 0.
ShadeNumbers MonoShades(uint8_t attribute) {
  const uint8_t fields = attribute & 0x77;
  const bool intense = (attribute & 0x08) != 0;
  if (fields == 0x00) return {kShadeOff, kShadeOff, false};
  if (fields == 0x70) return {intense ? kShadeDim : kShadeOff, kShadeNormal, false};
  return {intense ? kShadeIntense : kShadeNormal, kShadeOff, fields == 0x01};
}

}  // namespace

LookTable TextLooks(const pc::EmulatedPc& pc, MonitorTint tint) {
  const std::vector<Rgb> palette = ScreenPalette(pc, tint);
  const bool mono = pc.CurrentVideoMode() == PcVideoMode::Mono80;
  LookTable looks;
  for (size_t index = 0; index < looks.size(); ++index) {
    const uint8_t attribute = static_cast<uint8_t>(index);
    // Bit 7 blinks: the BIOS leaves it so on every adapter.
    const bool blinks = (attribute & kBlink) != 0;
    if (mono) {
      const ShadeNumbers shades = MonoShades(attribute);
      looks[index] = {palette[shades.Foreground], palette[shades.Background], shades.Underline,
                      blinks && shades.Foreground != shades.Background};
    } else {
      looks[index] = {palette[attribute & 0x0F], palette[attribute >> 4 & 0x07], false, blinks};
    }
  }
  return looks;
}

}  // namespace beeldorama::host
