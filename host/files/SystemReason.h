// The system's other reasons, those BEELD.COM never meets, in Dutch too: no English inside a
// Dutch error line.
#pragma once

#include <string>

namespace beeldorama::host {

// In words where the reason is one a user can meet; else "systeemfout" and the errno number.
std::string SystemReason(int error);

}  // namespace beeldorama::host
