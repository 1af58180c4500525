/*
 * Writes a PC's screen as numbered sets of files in one folder, logs tones beside them, and
 * answers whether the screen still looks as it did at the last snapshot. Open comes first: it
 * claims the folder and makes the log that LogTone appends to. Write makes the parts one by one,
 * and moves on the number and the remembered screen once all of them are there. A file that cannot
 * be written ends in a thrown pc::MachineStopped, which WriteLastSnapshot turns into the run's
 * result.
 */
#include "host/script/Snapshots.h"

#include <cerrno>
#include <cstdio>

#include "host/files/ErrorReason.h"
#include "host/screen/Cp437.h"
#include "host/screen/Picture.h"
#include "host/screen/Png.h"
#include "host/screen/ShownValue.h"
#include "run/FileTexts.h"
#include "run/SnapshotFiles.h"
#include "run/SnapshotInfo.h"
#include "run/ToneLine.h"

namespace beeldorama::host {
namespace {

using run::kHostSpelling;

// run/'s texts put together in a string, which has room for any path.
struct StringText {
  std::string Text;
  StringText& Add(std::string_view piece) {
    Text += piece;
    return *this;
  }
};

// The part's enum value is the index into the extensions, so the two must stay in the same order.
std::string Numbered(int number, run::SnapshotPart part) {
  run::TextBuffer<32> name;
  run::SnapshotName(static_cast<uint32_t>(number), kHostSpelling.Extensions[static_cast<uint8_t>(part)], name);
  return name.Text();
}

// In graphics modes the cursor counts as hidden, both when a screen is captured and when it is
// compared.
bool IsCursorVisibleInText(const pc::EmulatedPc& pc) { return pc.CursorVisible() && !pc.Geometry().Graphics; }

bool IsSnapshotName(std::string_view name) { return run::IsSnapshotName(name.data(), name.size(), kHostSpelling); }

[[noreturn]] void Fail(const std::string& folder, const FileError& error) {
  StringText line;
  run::AddSnapshotNotWritten(line, ShownPath(folder, error.Name).c_str()).Add(error.Reason);
  throw pc::MachineStopped{2, line.Text};
}

}  // namespace

// Compared in place: the program finds the keyboard empty far more often than its screen changes.
bool SnapshotWriter::Screen::IsShownOn(const pc::EmulatedPc& pc) const {
  const pc::VideoGeometry& shown = pc.Geometry();
  // The few cheap fields go first; the large buffers follow once these agree.
  if (Geometry.Mode != shown.Mode || Geometry.Graphics != shown.Graphics || Geometry.Columns != shown.Columns ||
      Hercules != pc.HerculesGraphicsShown())
    return false;
  // The modes are equal by now, so Geometry.Graphics tells which of the two buffers Capture
  // filled.
  if (Geometry.Graphics ? Pixels != pc.Pixels() : Cells != pc.Cells()) return false;
  // A cursor that moved over unchanged cells makes a different screen too.
  return CursorVisible == IsCursorVisibleInText(pc) && CursorRow == pc.CursorRow() && CursorColumn == pc.CursorColumn();
}

SnapshotWriter::Screen SnapshotWriter::Capture(const pc::EmulatedPc& pc) {
  Screen screen;
  screen.Geometry = pc.Geometry();
  screen.Hercules = pc.HerculesGraphicsShown();
  if (screen.Geometry.Graphics)
    screen.Pixels = pc.Pixels();
  else
    screen.Cells = pc.Cells();
  screen.CursorVisible = IsCursorVisibleInText(pc);
  screen.CursorRow = pc.CursorRow();
  screen.CursorColumn = pc.CursorColumn();
  return screen;
}

std::unique_ptr<SnapshotWriter> SnapshotWriter::Open(const std::string& folder, std::string& error) {
  const std::string shown = run::kSnapshotFolderSetting + ShownValue(folder) + ": ";
  const std::string unwritable = shown + run::kFolderUnwritable + " (";
  std::string reason;
  std::optional<SafeFolder> opened = SafeFolder::Open(folder, true, reason);
  if (!opened) {
    error = unwritable + reason + ")";
    return nullptr;
  }
  // Numbering starts at 001: another run's snapshots would be overwritten.
  if (const std::string used = opened->FirstEntry(IsSnapshotName); !used.empty()) {
    StringText inUse{shown};
    error = run::AddFolderInUse(inUse, ShownValue(used).c_str()).Text;
    return nullptr;
  }
  FileIdentity log;
  // The log is made at once and left empty, so a folder that takes no files shows up before the
  // first snapshot; its identity is kept for the appends.
  const auto nothing = [](std::FILE*) -> std::optional<std::string> { return std::nullopt; };
  if (const std::optional<FileError> failure = opened->WriteNew(kHostSpelling.Log, nothing, &log)) {
    error = unwritable + ShownValue(failure->Name) + ": " + failure->Reason + ")";
    return nullptr;
  }
  auto writer = std::unique_ptr<SnapshotWriter>(new SnapshotWriter(std::move(*opened)));
  writer->log_ = log;
  return writer;
}

// Before the first snapshot there is nothing to compare with, so the answer is true.
bool SnapshotWriter::DiffersFromLast(const pc::EmulatedPc& pc) const { return !last_ || !last_->IsShownOn(pc); }

void SnapshotWriter::WriteFile(const std::string& name, const std::string& content) {
  // Written beside the target and renamed, so a full disk never leaves half a file behind.
  const auto fill = [&](std::FILE* file) -> std::optional<std::string> {
    // fwrite may not be given the null data of an empty string.
    if (content.empty() || std::fwrite(content.data(), 1, content.size(), file) == content.size()) return std::nullopt;
    return ErrorReason(errno);
  };
  if (const std::optional<FileError> error = folder_.WriteNew(name, fill)) Fail(folder_.Path(), *error);
}

void SnapshotWriter::Write(const pc::EmulatedPc& pc) {
  // The number is provisional: after a failure number_ and last_ are unchanged, so the next Write
  // uses the same number again.
  const int number = number_ + 1;
  // The .info comes last and makes the snapshot whole; without it the files this snapshot made go too.
  std::vector<std::string> made;
  run::SnapshotPart parts[4];
  const uint8_t count = run::SnapshotParts(pc.Geometry().Graphics, true, parts);
  try {
    for (uint8_t i = 0; i < count; ++i) {
      const std::string name = Numbered(number, parts[i]);
      switch (parts[i]) {
        case run::SnapshotPart::Characters:
          WriteFile(name, SnapshotText(pc));
          break;
        case run::SnapshotPart::Attributes:
          WriteFile(name, SnapshotAttributes(pc));
          break;
        case run::SnapshotPart::Picture:
          // Fail puts the folder in front itself, so it is cut off the path here: with folder
          // "out" the path "out/a.png" becomes "a.png", the 1 being the slash.
          if (const std::optional<PngError> error = pictures_.Write(MakePicture(pc, tint_), folder_, name))
            Fail(folder_.Path(), {error->Path.substr(folder_.Path().size() + 1), error->Reason, error->InTheWay});
          break;
        case run::SnapshotPart::Info:
          WriteFile(name, SnapshotInfo(pc));
          break;
      }
      // Noted after the write succeeded, so the cleanup removes files this call made and not one
      // that stood in the way.
      made.push_back(name);
    }
  } catch (const pc::MachineStopped&) {
    for (const std::string& name : made) folder_.Remove(name);
    throw;
  }
  number_ = number;
  last_ = Capture(pc);
}

void SnapshotWriter::LogTone(int snapshot, uint16_t divisor, uint32_t steps) {
  run::TextBuffer<64> line;
  run::WriteToneLine(static_cast<uint32_t>(snapshot), divisor, steps, kHostSpelling.LineEnd, line);
  if (const std::optional<FileError> error =
          folder_.Append(kHostSpelling.Log, log_, std::string_view(line.Text(), line.Length())))
    Fail(folder_.Path(), *error);
}

// On success the result is left as it was; on failure its status and message are both replaced,
// and the exception stops here.
void WriteLastSnapshot(SnapshotWriter* snapshots, const pc::EmulatedPc& pc, RunResult& result) {
  if (snapshots == nullptr) return;
  try {
    snapshots->Write(pc);
  } catch (const pc::MachineStopped& stopped) {
    result = {stopped.Status, stopped.Message};
  }
}

std::string SnapshotInfo(const pc::EmulatedPc& pc) {
  const pc::VideoGeometry& geometry = pc.Geometry();
  // The values are matched to the fields by position, so their order must follow ScreenFacts. The
  // cursor is given as the PC reports it, in graphics modes too.
  const run::ScreenFacts screen{static_cast<uint8_t>(pc.VideoMode()),
                                geometry.Columns,
                                geometry.Rows,
                                geometry.Graphics,
                                geometry.Width,
                                geometry.Height,
                                pc.CursorVisible(),
                                static_cast<uint8_t>(pc.CursorRow()),
                                static_cast<uint8_t>(pc.CursorColumn()),
                                pc.HerculesGraphicsShown(),
                                pc.BiosTicks()};
  run::TextBuffer<160> info;
  run::WriteSnapshotInfo(screen, kHostSpelling.LineEnd, info);
  return info.Text();
}

// Blanks at the end of a row are kept, so a position can be counted in characters: 80 by 25 gives
// 25 lines of 80, though a character may take several bytes.
std::string SnapshotText(const pc::EmulatedPc& pc) {
  std::string text;
  const pc::VideoGeometry& geometry = pc.Geometry();
  for (int row = 0; row < geometry.Rows; ++row) {
    for (int column = 0; column < geometry.Columns; ++column) {
      const uint8_t character = pc.Cell(row, column).Character;
      // NUL and 255 show as blanks on the adapters.
      AppendUtf8(text, character == 0 || character == 255 ? U' ' : kCp437[character]);
    }
    text += '\n';
  }
  return text;
}

std::string SnapshotAttributes(const pc::EmulatedPc& pc) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  const pc::VideoGeometry& geometry = pc.Geometry();
  for (int row = 0; row < geometry.Rows; ++row) {
    for (int column = 0; column < geometry.Columns; ++column) {
      const uint8_t attribute = pc.Cell(row, column).Attribute;
      // High half first, so an attribute of 0x1F reads "1F", and a column's digits begin at twice
      // its number.
      text += kHex[attribute >> 4];
      text += kHex[attribute & 15];
    }
    text += '\n';
  }
  return text;
}

}  // namespace beeldorama::host
