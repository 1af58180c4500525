#include "host/files/ErrorReason.h"

#include <cerrno>
#include <cstring>

#include "run/FileTexts.h"

namespace beeldorama::host {
namespace {

using run::FileProblem;

struct Reason {
  int Error;
  FileProblem Problem;
};

// clang-format off
// errno value        what the error line says
constexpr Reason kReasons[] = {
    {ENOSPC,          FileProblem::DiskFull},
    {EDQUOT,          FileProblem::DiskFull},
    {EROFS,           FileProblem::WriteProtected},
    {EACCES,          FileProblem::NoAccess},
    {EPERM,           FileProblem::NoAccess},
    {ENOENT,          FileProblem::FolderMissing},
    {EMFILE,          FileProblem::TooManyOpen},
    {ENFILE,          FileProblem::TooManyOpen},
};
// clang-format on

}  // namespace

std::string ErrorReason(int error) {
  for (const Reason& reason : kReasons)
    if (reason.Error == error) return run::FileProblemText(reason.Problem);
  return std::strerror(error);
}

}  // namespace beeldorama::host
