#include "host/script/Snapshots.h"

#include <cerrno>
#include <cstdio>

#include "host/files/ErrorReason.h"
#include "host/screen/Cp437.h"
#include "host/screen/Picture.h"
#include "host/screen/Png.h"
#include "host/screen/ShownValue.h"

namespace beeldorama::host {
namespace {

std::string Numbered(int number, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "%03d.%s", number, extension);
  return name;
}

bool IsCursorVisibleInText(const pc::EmulatedPc& pc) { return pc.CursorVisible() && !pc.Geometry().Graphics; }

// A name of this run's: NNN.anything (from a thousand on, more digits) or the speaker's log.
bool IsSnapshotName(std::string_view name) {
  if (name.starts_with("speaker.log")) return true;
  size_t digits = 0;
  while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
  return digits >= 3 && digits < name.size() && name[digits] == '.';
}

[[noreturn]] void Fail(const std::string& folder, const FileError& error) {
  throw pc::MachineStopped{
      2, "beeldorama: BEELDORAMA_SNAPSHOTS: kan " + ShownPath(folder, error.Name) + " niet schrijven: " + error.Reason};
}

}  // namespace

// Compared in place: the program finds the keyboard empty far more often than its screen changes.
bool SnapshotWriter::Screen::IsShownOn(const pc::EmulatedPc& pc) const {
  const pc::VideoGeometry& shown = pc.Geometry();
  if (Geometry.Mode != shown.Mode || Geometry.Graphics != shown.Graphics || Geometry.Columns != shown.Columns ||
      Hercules != pc.HerculesGraphicsShown())
    return false;
  if (Geometry.Graphics ? Pixels != pc.Pixels() : Cells != pc.Cells()) return false;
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
  const std::string shown = "beeldorama: BEELDORAMA_SNAPSHOTS=" + ShownValue(folder) + ": ";
  std::string reason;
  std::optional<SafeFolder> opened = SafeFolder::Open(folder, true, reason);
  if (!opened) {
    error = shown + "map is niet te beschrijven (" + reason + ")";
    return nullptr;
  }
  // Numbering starts at 001: another run's snapshots would be overwritten.
  if (const std::string used = opened->FirstEntry(IsSnapshotName); !used.empty()) {
    error = shown + "de map heeft al snapshots (" + ShownValue(used) + "); kies een lege of nieuwe map";
    return nullptr;
  }
  FileIdentity log;
  const auto nothing = [](std::FILE*) -> std::optional<std::string> { return std::nullopt; };
  if (const std::optional<FileError> failure = opened->WriteNew("speaker.log", nothing, &log)) {
    error = shown + "map is niet te beschrijven (" + ShownValue(failure->Name) + ": " + failure->Reason + ")";
    return nullptr;
  }
  auto writer = std::unique_ptr<SnapshotWriter>(new SnapshotWriter(std::move(*opened)));
  writer->log_ = log;
  return writer;
}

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
  const int number = number_ + 1;
  // The .info comes last and makes the snapshot whole; without it the files this snapshot made go too.
  std::vector<std::string> made;
  const auto writeText = [&](const char* extension, const std::string& content) {
    WriteFile(Numbered(number, extension), content);
    made.push_back(Numbered(number, extension));
  };
  try {
    if (!pc.Geometry().Graphics) {
      writeText("txt", SnapshotText(pc));
      writeText("attr", SnapshotAttributes(pc));
    }
    const std::string picture = Numbered(number, "png");
    if (const std::optional<PngError> error = pictures_.Write(MakePicture(pc, tint_), folder_, picture))
      Fail(folder_.Path(), {error->Path.substr(folder_.Path().size() + 1), error->Reason, error->InTheWay});
    made.push_back(picture);
    writeText("info", SnapshotInfo(pc));
  } catch (const pc::MachineStopped&) {
    for (const std::string& name : made) folder_.Remove(name);
    throw;
  }
  number_ = number;
  last_ = Capture(pc);
}

void SnapshotWriter::LogTone(int snapshot, int frequency, double duration) {
  char line[64];
  const int length = std::snprintf(line, sizeof line, "%d %d %g\n", snapshot, frequency, duration);
  if (const std::optional<FileError> error =
          folder_.Append("speaker.log", log_, std::string_view(line, static_cast<size_t>(length))))
    Fail(folder_.Path(), *error);
}

void WriteLastSnapshot(SnapshotWriter* snapshots, const pc::EmulatedPc& pc, RunResult& result) {
  if (snapshots == nullptr) return;
  try {
    snapshots->Write(pc);
  } catch (const pc::MachineStopped& stopped) {
    result = {stopped.Status, stopped.Message};
  }
}

std::string SnapshotInfo(const pc::EmulatedPc& pc) {
  // PC video mode 7 stays in force under the Hercules page; the hercules line tells them apart.
  const pc::VideoGeometry& geometry = pc.Geometry();
  char text[160];
  int length = std::snprintf(text, sizeof text, "pc_mode=%02X\ncolumns=%d\nrows=%d\n",
                             static_cast<unsigned>(pc.VideoMode()), geometry.Columns, geometry.Rows);
  std::string info(text, static_cast<size_t>(length));
  if (IsCursorVisibleInText(pc)) {
    length = std::snprintf(text, sizeof text, "cursor=%d,%d\n", pc.CursorRow() + 1, pc.CursorColumn() + 1);
    info.append(text, static_cast<size_t>(length));
  } else {
    info += "cursor=hidden\n";
  }
  if (geometry.Graphics) {
    length = std::snprintf(text, sizeof text, "pixels=%dx%d\n", geometry.Width, geometry.Height);
    info.append(text, static_cast<size_t>(length));
  }
  if (pc.HerculesGraphicsShown()) info += "hercules=graphics\n";
  info += "ticks=" + std::to_string(pc.BiosTicks()) + "\n";
  return info;
}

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
      text += kHex[attribute >> 4];
      text += kHex[attribute & 15];
    }
    text += '\n';
  }
  return text;
}

}  // namespace beeldorama::host
