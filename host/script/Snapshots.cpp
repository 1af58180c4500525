#include "host/script/Snapshots.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "host/screen/Cp437.h"
#include "host/screen/Picture.h"
#include "host/screen/Png.h"

namespace beeldorama::host {
namespace {

std::string Numbered(int number, const char* extension) {
  char name[32];
  std::snprintf(name, sizeof name, "%03d.%s", number, extension);
  return name;
}

bool IsCursorVisibleInText(const pc::EmulatedPc& pc) { return pc.CursorVisible() && !pc.Geometry().Graphics; }

[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw pc::MachineStopped{2, "beeldorama: BEELDORAMA_SNAPSHOTS: kan " + path + " niet schrijven: " + why};
}

}  // namespace

bool SnapshotWriter::Screen::operator==(const Screen& other) const {
  return Geometry.Mode == other.Geometry.Mode && Geometry.Graphics == other.Geometry.Graphics &&
         Geometry.Columns == other.Geometry.Columns && Hercules == other.Hercules && Cells == other.Cells &&
         Pixels == other.Pixels && CursorVisible == other.CursorVisible && CursorRow == other.CursorRow &&
         CursorColumn == other.CursorColumn;
}

SnapshotWriter::Screen SnapshotWriter::Capture(const pc::EmulatedPc& pc) {
  Screen screen;
  screen.Geometry = pc.Geometry();
  screen.Hercules = pc.HerculesGraphicsShown();
  if (screen.Geometry.Graphics) screen.Pixels = pc.Pixels();
  else screen.Cells = pc.Cells();
  screen.CursorVisible = IsCursorVisibleInText(pc);
  screen.CursorRow = pc.CursorRow();
  screen.CursorColumn = pc.CursorColumn();
  return screen;
}

std::unique_ptr<SnapshotWriter> SnapshotWriter::Open(const std::string& folder, std::string& error) {
  std::error_code code;
  std::filesystem::create_directories(folder, code);
  const std::string probe = folder + "/.beeldorama-probe";
  std::FILE* file = std::fopen(probe.c_str(), "wb");
  if (file == nullptr) {
    error = "beeldorama: BEELDORAMA_SNAPSHOTS=" + folder + ": map is niet te beschrijven (" + std::strerror(errno) + ")";
    return nullptr;
  }
  std::fclose(file);
  std::filesystem::remove(probe, code);
  auto writer = std::unique_ptr<SnapshotWriter>(new SnapshotWriter(folder));
  writer->WriteFile("speaker.log", "");
  return writer;
}

bool SnapshotWriter::DiffersFromLast(const pc::EmulatedPc& pc) const { return !last_ || !(*last_ == Capture(pc)); }

void SnapshotWriter::WriteBinaryFile(const std::string& name, const std::vector<uint8_t>& content) {
  // Written beside the target and renamed, so a full disk never leaves half a file behind.
  const std::string path = folder_ + "/" + name;
  const std::string temporary = path + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) Fail(path, std::strerror(errno));
  // fwrite may not be given the null data of an empty vector.
  const bool written = content.empty() || std::fwrite(content.data(), 1, content.size(), file) == content.size();
  const int writeErrno = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::remove(temporary.c_str());
    Fail(path, std::strerror(written ? errno : writeErrno));
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int renameErrno = errno;
    std::remove(temporary.c_str());
    Fail(path, std::strerror(renameErrno));
  }
}

void SnapshotWriter::WriteFile(const std::string& name, const std::string& content) {
  WriteBinaryFile(name, std::vector<uint8_t>(content.begin(), content.end()));
}

void SnapshotWriter::Write(const pc::EmulatedPc& pc) {
  const int number = number_ + 1;
  try {
    if (!pc.Geometry().Graphics) {
      WriteFile(Numbered(number, "txt"), SnapshotText(pc));
      WriteFile(Numbered(number, "attr"), SnapshotAttributes(pc));
    }
    if (const std::optional<PngError> error = WritePng(MakePicture(pc, tint_), folder_ + "/" + Numbered(number, "png")))
      Fail(error->Path, error->Reason);
    WriteFile(Numbered(number, "info"), SnapshotInfo(pc));
  } catch (const pc::MachineStopped&) {
    // The .info comes last and makes the snapshot whole; without it the others go too.
    for (const char* extension : {"txt", "attr", "png"}) std::remove((folder_ + "/" + Numbered(number, extension)).c_str());
    throw;
  }
  number_ = number;
  last_ = Capture(pc);
}

void SnapshotWriter::LogTone(int snapshot, int frequency, double duration) {
  const std::string path = folder_ + "/speaker.log";
  std::FILE* file = std::fopen(path.c_str(), "ab");
  if (file == nullptr) Fail(path, std::strerror(errno));
  const long whole = std::fseek(file, 0, SEEK_END) == 0 ? std::ftell(file) : -1;
  const bool written = std::fprintf(file, "%d %d %g\n", snapshot, frequency, duration) > 0;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    const int failure = errno;
    // A full disk may have taken part of the line; the log keeps whole lines only.
    if (whole >= 0) truncate(path.c_str(), whole);
    Fail(path, std::strerror(failure));
  }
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
                             static_cast<unsigned>(pc.VideoMode()),
                             geometry.Columns, geometry.Rows);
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
