// Why a file could not be made, read or written, as an error line says it: in Dutch for what a
// user can meet and put right (run/'s words, as on DOS), the others a user may meet in Dutch too,
// and the rest as "systeemfout" with the errno number.
#pragma once

#include <string>

namespace beeldorama::host {

// The reason for an errno value.
std::string ErrorReason(int error);

}  // namespace beeldorama::host
