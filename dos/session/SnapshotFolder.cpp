#include "dos/session/SnapshotFolder.h"

#include "dos/runtime/TextLength.h"
#include "run/FileTexts.h"
#include "run/SnapshotFiles.h"

namespace beeldorama::dos {
namespace {

using run::kDosSpelling;

struct DosReason {
  uint16_t Error;
  const char* Text;
};
// clang-format off
constexpr DosReason kDosReasons[] = {
    {kDiskFull,            run::kReasonDiskFull},
    {kDosPathNotFound,     run::kReasonFolderMissing},
    {kDosTooManyOpenFiles, run::kReasonTooManyOpen},
    {kDosAccessDenied,     run::kReasonNoAccess},
    {kDosWriteProtected,   run::kReasonWriteProtected},
    {kDosDriveNotReady,    run::kReasonNotReady},
    {kDosFileExists,       run::kReasonNameTaken},
    {kFolderFull,          run::kReasonRootFolderFull},
    {kCannotCreate,        run::kReasonFolderTakesNoFiles},
    {kDosGeneralFailure,   run::kReasonDiskFault},
};
// clang-format on

bool ComesBefore(const char* name, const char* other) {
  while (*name != '\0' && *name == *other) {
    ++name;
    ++other;
  }
  return static_cast<uint8_t>(*name) < static_cast<uint8_t>(*other);
}

}  // namespace

void AddDosReason(run::TextOut& text, uint16_t error) {
  for (const DosReason& reason : kDosReasons) {
    if (reason.Error == error) {
      text.Add(reason.Text);
      return;
    }
  }
  text.Add("DOS-fout ").AddNumber(error);
}

// The first of another run's files in name order; empty when the folder holds none (or is not there).
void SnapshotFolder::FirstSnapshotFile(char (&found)[13]) {
  found[0] = '\0';
  Path("*.*");
  for (bool more = FindFirst(path_.Text()); more; more = FindNext()) {
    const char* name = FoundName();
    if (!run::IsSnapshotName(name, TextLength(name), kDosSpelling) || (found[0] != '\0' && !ComesBefore(name, found)))
      continue;
    uint16_t i = 0;
    for (; name[i] != '\0' && i + 1u < sizeof found; ++i) found[i] = name[i];
    found[i] = '\0';
  }
}

bool SnapshotFolder::Open(const char* folder, run::TextOut& problem) {
  const uint16_t length = TextLength(folder);
  if (length == 0 || length > kMostFolder) {
    problem.Add(run::kFolderUnwritable).Add(" (").Add(run::kFolderNameUnusable).Add(")");
    return false;
  }
  for (uint16_t i = 0; i <= length; ++i) folder_[i] = folder[i];
  // Numbering starts at 001: another run's snapshots would be in the way.
  char used[13];
  FirstSnapshotFile(used);
  if (used[0] != '\0') {
    run::AddFolderInUse(problem, used);
    return false;
  }
  // The folder must exist and take files: the log starts empty there, as the run begins, and stays
  // open, so the tones go into this run's own log only.
  Path(kDosSpelling.Log);
  const uint16_t error = log_.CreateNew(path_.Text());
  if (error != 0) {
    problem.Add(run::kFolderUnwritable).Add(" (");
    AddDosReason(problem, error);
    problem.Add(")");
    return false;
  }
  return true;
}

void SnapshotFolder::Path(const char* name) {
  path_.Clear();
  path_.Add(folder_);
  const char last = folder_[0] == '\0' ? '\\' : path_.Text()[path_.Length() - 1];
  if (last != '\\' && last != '/' && last != ':') path_.AddCharacter('\\');
  path_.Add(name);
}

void SnapshotFolder::NumberedPath(uint32_t number, const char* extension) {
  run::TextBuffer<16> name;
  run::SnapshotName(number, extension, name);
  Path(name.Text());
}

bool SnapshotFolder::Fail(uint16_t dosError) {
  failure_.Clear();
  run::AddSnapshotNotWritten(failure_, path_.Text());
  AddDosReason(failure_, dosError);
  return false;
}

// DOS may report a write as done that never reached the disk (DOSBox does, on a full host folder,
// when the file is closed): the size DOS now gives must be all that was written.
uint16_t SnapshotFolder::CheckSize(const char* path, uint32_t size) {
  if (!FindFirst(path)) return kDosPathNotFound;
  return FoundSize() < size ? kDiskFull : 0;
}

// Written beside its place as a new file and renamed onto a free name, so none is ever left
// half-written and nothing that was there is replaced.
bool SnapshotFolder::WriteWhole(uint32_t number, const char* extension, FileContent& content) {
  NumberedPath(number, "TMP");
  temporary_.Clear();
  temporary_.Add(path_.Text());
  DosFile file;
  uint16_t error = file.CreateNew(temporary_.Text());
  // A file that was there under the temporary name is not this run's to take away.
  if (error != 0) return Fail(error);
  error = content.WriteTo(file);
  const uint32_t written = file.Position();
  const uint16_t closed = file.Close();
  if (error == 0) error = closed;
  if (error == 0) error = CheckSize(temporary_.Text(), written);
  NumberedPath(number, extension);
  if (error == 0) error = RenameFile(temporary_.Text(), path_.Text());
  if (error != 0) {
    DeleteFile(temporary_.Text());
    return Fail(error);
  }
  return true;
}

void SnapshotFolder::Remove(uint32_t number, const char* extension) {
  NumberedPath(number, extension);
  DeleteFile(path_.Text());
}

bool SnapshotFolder::AppendToLog(const char* line, uint16_t length) {
  Path(kDosSpelling.Log);
  const uint32_t whole = log_.Position();
  uint16_t error = log_.Write(line, length);
  // A full disk may have taken part of the line; the log keeps whole lines only.
  if (error != 0) log_.Truncate(whole);
  const uint16_t flushed = log_.Flush();
  if (error == 0) error = flushed;
  return error == 0 || Fail(error);
}

bool SnapshotFolder::CloseLog() {
  Path(kDosSpelling.Log);
  const uint32_t written = log_.Position();
  uint16_t error = log_.Close();
  if (error == 0) error = CheckSize(path_.Text(), written);
  return error == 0 || Fail(error);
}

}  // namespace beeldorama::dos
