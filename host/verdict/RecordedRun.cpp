/*
 * Loads a run folder into memory and reports the first problem as a line of text. ReadRecordedRun
 * settles which of two file name spellings the folder uses, then reads the optional description,
 * the numbered snapshots and the tone log, in that order. Its helpers remove the differences
 * between DOS and host files in line ends and character set, so that runs from both can be
 * compared. RunFoldersIn finds the folders to read.
 */
#include "host/verdict/RecordedRun.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>

#include "host/screen/Cp437.h"
#include "run/SnapshotFiles.h"

namespace beeldorama::host {
namespace {

namespace fs = std::filesystem;

// A run's files are small; anything larger is not one.
constexpr std::uintmax_t kMostFileBytes = 4 * 1024 * 1024;
constexpr int kMostSnapshots = 99999;
constexpr const char* kFloppyKeys = "BEELDORAMA_KEYS";

std::string Numbered(int number, const char* extension) {
  run::TextBuffer<32> name;
  run::SnapshotName(static_cast<uint32_t>(number), extension, name);
  return name.Text();
}

bool ReadWhole(const fs::path& path, std::string& content) {
  std::error_code error;
  // When the size cannot be had, file_size returns the largest value of its type, so that failure
  // is refused by the same test.
  if (!fs::is_regular_file(path, error) || fs::file_size(path, error) > kMostFileBytes) return false;
  std::ifstream stream(path, std::ios::binary);
  std::ostringstream text;
  // For an empty file this sets the fail bit of text, not of stream, so the file still counts as
  // read, with empty content.
  text << stream.rdbuf();
  content = text.str();
  return static_cast<bool>(stream) || stream.eof();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    // CR LF and LF files give the same lines. A line end at the end of the text adds no empty
    // line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::string Cp437ToUtf8(const std::string& bytes) {
  std::string text;
  // The byte must be unsigned: codes from 0x80 would otherwise index the table with a negative
  // number where char is signed.
  for (unsigned char byte : bytes) {
    // The line ends are DOS's, not characters of the screen.
    if (byte == '\r') continue;
    if (byte == '\n')
      text += '\n';
    else
      AppendUtf8(text, kCp437[byte]);
  }
  return text;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::string RecordedRun::Described(const std::string& name) const {
  // An absent name and an empty value look the same to the caller.
  const auto found = Description.find(name);
  return found == Description.end() ? std::string() : found->second;
}

std::string Unescaped(const std::string& value) {
  std::string bytes;
  for (size_t i = 0; i < value.size(); ++i) {
    // A backslash that ends the value stands for itself. For \x41 the two digits give byte 0x41,
    // an A, and i moves on to the last digit.
    if (value[i] != '\\' || i + 1 == value.size()) {
      bytes += value[i];
    } else if (value[i + 1] == 'x' && i + 3 < value.size() && std::isxdigit(static_cast<unsigned char>(value[i + 2])) &&
               std::isxdigit(static_cast<unsigned char>(value[i + 3]))) {
      bytes += static_cast<char>(std::stoi(value.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      bytes += value[++i];
    }
  }
  return bytes;
}

std::optional<RecordedRun> ReadRecordedRun(const fs::path& folder, std::string& problem) {
  const std::string shown = folder.string() + ": ";
  // With an error code passed, these file system queries report failure through their result
  // instead of throwing.
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    problem = shown + (fs::exists(folder, error) ? "is geen map" : "bestaat niet");
    return std::nullopt;
  }
  RecordedRun recorded;
  recorded.Folder = folder;
  const run::SnapshotSpelling* spelling = nullptr;
  // Either file is enough to recognise a spelling, so a run without a description is found too.
  // When both spellings match, the later one, the host's, is taken.
  for (const run::SnapshotSpelling* candidate : {&run::kDosSpelling, &run::kHostSpelling})
    if (fs::exists(folder / Numbered(1, candidate->Extensions[3]), error) ||
        fs::exists(folder / candidate->RunDescription, error))
      spelling = candidate;
  if (spelling == nullptr) {
    problem = shown + "geen run van Beeldorama (geen 001.INF en geen RUN.INI)";
    return std::nullopt;
  }
  recorded.DosNames = spelling == &run::kDosSpelling;
  const auto extension = [spelling](run::SnapshotPart part) { return spelling->Extensions[static_cast<int>(part)]; };
  // Sets problem itself on failure, so callers just return; it tells a missing file from one that
  // is there but cannot be read.
  const auto read = [&](const std::string& name, std::string& content) {
    if (ReadWhole(folder / name, content)) return true;
    problem = shown + name + (fs::exists(folder / name, error) ? " is niet te lezen" : " ontbreekt");
    return false;
  };

  std::string text;
  if (fs::exists(folder / spelling->RunDescription, error)) {
    if (!read(spelling->RunDescription, text)) return std::nullopt;
    for (const std::string& line : Lines(text)) {
      // The first equals sign splits the line, so a value may hold more of them. Lines without one
      // are skipped.
      const size_t equals = line.find('=');
      if (equals == std::string::npos) continue;
      const std::string name = line.substr(0, equals);
      // The floppy writes its settings as BEELD.CFG holds them, the key script under its own name.
      if (name == kFloppyKeys)
        recorded.Description["keys"] = line.substr(equals + 1);
      else
        recorded.Description[name] = Unescaped(line.substr(equals + 1));
    }
  }

  // Numbers must follow on from 1: with 001, 002 and 004 present, the reading stops at 003 and
  // gives two screens.
  for (int number = 1; number <= kMostSnapshots; ++number) {
    const std::string info = Numbered(number, extension(run::SnapshotPart::Info));
    if (!fs::exists(folder / info, error)) break;
    RecordedScreen screen;
    screen.Number = number;
    if (!read(info, text)) return std::nullopt;
    for (const std::string& line : Lines(text)) {
      // Info is later compared as a whole, and the tick count would make equal screens differ.
      if (StartsWith(line, "ticks=")) continue;
      screen.Info.push_back(line);
      // The mode is hexadecimal: pc_mode=13 is stored as 19.
      if (StartsWith(line, "pc_mode=")) screen.PcMode = std::stoi(line.substr(8), nullptr, 16);
      if (StartsWith(line, "pixels=")) screen.Graphics = true;
    }
    // PcMode starts at -1, so it is still negative when no line gave a mode.
    if (screen.PcMode < 0) {
      problem = shown + info + " is geen beschrijving van een scherm";
      return std::nullopt;
    }
    if (!screen.Graphics) {
      if (!read(Numbered(number, extension(run::SnapshotPart::Characters)), text)) return std::nullopt;
      screen.Text = Lines(recorded.DosNames ? Cp437ToUtf8(text) : text);
      if (!read(Numbered(number, extension(run::SnapshotPart::Attributes)), text)) return std::nullopt;
      screen.Attributes = Lines(text);
    }
    const std::string picture = Numbered(number, extension(run::SnapshotPart::Picture));
    // A graphics screen must have its picture. A text screen may lack one, but a picture that is
    // there must be readable.
    if (screen.Graphics || fs::exists(folder / picture, error)) {
      std::string reason;
      screen.Picture = ReadPalettePng(folder / picture, reason);
      if (!screen.Picture) {
        problem =
            shown + picture + (fs::exists(folder / picture, error) ? " is beschadigd (" + reason + ")" : " ontbreekt");
        return std::nullopt;
      }
    }
    recorded.Screens.push_back(std::move(screen));
  }
  if (recorded.Screens.empty()) {
    problem = shown + Numbered(1, extension(run::SnapshotPart::Info)) + " ontbreekt: de run heeft geen snapshots";
    return std::nullopt;
  }
  // The log is required even for a run without beeps; an empty one gives no tones.
  if (!read(spelling->Log, text)) return std::nullopt;
  for (const std::string& line : Lines(text)) {
    RecordedTone tone;
    std::istringstream fields(line);
    // A line such as "3 440 2.5" is a tone of 440 Hz and 2.5 ticks begun at snapshot 3. A line
    // without three numbers rejects the run.
    if (!(fields >> tone.Mark >> tone.Frequency >> tone.Ticks)) {
      problem = shown + spelling->Log + " heeft een regel die geen toon is";
      return std::nullopt;
    }
    recorded.Tones.push_back(tone);
  }
  return recorded;
}

std::vector<fs::path> RunFoldersIn(const fs::path& folder) {
  std::vector<std::pair<uint32_t, fs::path>> runs;
  std::error_code error;
  // A path that is no directory skips the search and comes back as the single result, so that
  // ReadRecordedRun can say what is wrong with it.
  if (fs::is_directory(folder, error))
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      for (const run::SnapshotSpelling* spelling : {&run::kDosSpelling, &run::kHostSpelling})
        if (const uint32_t number = run::RunFolderNumber(name.data(), name.size(), *spelling);
            number != 0 && entry.is_directory(error))
          runs.push_back({number, entry.path()});
    }
  // The iterator gives no fixed order. Sorting by number first puts run 2 before run 10, which
  // sorting by name need not do.
  std::sort(runs.begin(), runs.end());
  std::vector<fs::path> folders;
  for (const auto& [number, path] : runs) folders.push_back(path);
  if (folders.empty()) folders.push_back(folder);
  return folders;
}

}  // namespace beeldorama::host
