#include "dos/boot/MemoryTestStart.h"

#include "dos/boot/BootFloppy.h"
#include "dos/machine/Bios.h"
#include "dos/machine/Services.h"
#include "dos/runtime/TextLength.h"
#include "dos/session/RunSettings.h"
#include "dos/session/SnapshotFolder.h"

extern "C" {
// BootStart.S: to segment:0000h with the boot drive in DL, as the boot sector starts this program.
[[noreturn]] void StartLoadedProgram(uint16_t segment);
}

namespace beeldorama::boot {
namespace {

constexpr char kProgramFile[] = "GEHEUGEN.BIN";
// After the data's 64 KB page (3000h) and the scratch segment's (4000h), below the display memory.
constexpr uint16_t kLoadSegment = 0x5000;
constexpr uint32_t kMostProgramBytes = 0x20000;
constexpr uint16_t kPieceBytes = 512;

}  // namespace

void StartMemoryTestIfAsked(dos::DosMachine& machine) {
  char value[8];
  if (!dos::ReadSetting("BEELDORAMA_MEMTEST", value, sizeof value) || dos::SameText(value, "off")) return;
  if (!dos::SameText(value, "on"))
    machine.Terminate(dos::kSettingStatus, "beeldorama: BEELD.CFG: BEELDORAMA_MEMTEST is on of off");
  File file;
  FileError error = Floppy().OpenExisting(kProgramFile, file);
  uint32_t loaded = 0;
  while (error == FileError::None) {
    uint8_t piece[kPieceBytes];
    uint16_t done = 0;
    error = Floppy().Read(file, piece, sizeof piece, done);
    if (error != FileError::None || done == 0) break;
    if (loaded + done > kMostProgramBytes) break;
    // A segment a paragraph on, so that each piece lies within its segment's first 64 KB.
    dos::SetFarSegment(static_cast<uint16_t>(kLoadSegment + (loaded >> 4)));
    for (uint16_t i = 0; i < done; ++i) dos::SetFarByte(static_cast<uint16_t>((loaded & 15) + i), piece[i]);
    loaded += done;
  }
  if (error == FileError::None) Floppy().Close(file);
  if (error != FileError::None || loaded == 0) {
    run::TextBuffer<96> message;
    message.Add("beeldorama: ").Add(kProgramFile).Add(" is niet te lezen");
    if (error != FileError::None) {
      message.Add(" (");
      dos::AddDosReason(message, DosError(error));
      message.Add(")");
    }
    machine.Terminate(dos::kSettingStatus, message.Text());
  }
  StartLoadedProgram(kLoadSegment);
}

}  // namespace beeldorama::boot
