#include "run/RunDescription.h"

#ifndef BEELDORAMA_VERSION
#error "BEELDORAMA_VERSION comes from the CMake project's version"
#endif

namespace beeldorama::run {
namespace {

constexpr const char* kMachineNames[] = {"emulated", "dos", "boot"};  // by RunMachine
struct GivenSetting {
  const char* Setting;
  const char* Line;
};
constexpr GivenSetting kGivenSettings[] = {
    {           "HERC",       "HERC"},
    {            "VGA",        "VGA"},
    {     "CGASNOWCHK", "CGASNOWCHK"},
    {"BEELDORAMA_KEYS",       "keys"},
};
// The longest value a line carries: a whole key script, escaped.
constexpr uint16_t kMostValue = 60000;

void AddLine(TextOut& text, const char* name, const char* value, const char* lineEnd) {
  text.Add(name).AddCharacter('=');
  AddEscaped(text, value, kMostValue);
  text.Add(lineEnd);
}

void AddHexLine(TextOut& text, const char* name, uint8_t value, const char* lineEnd) {
  text.Add(name).AddCharacter('=').AddHex(value).Add(lineEnd);
}

void AddNumberLine(TextOut& text, const char* name, uint32_t value, const char* lineEnd) {
  text.Add(name).AddCharacter('=').AddNumber(value).Add(lineEnd);
}

}  // namespace

void AddEscaped(TextOut& text, const char* value, uint16_t most) {
  for (uint16_t i = 0; value[i] != '\0' && i < most; ++i) {
    const uint8_t byte = static_cast<uint8_t>(value[i]);
    if (byte == '\\')
      text.Add("\\\\");
    else if (byte >= 0x20 && byte < 0x7F)
      text.AddCharacter(static_cast<char>(byte));
    else
      text.Add("\\x").AddHex(byte);
  }
}

void WriteRunHead(RunMachine machine, const char* adapter, const char* display, const char* lineEnd, TextOut& text) {
  AddLine(text, "version", BEELDORAMA_VERSION, lineEnd);
  AddLine(text, "machine", kMachineNames[static_cast<uint8_t>(machine)], lineEnd);
  if (adapter != nullptr) AddLine(text, "adapter", adapter, lineEnd);
  AddLine(text, "display", display, lineEnd);
}

void WriteProbeFacts(const ProbeFacts& probe, const RealPcFacts* real, const char* lineEnd, TextOut& text) {
  AddHexLine(text, "start_mode", static_cast<uint8_t>(probe.StartMode), lineEnd);
  if (probe.Ega.Present) {
    AddNumberLine(text, "ega_memory_code", probe.Ega.MemoryCode, lineEnd);
    AddLine(text, "ega_monitor", probe.Ega.MonoMonitor ? "mono" : "colour", lineEnd);
  } else {
    AddLine(text, "ega_bios", "none", lineEnd);
  }
  if (probe.CombinationAsked) AddHexLine(text, "display_code", static_cast<uint8_t>(probe.Combination), lineEnd);
  if (probe.RetraceCounted)
    AddNumberLine(text, "retrace_changes", static_cast<uint16_t>(probe.RetraceChanges), lineEnd);
  if (real == nullptr) return;
  if (real->VideoRom) {
    AddNumberLine(text, "video_rom_bytes", real->VideoRomBytes, lineEnd);
    AddLine(text, "video_rom_text", real->VideoRomText, lineEnd);
  } else {
    AddLine(text, "video_rom", "none", lineEnd);
  }
  AddLine(text, "bios_date", real->BiosDate, lineEnd);
  AddHexLine(text, "model_byte", real->ModelByte, lineEnd);
  AddLine(text, "processor", real->Processor, lineEnd);
}

void WriteGivenSettings(SettingReader& settings, char* scratch, uint16_t scratchSize, const char* lineEnd,
                        TextOut& text) {
  for (const GivenSetting& given : kGivenSettings)
    if (settings.Read(given.Setting, scratch, scratchSize)) AddLine(text, given.Line, scratch, lineEnd);
}

void WriteRunDescription(RunMachine machine, const char* adapter, const char* display, const ProbeFacts& probe,
                         SettingReader& settings, char* scratch, uint16_t scratchSize, const RealPcFacts* real,
                         const char* lineEnd, TextOut& text) {
  WriteRunHead(machine, adapter, display, lineEnd, text);
  WriteProbeFacts(probe, real, lineEnd, text);
  WriteGivenSettings(settings, scratch, scratchSize, lineEnd, text);
}

}  // namespace beeldorama::run
