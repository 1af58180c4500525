// What an error line says about a file or the snapshot folder, the same on every machine: the
// reasons a file operation fails (each machine maps only its own error codes to a FileProblem)
// and the folder's messages around them.
#pragma once

#include <stdint.h>

namespace beeldorama::run {

enum class FileProblem : uint8_t {
  DiskFull,
  WriteProtected,
  NoAccess,
  FolderMissing,
  FileMissing,
  NameTaken,
  TooManyOpen,
  NotReady,
  RootFolderFull,  // a FAT's root folder has a fixed number of entries
  NameNot83,
  DiskFault,
  NotFat12,
};

// In Dutch, for a user to put right.
const char* FileProblemText(FileProblem problem);

// A problem with the folder the setting names: the setting, then the folder and ": ", then one of these.
inline constexpr const char* kSnapshotFolderSetting = "beeldorama: BEELDORAMA_SNAPSHOTS=";
// Then " (" the reason ")".
inline constexpr const char* kFolderUnwritable = "map is niet te beschrijven";
inline constexpr const char* kFolderNameUnusable = "de naam is leeg of te lang";

// A folder that holds as many run folders as there can be.
template <typename Out>
Out& AddTooManyRuns(Out& out, uint32_t most) {
  out.Add("de map heeft al ").AddNumber(most).Add(" runs; kies een nieuwe map");
  return out;
}

// The end of a run that records by default and could not: then the folder, ": " and the problem.
inline constexpr const char* kNothingRecorded = "beeldorama: niets opgenomen: ";

// The line that ends a run whose snapshot could not be written, up to the reason.
template <typename Out>
Out& AddSnapshotNotWritten(Out& out, const char* path) {
  out.Add("beeldorama: BEELDORAMA_SNAPSHOTS: kan ").Add(path).Add(" niet schrijven: ");
  return out;
}

}  // namespace beeldorama::run
