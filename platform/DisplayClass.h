// What kind of display the program runs on, found once at start.
#pragma once

#include "platform/Machine.h"
#include "platform/Types.h"

namespace beeldorama {

enum class DisplayClass : uint8_t { Mda, Hercules, Cga, Ega, EgaMono, Mcga, Vga, VgaMono };

constexpr uint16_t ClassBit(DisplayClass displayClass) {
  return static_cast<uint16_t>(1u << static_cast<uint8_t>(displayClass));
}

constexpr bool IsMono(DisplayClass displayClass) {
  return displayClass == DisplayClass::Mda || displayClass == DisplayClass::Hercules ||
         displayClass == DisplayClass::EgaMono || displayClass == DisplayClass::VgaMono;
}

// An environment switch judged by the first letter of its value.
enum class Switch : uint8_t { Unset, Yes, No };

struct DisplaySettings {
  Switch Herc = Switch::Unset;
  Switch Vga = Switch::Unset;
  Switch CgaSnowCheck = Switch::Unset;
};

struct Display {
  DisplayClass Class = DisplayClass::Mda;
  bool Ega64k = false;        // mode 9 has four colours
  bool CgaSnowCheck = false;  // text output waits for the horizontal retrace
  ProbeFacts Probe;
};

// The emulated PC's name for an adapter of the display's kind: what a verdict compares with.
const char* AdapterName(const Display& display);

Switch JudgeSwitch(const char* value);
DisplaySettings ReadDisplaySettings(Machine& machine);
Display DetectDisplay(Machine& machine, const DisplaySettings& settings);

}  // namespace beeldorama
