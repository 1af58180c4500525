#include "platform/DisplayClass.h"

namespace beeldorama {
namespace {

// The Hercules card pulses bit 7 of its status port with the vertical retrace; the MDA does not.
constexpr int16_t kRetraceChangesNeeded = 10;
constexpr uint16_t kRetraceReads = 32768;

bool StatusPortPulses(Machine& machine, ProbeFacts& facts) {
  const uint8_t first = machine.InPort(Port::MonoStatus) & kMonoStatusRetraceBit;
  int16_t& changes = facts.RetraceChanges;
  facts.RetraceCounted = true;
  for (uint16_t read = 0; read < kRetraceReads; ++read) {
    if ((machine.InPort(Port::MonoStatus) & kMonoStatusRetraceBit) != first && ++changes == kRetraceChangesNeeded)
      return true;
  }
  return false;
}

DisplayCode AskCombination(Machine& machine, ProbeFacts& facts) {
  facts.CombinationAsked = true;
  facts.Combination = machine.QueryDisplayCombination();
  return facts.Combination;
}

Switch ReadSwitch(Machine& machine, const char* name) {
  char value[16];
  if (!machine.Environment(name, value, sizeof value)) return Switch::Unset;
  return JudgeSwitch(value);
}

bool IsAnalogVga(DisplayCode code) {
  return code == DisplayCode::VgaColourAnalog || code == DisplayCode::VgaMonoAnalog;
}

bool IsAnalogMcga(DisplayCode code) {
  return code == DisplayCode::McgaColourAnalog || code == DisplayCode::McgaMonoAnalog;
}

// By DisplayClass.
constexpr const char* kClassAdapters[] = {"mda", "hercules", "cga", "ega", "ega-mono", "mcga", "vga", "vga-mono"};

}  // namespace

const char* AdapterName(const Display& display) {
  if (display.Class == DisplayClass::Ega && display.Ega64k) return "ega64";
  return kClassAdapters[static_cast<uint8_t>(display.Class)];
}

Switch JudgeSwitch(const char* value) {
  switch (value[0]) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
      return Switch::Yes;
    case 'F':
    case 'f':
    case 'N':
    case 'n':
      return Switch::No;
    default:
      return Switch::Unset;
  }
}

DisplaySettings ReadDisplaySettings(Machine& machine) {
  DisplaySettings settings;
  settings.Herc = ReadSwitch(machine, "HERC");
  settings.Vga = ReadSwitch(machine, "VGA");
  settings.CgaSnowCheck = ReadSwitch(machine, "CGASNOWCHK");
  return settings;
}

Display DetectDisplay(Machine& machine, const DisplaySettings& settings) {
  Display display;
  display.CgaSnowCheck = settings.CgaSnowCheck == Switch::Yes;
  ProbeFacts& facts = display.Probe;
  const EgaInformation ega = machine.QueryEgaInformation();
  facts.Ega = ega;
  facts.StartMode = machine.VideoMode();
  display.Ega64k = ega.Present && ega.MemoryCode == 0;

  if (facts.StartMode == PcVideoMode::Mono80) {
    if (ega.Present && ega.MonoMonitor) {
      const bool vga =
          settings.Vga == Switch::Yes || (settings.Vga != Switch::No && IsAnalogVga(AskCombination(machine, facts)));
      display.Class = vga ? DisplayClass::VgaMono : DisplayClass::EgaMono;
    } else if (settings.Herc == Switch::Yes) {
      display.Class = DisplayClass::Hercules;
    } else if (settings.Herc == Switch::No) {
      display.Class = DisplayClass::Mda;
    } else {
      display.Class = StatusPortPulses(machine, facts) ? DisplayClass::Hercules : DisplayClass::Mda;
    }
    return display;
  }

  display.Class = ega.Present ? DisplayClass::Ega : DisplayClass::Cga;
  if (display.Class == DisplayClass::Ega && settings.Vga == Switch::Yes) {
    display.Class = DisplayClass::Vga;
  } else if (settings.Vga != Switch::No) {
    const DisplayCode code = AskCombination(machine, facts);
    if (IsAnalogVga(code))
      display.Class = DisplayClass::Vga;
    else if (IsAnalogMcga(code))
      display.Class = DisplayClass::Mcga;
  }
  return display;
}

}  // namespace beeldorama
