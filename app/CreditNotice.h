// The year and the maker: whole in the header bars, split at its ninth character on the title.
#pragma once

#include "platform/ByteString.h"

namespace beeldorama {

inline constexpr TextView kCreditNotice = "(c) 2026 Beeldlab Delft";
inline constexpr int16_t kCreditSplit = 8;  // the space after the year is left out on the title

static_assert(kCreditNotice.Length() == 23);
static_assert(kCreditNotice[kCreditSplit] == ' ');

}  // namespace beeldorama
