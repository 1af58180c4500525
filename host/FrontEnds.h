// Which front-end a run gets: the one asked for, else the best this computer offers.
#pragma once

#include <memory>
#include <string>

#include "host/FrontEnd.h"

namespace beeldorama::host {

std::unique_ptr<FrontEnd> ChooseFrontEnd(const FrontEndContext& context, std::string& error);

}  // namespace beeldorama::host
