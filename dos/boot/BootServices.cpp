#include "dos/boot/BootFloppy.h"
#include "dos/boot/BootSettings.h"
#include "dos/boot/FloppyDisk.h"
#include "dos/machine/Bios.h"
#include "dos/machine/Hardware.h"
#include "dos/machine/Services.h"
#include "dos/runtime/TextLength.h"
#include "dos/session/DosFile.h"
#include "dos/session/RunSettings.h"
#include "dos/session/SnapshotFolder.h"
#include "run/FileTexts.h"
#include "run/SnapshotFiles.h"
#include "run/TextBuffer.h"

extern "C" uint8_t bootDrive;  // BootStart.S: the BIOS's number of the floppy it booted from

namespace beeldorama::boot {
namespace {

using dos::kTeletype;
using dos::Registers;
using run::TextBuffer;

constexpr const char* kSettingsFile = "BEELD.CFG";
constexpr const char* kStatusFile = "STATUS.TXT";
constexpr const char* kDefaultFolder = "A:\\";
constexpr uint16_t kMostFolder = dos::SnapshotFolder::kMostFolder;
constexpr const char* kRestartLine = "De diskette mag eruit. Bij de volgende toets start de pc opnieuw.";
// A CD cannot be written: nothing the run made is kept, whatever BEELD.CFG asked for.
constexpr const char* kCdRestartLine = "Er is niets opgeslagen (een cd). Bij de volgende toets start de pc opnieuw.";

// El Torito's query of a CD's floppy emulation (INT 13h AX=4B01h): its packet says the size and the
// kind of medium emulated; a BIOS without it, or a real floppy, answers with the carry set.
constexpr uint16_t kEmulationStatus = 0x4B01;
constexpr uint8_t kEmulationPacketSize = 0x13;
constexpr uint8_t kEmulatedMediumMask = 0x0F;  // 1 to 3: a 1.2 MB, 1.44 MB or 2.88 MB floppy

struct ErrorText {
  FileError Error;
  uint16_t DosError;
  const char* Text;
};

// clang-format off
// What the floppy's errors are called in DOS's codes and in words.
constexpr ErrorText kErrorTexts[] = {
    {FileError::NotFound,       dos::kDosFileNotFound,      run::kReasonFileMissing},
    {FileError::PathNotFound,   dos::kDosPathNotFound,      run::kReasonFolderMissing},
    {FileError::Exists,         dos::kDosFileExists,        run::kReasonNameTaken},
    {FileError::DiskFull,       dos::kDiskFull,             run::kReasonDiskFull},
    {FileError::FolderFull,     dos::kFolderFull,           run::kReasonRootFolderFull},
    {FileError::BadName,        dos::kDosPathNotFound,      run::kReasonNameNot83},
    {FileError::TooManyOpen,    dos::kDosTooManyOpenFiles,  run::kReasonTooManyOpen},
    {FileError::WriteProtected, dos::kDosWriteProtected,    run::kReasonWriteProtected},
    {FileError::NotReady,       dos::kDosDriveNotReady,     run::kReasonNotReady},
    {FileError::DiskFault,      dos::kDosGeneralFailure,    run::kReasonDiskFault},
    {FileError::NotFat12,       dos::kDosGeneralFailure,    run::kReasonNotFat12},
};
// clang-format on

FloppyDisk& Disk() {
  static FloppyDisk disk(bootDrive);
  return disk;
}

BootSettings settings;
bool accepted = false;
bool scripted = false;
char snapshotFolder[80];
bool haveSnapshotFolder = false;
bool recordsByDefault = false;

template <uint16_t N>
void AddReason(TextBuffer<N>& text, FileError error) {
  for (const ErrorText& entry : kErrorTexts)
    if (entry.Error == error) text.Add(entry.Text);
}

void Print(const char* text) {
  for (; *text != '\0'; ++text) {
    Registers r;
    r.Ax = static_cast<uint16_t>(kTeletype << 8 | static_cast<uint8_t>(*text));
    r.Bx = dos::kTeletypeGreyOnPage0;
    dos::Interrupt0x10(r);
  }
}

[[noreturn]] void FolderFails(dos::DosMachine& machine, const char* problem, FileError error) {
  TextBuffer<200> message;
  message.Add(run::kSnapshotFolderSetting);
  dos::AddShown(message, snapshotFolder, dos::TextLength(snapshotFolder));
  message.Add(": ").Add(problem);
  if (error != FileError::None) {
    message.Add(" (");
    AddReason(message, error);
    message.Add(")");
  }
  machine.Terminate(dos::kSettingStatus, message.Text());
}

void ReadSettingsFile(dos::DosMachine& machine) {
  File file;
  const FileError opened = Floppy().OpenExisting(kSettingsFile, file);
  if (opened == FileError::NotFound) return;
  TextBuffer<120> message;
  FileError error = opened;
  if (error == FileError::None) {
    char piece[128];
    uint16_t done = 0;
    do {
      error = Floppy().Read(file, piece, sizeof piece, done);
      if (error == FileError::None && !settings.Take(piece, done))
        machine.Terminate(dos::kSettingStatus, settings.Problem());
    } while (error == FileError::None && done != 0);
    Floppy().Close(file);
  }
  if (error != FileError::None) {
    message.Add("beeldorama: ").Add(kSettingsFile).Add(" is niet te lezen (");
    AddReason(message, error);
    message.Add(")");
    machine.Terminate(dos::kSettingStatus, message.Text());
  }
  if (!settings.Finish()) machine.Terminate(dos::kSettingStatus, settings.Problem());
}

// A run from the floppy records unless BEELD.CFG says otherwise (an empty value): into a folder of
// its own at the top of the floppy, or in the folder BEELD.CFG names, made when it is missing.
void PrepareSnapshotFolder(dos::DosMachine& machine) {
  // The status file is written whole or not at all: the snapshots leave room for it.
  Floppy().KeepRoom(true);
  if (!settings.Find("BEELDORAMA_SNAPSHOTS", snapshotFolder, sizeof snapshotFolder)) {
    dos::CopyText(snapshotFolder, kDefaultFolder);
    recordsByDefault = true;
    haveSnapshotFolder = true;
    return;
  }
  uint16_t length = dos::TextLength(snapshotFolder);
  if (length == 0) return;
  haveSnapshotFolder = true;
  if (length > kMostFolder) return;  // the session's own check names it
  // The volume is the boot floppy's; a path on another drive would land there too.
  const char bootLetter = static_cast<char>('A' + bootDrive);
  if (length >= 2 && snapshotFolder[1] == ':' && (snapshotFolder[0] & ~0x20) != bootLetter) {
    TextBuffer<64> only;
    only.Add("kies een map op ").AddCharacter(bootLetter).Add(":, de diskette waarvan de pc startte");
    FolderFails(machine, only.Text(), FileError::None);
  }
  // Made without the separators a name may end in.
  char folder[sizeof snapshotFolder];
  for (uint16_t i = 0; i <= length; ++i) folder[i] = snapshotFolder[i];
  while (length > 1 && (folder[length - 1] == '\\' || folder[length - 1] == '/') && folder[length - 2] != ':')
    folder[--length] = '\0';
  const FileError made = Floppy().MakeFolder(folder);
  if (made != FileError::None && made != FileError::Exists) FolderFails(machine, run::kFolderUnwritable, made);
}

// The run's status beside its snapshots, for whoever reads the floppy afterwards.
void WriteStatus(uint8_t status, const char* message) {
  // In the run's own folder; in the folder named when none could be made.
  const dos::SnapshotFolder* run = dos::SnapshotFolder::Opened();
  if (run == nullptr && !haveSnapshotFolder) return;
  TextBuffer<96> path;
  path.Add(run != nullptr ? run->Folder() : snapshotFolder);
  if (path.Text()[path.Length() - 1] != '\\') path.AddCharacter('\\');
  path.Add(kStatusFile);
  TextBuffer<300> text;
  text.AddNumber(status).Add("\r\n");
  if (message != nullptr && *message != '\0') text.Add(message).Add("\r\n");
  Floppy().KeepRoom(false);
  File file;
  if (Floppy().CreateNew(path.Text(), file) != FileError::None) return;
  uint16_t done;
  FileError error = Floppy().Write(file, text.Text(), text.Length(), done);
  const FileError closed = Floppy().Close(file);
  if (error == FileError::None) error = closed;
  if (error != FileError::None || done != text.Length()) Floppy().Delete(path.Text());
}

// A warm start, without the memory test: the keyboard controller pulses the reset line; should
// it not, the BIOS's start address.
[[noreturn]] void Restart() {
  dos::SetFarSegment(dos::kBiosDataSegment);
  dos::SetFarWord(dos::kBiosWarmBootFlag, dos::kWarmBoot);
  while ((dos::InByte(dos::kKeyboardControllerStatus) & dos::kKeyboardInputFull) != 0) {
  }
  dos::OutByte(dos::kKeyboardControllerCommand, dos::kKeyboardPulseReset);
  asm volatile("ljmpw %0, $0" : : "i"(dos::kResetSegment));
  __builtin_unreachable();
}

bool BootedFromCd() {
  static uint8_t packet[kEmulationPacketSize];
  packet[0] = 0;
  Registers r;
  r.Ax = kEmulationStatus;
  r.Dx = bootDrive;
  r.Si = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(packet));
  dos::Interrupt0x13(r);
  return !r.Carry && packet[0] == kEmulationPacketSize && (packet[1] & kEmulatedMediumMask) != 0;
}

}  // namespace

Volume& Floppy() {
  static Volume volume;
  return volume;
}

uint16_t DosError(FileError error) {
  for (const ErrorText& entry : kErrorTexts)
    if (entry.Error == error) return entry.DosError;
  return 0;
}

void StartFromFloppy(dos::DosMachine& machine) {
  FileError error = Floppy().Mount(Disk());
  if (error == FileError::None) {
    Disk().SetGeometry(Floppy().SectorsPerTrack(), Floppy().Heads());
  } else {
    TextBuffer<96> message;
    message.Add("beeldorama: de diskette is niet te lezen (");
    AddReason(message, error);
    message.Add(")");
    machine.Terminate(dos::kSettingStatus, message.Text());
  }
  ReadSettingsFile(machine);
  PrepareSnapshotFolder(machine);
}

void SettingsAccepted() {
  accepted = true;
  char keys[2];
  scripted = settings.Find("BEELDORAMA_KEYS", keys, sizeof keys);
}

}  // namespace beeldorama::boot

namespace beeldorama::dos {

bool ReadSetting(const char* name, char* value, uint16_t capacity) {
  if (!SameText(name, "BEELDORAMA_SNAPSHOTS")) return boot::settings.Find(name, value, capacity);
  if (!boot::haveSnapshotFolder || capacity <= TextLength(boot::snapshotFolder)) return false;
  CopyText(value, boot::snapshotFolder);
  return true;
}

run::RunMachine ThisMachine() { return run::RunMachine::BootFloppy; }

bool DescribeRun(DosMachine&, const Display&, SnapshotFolder&) { return true; }

bool RecordsByDefault() { return boot::recordsByDefault; }

// A fresh text screen in the mode the PC started in, the message, and a restart: at once after a
// key script (with its status beside the snapshots), else at a key.
void EndRun(uint8_t status, const char* message) {
  Registers mode;
  mode.Ax = FunctionAx(VideoFunction::CurrentMode);
  Interrupt0x10(mode);
  mode.Ax &= kVideoModeMask;  // AH 0: set that mode again
  Interrupt0x10(mode);
  if (message != nullptr && *message != '\0') {
    boot::Print(message);
    boot::Print("\r\n");
  }
  if (boot::accepted && boot::scripted) {
    boot::WriteStatus(status, message);
    boot::Floppy().FlushAll();
    boot::Restart();
  }
  boot::Floppy().FlushAll();
  boot::Print(boot::BootedFromCd() ? boot::kCdRestartLine : boot::kRestartLine);
  Registers key;
  key.Ax = FunctionAx(KeyboardFunction::Read);
  Interrupt0x16(key);
  boot::Restart();
}

}  // namespace beeldorama::dos
