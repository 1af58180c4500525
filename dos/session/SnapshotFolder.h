// The BEELDORAMA_SNAPSHOTS folder on DOS: refused when it holds another run's files, each file
// made new beside its place and renamed onto a free name once DOS holds all of it, and the
// speaker's log kept open there.
#pragma once

#include <stdint.h>

#include "dos/session/DosFile.h"
#include "run/TextBuffer.h"

namespace beeldorama::dos {

// What goes into one file; 0 or DOS's error code.
class FileContent {
public:
  virtual uint16_t WriteTo(DosFile& file) = 0;

protected:
  ~FileContent() = default;
};

class SnapshotFolder {
public:
  static constexpr uint16_t kMostFolder = 64;

  // Takes the folder for this run and starts SPEAKER.LOG empty there; false with the problem in
  // words when it cannot be used.
  bool Open(const char* folder, run::TextOut& problem);

  // NNN.<extension>, whole or not at all; false with the failure's line.
  bool WriteWhole(uint32_t number, const char* extension, FileContent& content);
  void Remove(uint32_t number, const char* extension);
  // A line of the log, whole or not at all; false with the failure's line.
  bool AppendToLog(const char* line, uint16_t length);
  // At the end: the log closed and all of it on the disk; false with the failure's line.
  bool CloseLog();

  // The line that ends the run once writing has failed.
  const char* Failure() const { return failure_.Text(); }

private:
  void FirstSnapshotFile(char (&found)[13]);
  void Path(const char* name);
  void NumberedPath(uint32_t number, const char* extension);
  uint16_t CheckSize(const char* path, uint32_t size);
  bool Fail(uint16_t dosError);

  char folder_[kMostFolder + 1] = {};
  DosFile log_;
  run::TextBuffer<96> path_;
  run::TextBuffer<96> temporary_;
  run::TextBuffer<200> failure_;
};

// DOS's error codes (and the short write of a full disk) in words.
void AddDosReason(run::TextOut& text, uint16_t error);

}  // namespace beeldorama::dos
