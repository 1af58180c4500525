#include "host/files/ErrorReason.h"

#include "host/files/SystemReason.h"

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
};
// clang-format on

}  // namespace

std::string ErrorReason(int error) {
  for (const Reason& reason : kReasons)
    if (reason.Error == error) return reason.Text;
  return SystemReason(error);
}

}  // namespace beeldorama::host
