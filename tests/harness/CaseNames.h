// Names for the cases of parameterised tests, so that the test list reads like the table it checks:
// only letters, digits and '_', as GoogleTest wants them ("ega-mono", "HERC=yes" give ega_mono_HERC_yes).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "pc/EmulatedPc.h"
#include "platform/Machine.h"

namespace beeldorama::testing {

std::string CaseName(std::initializer_list<std::string_view> parts);
// The mode's name in PcVideoMode, such as "Text80Colour".
std::string_view ModeName(PcVideoMode mode);
// Two hex digits, as attributes and cursor lines are written.
std::string Hex(unsigned value);
// "HERC_yes" for a DOS environment of one variable; "" for none.
std::string EnvironmentName(const pc::EnvironmentMap& environment);

}  // namespace beeldorama::testing
