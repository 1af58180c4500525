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

// Another run's file in the folder, named: numbering starts at 001, so its snapshots would be in the way.
template <typename Out>
Out& AddFolderInUse(Out& out, const char* file) {
  out.Add("de map heeft al snapshots (").Add(file).Add("); kies een lege of nieuwe map");
  return out;
}

// The line that ends a run whose snapshot could not be written, up to the reason.
template <typename Out>
Out& AddSnapshotNotWritten(Out& out, const char* path) {
  out.Add("beeldorama: BEELDORAMA_SNAPSHOTS: kan ").Add(path).Add(" niet schrijven: ");
  return out;
}

}  // namespace beeldorama::run
