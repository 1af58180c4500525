// What an error line says about a file or the snapshot folder, the same on every machine: the
// reasons a file operation fails (each machine maps only its own error codes onto them) and the
// folder's messages around them.
#pragma once

namespace beeldorama::run {

// Why a file operation failed, in Dutch for a user to put right. Constants rather than a table, so
// that each program holds only the words its own mapping uses.
inline constexpr const char* kReasonDiskFull = "de schijf is vol";
inline constexpr const char* kReasonWriteProtected = "de schijf is beveiligd tegen schrijven";
inline constexpr const char* kReasonNoAccess = "geen toegang";
inline constexpr const char* kReasonFolderMissing = "de map bestaat niet";
inline constexpr const char* kReasonFileMissing = "het bestand bestaat niet";
inline constexpr const char* kReasonNameTaken = "er staat al een bestand met die naam";
inline constexpr const char* kReasonTooManyOpen = "te veel open bestanden";
inline constexpr const char* kReasonNotReady = "het station is niet klaar";
inline constexpr const char* kReasonRootFolderFull = "de hoofdmap is vol";  // a FAT's root folder has fixed entries
inline constexpr const char* kReasonNameNot83 = "de naam past niet in 8.3";
inline constexpr const char* kReasonDiskFault = "de schijf geeft een fout";
inline constexpr const char* kReasonNotFat12 = "geen FAT12-diskette";
inline constexpr const char* kReasonFolderTakesNoFiles = "de map neemt geen nieuwe bestanden aan";

// A problem with the folder the setting names: the setting, then the folder and ": ", then one of these.
inline constexpr const char* kSnapshotFolderSetting = "beeldorama: BEELDORAMA_SNAPSHOTS=";
// Then " (" the reason ")".
inline constexpr const char* kFolderUnwritable = "in de map kan niet worden geschreven";
inline constexpr const char* kFolderNameUnusable = "de naam is leeg of te lang";

// A folder that holds as many run folders as there can be.
template <typename Out>
Out& AddTooManyRuns(Out& out, uint32_t most) {
  out.Add("de map heeft al ").AddNumber(most).Add(" runs; kies een nieuwe map");
  return out;
}

// The start of a line that ends a run whose snapshots failed.
inline constexpr const char* kSnapshotsFailed = "beeldorama: BEELDORAMA_SNAPSHOTS: ";

// The end of a run that records by default and could not: then the folder, ": " and the problem.
inline constexpr const char* kNothingRecorded = "beeldorama: niets opgenomen: ";

// The line that ends a run whose snapshot could not be written, up to the reason.
template <typename Out>
Out& AddSnapshotNotWritten(Out& out, const char* path) {
  out.Add(kSnapshotsFailed).Add("kan ").Add(path).Add(" niet schrijven: ");
  return out;
}

}  // namespace beeldorama::run
