// The test screen of the chosen mode: the colour grid in text, the line pattern in graphics.
#pragma once

#include "catalogue/ModeCatalogue.h"
#include "platform/Platform.h"

namespace beeldorama {

// Returns in mode 0 with colours 7 on 0 and a cleared screen.
void TestScreen(Platform& platform, ModeCatalogue& catalogue, int16_t selection);
void TextColourTest(Platform& platform, ModeCatalogue& catalogue, int16_t mode);
// Waits for any key, discards it, and goes back to the cleared text mode.
void TestScreenExit(Platform& platform);

}  // namespace beeldorama
