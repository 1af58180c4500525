// Builds the catalogue afresh and tries every described mode once.
#pragma once

#include "catalogue/ErrorTrap.h"
#include "catalogue/ModeCatalogue.h"
#include "platform/Platform.h"

namespace beeldorama {

void RebuildCatalogue(Platform& platform, ModeCatalogue& catalogue, ErrorTrap& trap);
void ProbeModes(Platform& platform, ModeCatalogue& catalogue);
// On a Hercules card mode 2 is accepted while mode 1 is not: both CGA modes are shown as failing.
void CgaPairRule(ModeCatalogue& catalogue);

}  // namespace beeldorama
