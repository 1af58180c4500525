// The files of a recorded run, on both machines: NNN.<part> for each snapshot (from 1000 on with
// more digits), written in one order, and the speaker's log. The host spells them in lower case
// with long extensions, DOS in 8.3 capitals.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "run/TextBuffer.h"

namespace beeldorama::run {

// In the order they are written: the info comes last and makes the snapshot whole.
enum class SnapshotPart : uint8_t { Characters, Attributes, Picture, Info };

struct SnapshotSpelling {
  const char* Log;
  const char* Extensions[4];  // by SnapshotPart
  const char* LineEnd;
  const char* RunPrefix;       // of a run's own folder: RUN001, RUN002, ...
  const char* RunDescription;  // the file beside the snapshots that says where they came from
};

// clang-format off
inline constexpr SnapshotSpelling kHostSpelling = {
    "speaker.log", {"txt", "attr", "png", "info"}, "\n",   "run", "run.ini"
};
inline constexpr SnapshotSpelling kDosSpelling = {
    "SPEAKER.LOG", {"TXT", "ATR", "PNG", "INF"},   "\r\n", "RUN", "RUN.INI"
};
// clang-format on

// The folder the setting names holds one folder for each run, RUNnnn (three digits at least),
// the next run taking the number after the highest there. A run's folder is made new, so no run
// ever meets or touches another's files; whatever else the folder holds is left alone.
inline constexpr uint32_t kMostRuns = 99999;  // RUN99999 is the longest 8.3 name

// The number of a run's folder name, 0 when the name is none.
uint32_t RunFolderNumber(const char* name, size_t length, const SnapshotSpelling& spelling);
void RunFolderName(uint32_t number, const SnapshotSpelling& spelling, TextOut& name);

// The parts of one snapshot in the order they are written: the text files of a text screen, the
// picture where the machine draws one, the info. Gives how many there are.
uint8_t SnapshotParts(bool graphics, bool pictureOfText, SnapshotPart (&parts)[4]);

// NNN.extension: three digits at least.
void SnapshotName(uint32_t number, const char* extension, TextOut& name);

// A name of a run's: NNN.anything (three digits or more; its temporary files too) or the log
// (and what is made beside it). A folder holding one is another run's.
bool IsSnapshotName(const char* name, size_t length, const SnapshotSpelling& spelling);

}  // namespace beeldorama::run
