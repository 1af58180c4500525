#include "host/files/ErrorReason.h"

#include <cerrno>
#include <cstring>

#include "run/FileTexts.h"

namespace beeldorama::host {
namespace {

struct Reason {
  int Error;
  const char* Text;
};

// clang-format off
// errno value        what the error line says
constexpr Reason kReasons[] = {
    {ENOSPC,          run::kReasonDiskFull},
    {EDQUOT,          run::kReasonDiskFull},
    {EROFS,           run::kReasonWriteProtected},
    {EACCES,          run::kReasonNoAccess},
    {EPERM,           run::kReasonNoAccess},
    {ENOENT,          run::kReasonFolderMissing},
    {EMFILE,          run::kReasonTooManyOpen},
    {ENFILE,          run::kReasonTooManyOpen},
};
// clang-format on

}  // namespace

std::string ErrorReason(int error) {
  for (const Reason& reason : kReasons)
    if (reason.Error == error) return reason.Text;
  return std::strerror(error);
}

}  // namespace beeldorama::host
