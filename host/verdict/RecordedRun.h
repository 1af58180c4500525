// A recorded run read back from its folder, as it comes off a DOS disk or the floppy (8.3
// capitals, code page 437, CR LF) or as the emulated PC writes it: its description, each
// snapshot's facts, text, attributes and picture, and the beeps.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/screen/PngReader.h"

namespace beeldorama::host {

struct RecordedScreen {
  int Number = 0;
  std::vector<std::string> Info;  // the .info lines but the tick count, the machine's own time
  int PcMode = -1;
  bool Graphics = false;
  std::vector<std::string> Text;        // a row a line, as UTF-8
  std::vector<std::string> Attributes;  // two hex digits a cell
  std::optional<PalettePng> Picture;    // always in graphics modes; of the text on the host only
};

struct RecordedTone {
  int Mark = 0;  // the snapshot shown when it began
  int Frequency = 0;
  double Ticks = 0;
};

struct RecordedRun {
  std::filesystem::path Folder;
  bool DosNames = false;
  std::map<std::string, std::string> Description;  // RUN.INI's values, unescaped; empty without one
  std::vector<RecordedScreen> Screens;
  std::vector<RecordedTone> Tones;

  // A value of the description, or empty.
  std::string Described(const std::string& name) const;
};

// Null with one Dutch line naming what is wrong when the folder is not a whole run: no folder,
// a folder of something else, a missing or damaged file.
std::optional<RecordedRun> ReadRecordedRun(const std::filesystem::path& folder, std::string& problem);

// The run folders a folder holds (RUN001, run002, ...) in order, or the folder itself when it
// holds none: what a user may point the comparison at.
std::vector<std::filesystem::path> RunFoldersIn(const std::filesystem::path& folder);

// A description value as the run wrote it (\\ and \xNN), back to its bytes.
std::string Unescaped(const std::string& value);

}  // namespace beeldorama::host
