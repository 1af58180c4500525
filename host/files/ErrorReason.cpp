#include "host/files/ErrorReason.h"

#include <cerrno>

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
    // The others a user may meet here, which BEELD.COM never does: Dutch too, no English inside
    // a Dutch line.
    {ENOTTY,          "geen terminal"},
    {ENXIO,           "het apparaat is er niet"},
    {ENODEV,          "het apparaat is er niet"},
    {EIO,             "fout bij lezen of schrijven"},
    {ENOTDIR,         "een deel van het pad is geen map"},
    {EISDIR,          "het is een map"},
    {EEXIST,          run::kReasonNameTaken},
    {ELOOP,           "te veel links achter elkaar"},
    {ENAMETOOLONG,    "de naam is te lang"},
    {ENOMEM,          "te weinig geheugen"},
    {EBUSY,           "het is in gebruik"},
    {EAGAIN,          "tijdelijk niet mogelijk"},
    {EINTR,           "onderbroken"},
    {EFBIG,           "het bestand wordt te groot"},
    {ENOTEMPTY,       "de map is niet leeg"},
    {EXDEV,           "dat gaat niet tussen twee schijven"},
};
// clang-format on

}  // namespace

std::string ErrorReason(int error) {
  for (const Reason& reason : kReasons)
    if (reason.Error == error) return reason.Text;
  return "systeemfout " + std::to_string(error);
}

}  // namespace beeldorama::host
