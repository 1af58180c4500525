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

SnapshotFolder* SnapshotFolder::opened_ = nullptr;

// The highest number of a run's folder in the folder; 0 when there is none (or no folder).
uint32_t SnapshotFolder::HighestRun() {
  uint32_t highest = 0;
  Path("*.*");
  for (bool more = FindFirst(path_.Text()); more; more = FindNext()) {
    const char* name = FoundName();
    const uint32_t number = run::RunFolderNumber(name, TextLength(name), kDosSpelling);
    if (number > highest) highest = number;
  }
  return highest;
}

bool SnapshotFolder::Open(const char* folder, run::TextOut& problem) {
  const uint16_t length = TextLength(folder);
  if (length == 0 || length > kMostFolder) {
    problem.Add(run::kFolderUnwritable).Add(" (").Add(run::kFolderNameUnusable).Add(")");
    return false;
  }
  for (uint16_t i = 0; i <= length; ++i) folder_[i] = folder[i];
  // A folder of its own, numbered after the runs there: a PC after another on the same disk.
  uint16_t error = 0;
  for (uint32_t number = HighestRun() + 1;; ++number) {
    if (number > run::kMostRuns) {
      // RUN100000 would not be an 8.3 name.
      problem.Add(run::kFolderUnwritable).Add(" (").Add(run::kFolderNameUnusable).Add(")");
      return false;
    }
    run::TextBuffer<12> name;
    run::RunFolderName(number, kDosSpelling, name);
    Path(name.Text());
    error = MakeFolder(path_.Text());
    if (error != kDosFileExists) break;
  }
  if (error == 0) {
    for (uint16_t i = 0; i <= path_.Length(); ++i) folder_[i] = path_.Text()[i];
    // The log starts empty there, as the run begins, and stays open, so the tones go into this
    // run's own log only.
    Path(kDosSpelling.Log);
    error = log_.CreateNew(path_.Text());
  }
  if (error != 0) {
    problem.Add(run::kFolderUnwritable).Add(" (");
    AddDosReason(problem, error);
    problem.Add(")");
    return false;
  }
  opened_ = this;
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
  run::TextBuffer<16> name;
  run::SnapshotName(number, extension, name);
  return WriteNamed(name.Text(), content);
}

bool SnapshotFolder::WriteNamed(const char* name, FileContent& content) {
  // NAME.TMP beside NAME.EXT.
  Path(name);
  uint16_t stem = path_.Length() - TextLength(name);
  while (name[0] != '\0' && name[0] != '.') {
    ++name;
    ++stem;
  }
  temporary_.Clear();
  temporary_.Add(path_.Text(), stem).Add(".TMP");
  path_.Clear();
  path_.Add(temporary_.Text());
  DosFile file;
  uint16_t error = file.CreateNew(temporary_.Text());
  // A file that was there under the temporary name is not this run's to take away.
  if (error != 0) return Fail(error);
  error = content.WriteTo(file);
  const uint32_t written = file.Position();
  const uint16_t closed = file.Close();
  if (error == 0) error = closed;
  if (error == 0) error = CheckSize(temporary_.Text(), written);
  path_.Clear();
  path_.Add(temporary_.Text(), stem).Add(name);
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
