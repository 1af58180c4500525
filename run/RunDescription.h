// The run's description, RUN.INI beside its snapshots (run.ini on the host), in the snapshots'
// NAME=value style: which program, which PC, what the display probe saw, and what the run was
// given. It makes a folder of snapshots one that can be judged away from the PC it came from.
#pragma once

#include <stdint.h>

#include "platform/Machine.h"
#include "run/TextBuffer.h"

namespace beeldorama::run {

// Where a run took place.
enum class RunMachine : uint8_t { EmulatedPc, Dos, BootFloppy };

// The settings as the run was given them, by the names of DOS's environment.
class SettingReader {
public:
  // False when the setting is not given; else its value, cut to the capacity.
  virtual bool Read(const char* name, char* value, uint16_t capacity) = 0;

protected:
  ~SettingReader() = default;
};

// What a real PC's ROMs say of it.
struct RealPcFacts {
  bool VideoRom = false;          // an option ROM (55h AAh) at C000:0000
  uint32_t VideoRomBytes = 0;     // its length byte times 512
  char VideoRomText[48] = {};     // its first run of printable text, cut at the end of the array
  char BiosDate[9] = {};          // F000:FFF5, eight characters as the BIOS has them
  uint8_t ModelByte = 0;          // F000:FFFE
  const char* Processor = "386";  // "386", "486", or "cpuid" for a later one (or a late 486) that has it
};

// The lines of the description; real is null on the emulated PC, adapter null on a real one;
// display is the emulated PC's name for the display found. A setting's value is read into the
// scratch room given, which must hold the longest key script. Values are escaped: printable
// ASCII as it is, \ as \\, every other byte as \xNN.
void WriteRunDescription(RunMachine machine, const char* adapter, const char* display, const ProbeFacts& probe,
                         SettingReader& settings, char* scratch, uint16_t scratchSize, const RealPcFacts* real,
                         const char* lineEnd, TextOut& text);

// Its parts, in this order: the program, the machine, its adapter (the emulated PC's) and the
// display found; what the probe and the ROMs say; the settings and keys given. A machine short of
// room writes the first and the last, which a comparison needs.
void WriteRunHead(RunMachine machine, const char* adapter, const char* display, const char* lineEnd, TextOut& text);
void WriteProbeFacts(const ProbeFacts& probe, const RealPcFacts* real, const char* lineEnd, TextOut& text);
void WriteGivenSettings(SettingReader& settings, char* scratch, uint16_t scratchSize, const char* lineEnd,
                        TextOut& text);

// A value escaped as the description writes it.
void AddEscaped(TextOut& text, const char* value, uint16_t most);

}  // namespace beeldorama::run
