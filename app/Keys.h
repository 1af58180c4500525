// The key codes the screens compare against.
#pragma once

#include "platform/ByteString.h"

namespace beeldorama {

inline constexpr uint8_t kEscCharacter = 27;
inline constexpr uint8_t kF1ScanCode = 59;
inline constexpr uint8_t kEscBytes[] = {kEscCharacter};
inline constexpr uint8_t kF1Bytes[] = {0, kF1ScanCode};
inline constexpr TextView kEscKey(kEscBytes, 1);
inline constexpr TextView kF1Key(kF1Bytes, 2);

}  // namespace beeldorama
