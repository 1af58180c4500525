#include "host/files/ErrorReason.h"

#include <cerrno>

namespace beeldorama::host {
namespace {

struct Reason {
  int Error;
  const char* Text;
};

// clang-format off
// errno value        what the error line says
constexpr Reason kReasons[] = {
    {ENOSPC,          "de schijf is vol"},
    {EDQUOT,          "de schijf is vol"},
    {EROFS,           "de schijf is beveiligd tegen schrijven"},
    {EACCES,          "geen toegang"},
    {EPERM,           "geen toegang"},
    {ENOENT,          "de map bestaat niet"},
    {EMFILE,          "te veel open bestanden"},
    {ENFILE,          "te veel open bestanden"},
    // The others a user may meet here, which BEELD.COM never does: Dutch too, no English inside
    // a Dutch line.
    {ENOTTY,          "geen terminal"},
    {ENXIO,           "het apparaat is er niet"},
    {ENODEV,          "het apparaat is er niet"},
    {EIO,             "fout bij lezen of schrijven"},
    {ENOTDIR,         "een deel van het pad is geen map"},
    {EISDIR,          "het is een map"},
    {EEXIST,          "het bestaat al"},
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
