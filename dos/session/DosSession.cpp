#include "dos/session/DosSession.h"

#include "dos/encoders/PngWriter.h"
#include "dos/session/RunSettings.h"
#include "run/FileTexts.h"
#include "run/SnapshotColours.h"
#include "run/SnapshotFiles.h"
#include "run/SnapshotInfo.h"
#include "run/ToneLine.h"

namespace beeldorama::dos {
namespace {

using run::kDosSpelling;
using run::SnapshotPart;

// Static, not on the stack: a row of 80 cells as read, made into its line in place (two hex digits
// a cell at most, and the line end).
char line[2 * 80 + 2];

// The contents of one snapshot file, from the screen as it is now.
class SnapshotContent final : public FileContent {
public:
  SnapshotContent(DosMachine& machine, SnapshotPart part, const run::SnapshotScreen& screen, const run::TextOut& info)
      : machine_(machine), part_(part), screen_(screen), info_(info) {}

  uint16_t WriteTo(DosFile& file) override {
    if (part_ == SnapshotPart::Picture) {
      return WritePng(file, machine_.Video(), run::ChooseSnapshotColours(screen_));
    }
    if (part_ == SnapshotPart::Info) return file.Write(info_.Text(), info_.Length());
    // One row a line: the characters (NUL and 255 show as blanks), or each cell's attribute in hex.
    // A row is read at once and each cell looked at once: on a slow PC this is most of a text
    // screen's snapshot.
    static constexpr char kHex[] = "0123456789ABCDEF";
    VideoMemory& video = machine_.Video();
    const VideoLayout& layout = *video.Current();
    const bool attributes = part_ == SnapshotPart::Attributes;
    for (uint8_t row = 0; row < layout.Rows; ++row) {
      // Each cell's bytes are read before anything is written over them.
      video.ReadTextRow(row, reinterpret_cast<uint8_t*>(line));
      char* at = line;
      const uint8_t* cell = reinterpret_cast<const uint8_t*>(line);
      for (uint8_t column = 0; column < layout.Columns; ++column, cell += 2) {
        const uint8_t character = cell[0];
        const uint8_t attribute = cell[1];
        if (attributes) {
          *at++ = kHex[attribute >> 4];
          *at++ = kHex[attribute & 15];
        } else {
          *at++ = character == 0 || character == 255 ? ' ' : static_cast<char>(character);
        }
      }
      for (const char* end = kDosSpelling.LineEnd; *end != '\0'; ++end) *at++ = *end;
      if (const uint16_t error = file.Write(line, static_cast<uint16_t>(at - line))) return error;
    }
    return 0;
  }

private:
  DosMachine& machine_;
  SnapshotPart part_;
  const run::SnapshotScreen& screen_;
  const run::TextOut& info_;
};

const char* Extension(SnapshotPart part) { return kDosSpelling.Extensions[static_cast<uint8_t>(part)]; }

}  // namespace

void Session::ReadSettings() {
  scripted_ = ReadKeyScript(machine_, script_);
  snapshots_ = OpenSnapshotFolder(machine_, folder_);
}

bool Session::WriteSnapshot(uint32_t ticks) {
  const VideoLayout& layout = *machine_.Video().Current();
  const bool graphics = layout.Kind != Layout::Text;
  const uint32_t number = number_ + 1;
  const CursorPlace cursor = machine_.Cursor();
  const run::ScreenFacts facts{static_cast<uint8_t>(machine_.VideoMode()),
                               layout.Columns,
                               layout.Rows,
                               graphics,
                               layout.Width,
                               layout.Height,
                               (cursor.Shape >> 8 & kCursorOffStartLine) == 0,
                               cursor.Row,
                               cursor.Column,
                               machine_.HerculesPageShown(),
                               ticks};
  run::TextBuffer<160> info;
  run::WriteSnapshotInfo(facts, kDosSpelling.LineEnd, info);
  // DOS reads the four planes a pixel has, not what the monitor is driven by.
  const run::SnapshotScreen screen{layout.Mode,      machine_.HerculesPageShown(), display_ == DisplayClass::Cga,
                                   IsMono(display_), run::Phosphor::White,         true};
  // The .INF comes last and makes the snapshot whole; without it the files this snapshot made go too.
  SnapshotPart parts[4];
  const uint8_t count = run::SnapshotParts(graphics, false, parts);
  for (uint8_t i = 0; i < count; ++i) {
    SnapshotContent content(machine_, parts[i], screen, info);
    if (!folder_.WriteWhole(number, Extension(parts[i]), content)) {
      while (i > 0) folder_.Remove(number, Extension(parts[--i]));
      return false;
    }
  }
  number_ = number;
  return true;
}

void Session::ToneChanged(bool on, uint16_t divisor, uint32_t steps) { notes_.Note(on, divisor, steps, number_); }

// Each tone once it has ended: the snapshot shown when it began, its frequency, its length in ticks.
void Session::LogTones() {
  Tone tone;
  while (notes_.NextTone(tone)) {
    if (!snapshots_ || failed_) continue;
    run::TextBuffer<48> line;
    run::WriteToneLine(tone.Mark, tone.Divisor, tone.Steps, kDosSpelling.LineEnd, line);
    if (!folder_.AppendToLog(line.Text(), line.Length())) failed_ = true;
  }
  if (notes_.Lost() && snapshots_ && !failed_) {
    failed_ = true;
    failure_.Clear();
    failure_.Add(run::kSnapshotsFailed).Add(kDosSpelling.Log).Add(" mist tonen: te veel tegelijk");
  }
}

void Session::KeyboardEmpty() {
  if (snapshots_ && !failed_) {
    const uint32_t ticks = machine_.TimerTicks();
    if (screen_.Changed(machine_) && !WriteSnapshot(ticks)) failed_ = true;
  }
  LogTones();
  if (failed_) machine_.Terminate(kSettingStatus, Failure());
  if (!scripted_) return;
  if (nextGroup_ == script_.Groups())
    machine_.Terminate(kScriptUsedUpStatus, "beeldorama: BEELDORAMA_KEYS is op; het programma stopt");
  uint16_t count = 0;
  const Keystroke* keys = script_.Group(nextGroup_++, count);
  // A group beyond the fifteen-key buffer loses its tail, as on a PC.
  for (uint16_t i = 0; i < count; ++i) machine_.TypeKey(keys[i]);
}

void Session::Ending(uint8_t& status, const char*& message) {
  if (!snapshots_ || failed_) return;
  LogTones();
  if (!failed_ && !WriteSnapshot(machine_.TimerTicks())) failed_ = true;
  if (!failed_ && !folder_.CloseLog()) failed_ = true;
  if (failed_) {
    status = kSettingStatus;
    message = Failure();
  }
}

}  // namespace beeldorama::dos
