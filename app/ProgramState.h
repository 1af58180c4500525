// Everything the program keeps for the length of a run.
#pragma once

#include "catalogue/ErrorTrap.h"
#include "catalogue/ModeCatalogue.h"
#include "platform/Platform.h"

namespace beeldorama {

struct ProgramState {
  explicit ProgramState(beeldorama::Platform& platform)
      : Platform(platform), Catalogue(platform.Failures), Trap(Catalogue) {}

  beeldorama::Platform& Platform;
  ModeCatalogue Catalogue;
  ErrorTrap Trap;
  // The list number chosen on the main screen, or -1 when no test screen is to be shown.
  int16_t Selection = 0;
};

}  // namespace beeldorama
