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
};

inline constexpr SnapshotSpelling kHostSpelling = {
    "speaker.log", {"txt", "attr", "png", "info"},
     "\n"
};
inline constexpr SnapshotSpelling kDosSpelling = {
    "SPEAKER.LOG", {"TXT", "ATR", "PNG", "INF"},
     "\r\n"
};

// The parts of one snapshot in the order they are written: the text files of a text screen, the
// picture where the machine draws one, the info. Gives how many there are.
uint8_t SnapshotParts(bool graphics, bool pictureOfText, SnapshotPart (&parts)[4]);

// NNN.extension: three digits at least.
void SnapshotName(uint32_t number, const char* extension, TextOut& name);

// A name of a run's: NNN.anything (three digits or more; its temporary files too) or the log
// (and what is made beside it). A folder holding one is another run's.
bool IsSnapshotName(const char* name, size_t length, const SnapshotSpelling& spelling);

}  // namespace beeldorama::run
