/* Named values written once for the C++ and for GNU as: BEELDORAMA_NAMED(type, name, value) is a
   constant in the C++ and a symbol in the assembly, which reads headers through the preprocessor. */
#pragma once

#ifdef __ASSEMBLER__
#define BEELDORAMA_NAMED(type, name, value) .set name, value
#else
#include <stdint.h>
#define BEELDORAMA_NAMED(type, name, value) inline constexpr type name = value;
#endif
