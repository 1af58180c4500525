// What a person calls the machine on show: the title of the window and the page ("Beeldorama –
// Hercules, groen scherm") and the name of a saved picture of its screen.
#pragma once

#include <string>

#include "host/screen/MonitorPalette.h"
#include "pc/Adapters.h"

namespace beeldorama::host {

// The adapter as its users know it and the monitor on it: the phosphor of a mono one.
std::string MachineTitle(const pc::AdapterModel& adapter, MonitorTint tint);

}  // namespace beeldorama::host
