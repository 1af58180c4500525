#include "dos/Session.h"

#include "dos/Bios.h"
#include "dos/DosFile.h"
#include "dos/PngWriter.h"

namespace beeldorama::dos {
namespace {

constexpr uint32_t kTimerClockHz = 1193182;
constexpr uint32_t kStepsPerTick = 32;
constexpr uint16_t kMostFolder = 64;

// Two-colour screens: black and white.
constexpr PaletteColour kMonochrome[16] = {
    {0x00, 0x00, 0x00},
    {0xFF, 0xFF, 0xFF}
};

// DOS's error codes (and the short write of a full disk) in words.
struct DosReason {
  uint16_t Error;
  const char* Text;
};
constexpr DosReason kDosReasons[] = {
    {           kDiskFull,                       "de schijf is vol"},
    {    kDosPathNotFound,                    "de map bestaat niet"},
    {kDosTooManyOpenFiles,                 "te veel open bestanden"},
    {    kDosAccessDenied,                           "geen toegang"},
    {  kDosWriteProtected, "de schijf is beveiligd tegen schrijven"},
    {   kDosDriveNotReady,              "het station is niet klaar"},
    {      kDosFileExists,   "er staat al een bestand met die naam"},
};

// A name of a run's: NNN.anything (NNN three digits or more; its temporary files too) or the
// speaker's log.
bool IsSnapshotName(const char* name) {
  static constexpr const char* kLog = "SPEAKER.LOG";
  uint16_t same = 0;
  while (name[same] != '\0' && name[same] == kLog[same]) ++same;
  if (name[same] == kLog[same]) return true;
  uint16_t digits = 0;
  while (name[digits] >= '0' && name[digits] <= '9') ++digits;
  return digits >= 3 && name[digits] == '.';
}

bool ComesBefore(const char* name, const char* other) {
  while (*name != '\0' && *name == *other) {
    ++name;
    ++other;
  }
  return static_cast<uint8_t>(*name) < static_cast<uint8_t>(*other);
}

template <uint16_t N>
void AddReason(TextBuffer<N>& text, uint16_t error) {
  for (const DosReason& reason : kDosReasons) {
    if (reason.Error == error) {
      text.Add(reason.Text);
      return;
    }
  }
  text.Add("DOS-fout ").AddNumber(error);
}

}  // namespace

// The first of another run's files in name order; empty when the folder holds none (or is not there).
void Session::FindSnapshotFile(char (&found)[13]) {
  found[0] = '\0';
  Path("*.*");
  for (bool more = FindFirst(path_.Text()); more; more = FindNext()) {
    const char* name = FoundName();
    if (!IsSnapshotName(name) || (found[0] != '\0' && !ComesBefore(name, found))) continue;
    uint16_t i = 0;
    for (; name[i] != '\0' && i + 1u < sizeof found; ++i) found[i] = name[i];
    found[i] = '\0';
  }
}

[[noreturn]] void Session::SettingFails(const char* variable, const char* value, const char* problem) {
  message_.Clear();
  message_.Add("beeldorama: ").Add(variable).Add("=").Add(value).Add(": ").Add(problem);
  machine_.Terminate(kSettingStatus, message_.Text());
}

void Session::ReadSettings() {
  static char value[600];
  if (machine_.Environment("BEELDORAMA_KEYS", value, sizeof value)) {
    uint16_t length = 0;
    while (value[length] != '\0') ++length;
    if (length + 1u >= sizeof value) SettingFails("BEELDORAMA_KEYS", "...", "het script is te lang");
    char bad[24];
    if (!script_.Parse(value, bad, sizeof bad)) {
      TextBuffer<48> problem;
      problem.Add("onbekende toets \"").Add(bad).Add("\"");
      message_.Clear();
      message_.Add("beeldorama: BEELDORAMA_KEYS=").Add(value).Add(": ").Add(problem.Text());
      message_.Add(
          "; kies uit: een teken, Esc, Enter, Space, Tab, Backspace, F1-F12, Up, Down, Left, Right, Home, "
          "End, PgUp, PgDn, Ins, Del, Alt+<letter>, Ctrl+<letter>, (groep)");
      machine_.Terminate(kSettingStatus, message_.Text());
    }
    scripted_ = true;
  }
  if (machine_.Environment("BEELDORAMA_SNAPSHOTS", folder_, sizeof folder_)) {
    uint16_t length = 0;
    while (folder_[length] != '\0') ++length;
    if (length == 0 || length > kMostFolder)
      SettingFails("BEELDORAMA_SNAPSHOTS", folder_, "map is niet te beschrijven (de naam is leeg of te lang)");
    // Numbering starts at 001: another run's snapshots would be in the way.
    char used[13];
    FindSnapshotFile(used);
    if (used[0] != '\0') {
      TextBuffer<80> problem;
      problem.Add("de map heeft al snapshots (").Add(used).Add("); kies een lege of nieuwe map");
      SettingFails("BEELDORAMA_SNAPSHOTS", folder_, problem.Text());
    }
    // The folder must exist and take files: SPEAKER.LOG starts empty there, as the run begins, and
    // stays open, so the tones go into this run's own log only.
    snapshots_ = true;
    Path("SPEAKER.LOG");
    const uint16_t error = log_.CreateNew(path_.Text());
    if (error != 0) {
      TextBuffer<96> problem;
      problem.Add("map is niet te beschrijven (");
      AddReason(problem, error);
      problem.Add(")");
      SettingFails("BEELDORAMA_SNAPSHOTS", folder_, problem.Text());
    }
  }
}

void Session::Path(const char* name) {
  path_.Clear();
  path_.Add(folder_);
  const char last = folder_[0] == '\0' ? '\\' : path_.Text()[path_.Length() - 1];
  if (last != '\\' && last != '/' && last != ':') path_.AddCharacter('\\');
  path_.Add(name);
}

void Session::NumberedPath(uint16_t number, const char* extension) {
  char name[8] = {static_cast<char>('0' + number / 100 % 10),
                  static_cast<char>('0' + number / 10 % 10),
                  static_cast<char>('0' + number % 10),
                  '.',
                  extension[0],
                  extension[1],
                  extension[2],
                  '\0'};
  Path(name);
}

bool Session::Fail(uint16_t dosError) {
  failed_ = true;
  message_.Clear();
  message_.Add("beeldorama: BEELDORAMA_SNAPSHOTS: kan ").Add(path_.Text()).Add(" niet schrijven: ");
  AddReason(message_, dosError);
  return false;
}

bool Session::ScreenChanged() {
  // Nothing drawn since the last look: the same screen.
  if (haveLast_ && machine_.ScreenWrites() == lastWrites_) return false;
  lastWrites_ = machine_.ScreenWrites();
  const uint16_t cursorShape = machine_.CursorShape();
  Registers r;
  r.Ax = 0x0300;
  Interrupt0x10(r);
  uint32_t sum = machine_.Video().Checksum();
  sum = (sum ^ static_cast<uint8_t>(machine_.VideoMode())) * 16777619u;
  sum = (sum ^ (machine_.HerculesPageShown() ? 1u : 0u)) * 16777619u;
  sum = (sum ^ cursorShape) * 16777619u;
  sum = (sum ^ r.Dx) * 16777619u;
  const bool changed = !haveLast_ || sum != lastChecksum_;
  haveLast_ = true;
  lastChecksum_ = sum;
  return changed;
}

uint16_t Session::WriteContent(DosFile& file, Part part) {
  const VideoLayout& layout = *machine_.Video().Current();
  if (part == Part::Picture) {
    const bool twoColours = machine_.HerculesPageShown() || layout.Mode == PcVideoMode::Cga640 ||
                            layout.Mode == PcVideoMode::Vga640x480Mono;
    return WritePng(file, machine_.Video(), twoColours ? kMonochrome : kPcColourTable, 16);
  }
  if (part == Part::Info) return file.Write(info_.Text(), info_.Length());
  // One row a line: the characters (NUL and 255 show as blanks), or each cell's attribute in hex.
  for (uint8_t row = 0; row < layout.Rows; ++row) {
    TextBuffer<164> line;
    for (uint8_t column = 0; column < layout.Columns; ++column) {
      const CharacterCell cell = machine_.ReadCell(row, column);
      if (part == Part::Attributes)
        line.AddHex(cell.Attribute);
      else
        line.AddCharacter(cell.Character == 0 || cell.Character == 255 ? ' ' : static_cast<char>(cell.Character));
    }
    line.Add("\r\n");
    if (const uint16_t error = file.Write(line.Text(), line.Length())) return error;
  }
  return 0;
}

// Written beside its place as a new file and renamed onto a free name, so none is ever left
// half-written and nothing that was there is replaced.
bool Session::WriteWhole(const char* extension, Part part) {
  NumberedPath(static_cast<uint16_t>(number_ + 1), "TMP");
  temporary_.Clear();
  temporary_.Add(path_.Text());
  DosFile file;
  uint16_t error = file.CreateNew(temporary_.Text());
  // A file that was there under the temporary name is not this run's to take away.
  if (error != 0) return Fail(error);
  error = WriteContent(file, part);
  const uint16_t closed = file.Close();
  if (error == 0) error = closed;
  NumberedPath(static_cast<uint16_t>(number_ + 1), extension);
  if (error == 0) error = RenameFile(temporary_.Text(), path_.Text());
  if (error != 0) {
    DeleteFile(temporary_.Text());
    return Fail(error);
  }
  return true;
}

bool Session::WriteSnapshot(uint32_t ticks) {
  const VideoLayout& layout = *machine_.Video().Current();
  const bool graphics = layout.Kind != Layout::Text;
  const uint16_t number = static_cast<uint16_t>(number_ + 1);
  // The .INF comes last and makes the snapshot whole; without it the files this snapshot made go too.
  const char* made[2] = {};
  uint16_t madeCount = 0;
  const auto write = [&](const char* extension, Part part) {
    if (!WriteWhole(extension, part)) return false;
    made[madeCount++] = extension;
    return true;
  };
  bool ok = graphics ? write("PNG", Part::Picture) : write("TXT", Part::Characters) && write("ATR", Part::Attributes);
  if (ok) {
    info_.Clear();
    info_.Add("pc_mode=").AddHex(static_cast<uint8_t>(machine_.VideoMode())).Add("\r\n");
    info_.Add("columns=").AddNumber(layout.Columns).Add("\r\nrows=").AddNumber(layout.Rows).Add("\r\n");
    const uint16_t shape = machine_.CursorShape();
    Registers r;
    r.Ax = 0x0300;
    Interrupt0x10(r);
    if (!graphics && (shape >> 8 & kCursorOffStartLine) == 0)
      info_.Add("cursor=").AddNumber((r.Dx >> 8) + 1u).Add(",").AddNumber((r.Dx & 0xFF) + 1u).Add("\r\n");
    else
      info_.Add("cursor=hidden\r\n");
    if (graphics) info_.Add("pixels=").AddNumber(layout.Width).Add("x").AddNumber(layout.Height).Add("\r\n");
    if (machine_.HerculesPageShown()) info_.Add("hercules=graphics\r\n");
    info_.Add("ticks=").AddNumber(ticks).Add("\r\n");
    ok = WriteWhole("INF", Part::Info);
  }
  if (!ok) {
    for (uint16_t i = 0; i < madeCount; ++i) {
      NumberedPath(number, made[i]);
      DeleteFile(path_.Text());
    }
    return false;
  }
  number_ = number;
  return true;
}

void Session::ToneChanged(bool on, uint16_t divisor, uint32_t steps) {
  const uint16_t next = static_cast<uint16_t>((notesWritten_ + 1) % kToneNotes);
  if (next == notesRead_) return;
  notes_[notesWritten_] = {on, divisor, steps, number_};
  notesWritten_ = next;
}

bool Session::AppendToneLine(const char* line, uint16_t length) {
  Path("SPEAKER.LOG");
  const uint32_t whole = log_.Position();
  uint16_t error = log_.Write(line, length);
  // A full disk may have taken part of the line; the log keeps whole lines only.
  if (error != 0) log_.Truncate(whole);
  const uint16_t flushed = log_.Flush();
  if (error == 0) error = flushed;
  return error == 0 || Fail(error);
}

// Each tone once it has ended: the snapshot shown when it began, its frequency, its length in ticks.
void Session::LogTones() {
  while (notesRead_ != notesWritten_) {
    const ToneNote note = notes_[notesRead_];
    notesRead_ = static_cast<uint16_t>((notesRead_ + 1) % kToneNotes);
    if (note.On) {
      toneStarted_ = true;
      toneStart_ = note;
      continue;
    }
    if (!toneStarted_) continue;
    toneStarted_ = false;
    if (!snapshots_ || failed_) continue;
    TextBuffer<48> line;
    const uint32_t divisor = toneStart_.Divisor == 0 ? 0x10000u : toneStart_.Divisor;
    line.AddNumber(toneStart_.Mark).Add(" ").AddNumber((kTimerClockHz + divisor / 2) / divisor).Add(" ");
    line.AddNumber(note.Steps / kStepsPerTick);
    // A step is 1/32 tick: at most five decimals, without trailing zeros.
    uint32_t fraction = note.Steps % kStepsPerTick * 3125;
    if (fraction != 0) {
      line.Add(".");
      for (uint32_t place = 10000; place > 0 && fraction != 0; place /= 10) {
        line.AddCharacter(static_cast<char>('0' + fraction / place));
        fraction %= place;
      }
    }
    line.Add("\r\n");
    if (!AppendToneLine(line.Text(), line.Length())) return;
  }
}

void Session::KeyboardEmpty() {
  if (snapshots_ && !failed_) {
    const uint32_t ticks = machine_.TimerTicks();
    if (ScreenChanged() && !WriteSnapshot(ticks)) machine_.Terminate(kSettingStatus, message_.Text());
  }
  LogTones();
  if (failed_) machine_.Terminate(kSettingStatus, message_.Text());
  if (!scripted_) return;
  if (nextGroup_ == script_.Groups())
    machine_.Terminate(kScriptUsedUpStatus, "beeldorama: BEELDORAMA_KEYS is op, de run stopt");
  uint16_t count = 0;
  const Keystroke* keys = script_.Group(nextGroup_++, count);
  // A group beyond the fifteen-key buffer loses its tail, as on a PC.
  for (uint16_t i = 0; i < count; ++i) machine_.TypeKey(keys[i]);
}

void Session::Ending(uint8_t& status, const char*& message) {
  if (!snapshots_ || failed_) return;
  LogTones();
  if (!failed_) WriteSnapshot(machine_.TimerTicks());
  if (failed_) {
    status = kSettingStatus;
    message = message_.Text();
  }
}

}  // namespace beeldorama::dos
