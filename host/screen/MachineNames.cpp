/*
 * Builds the machine's title from a table lookup of the adapter's name and a monitor description,
 * in which the tint counts only for mono adapters.
 */
#include "host/screen/MachineNames.h"

namespace beeldorama::host {
namespace {

struct AdapterLabel {
  std::string_view Name;  // as BEELDORAMA_ADAPTER has it
  // Need not be unique: vga and vga-mono share "VGA", and the monitor part of the title tells them
  // apart.
  const char* Label;
};

// clang-format off
constexpr AdapterLabel kAdapterLabels[] = {
    {"mda",      "MDA"},
    {"hercules", "Hercules"},
    {"cga",      "CGA"},
    {"ega",      "EGA met 256 KB"},
    {"ega64",    "EGA met 64 KB"},
    {"ega-mono", "EGA"},
    {"mcga",     "MCGA"},
    {"vga",      "VGA"},
    {"vga-mono", "VGA"},
};
// clang-format on

const char* MonitorLabel(MonitorTint tint) {
  switch (tint) {
    case MonitorTint::Green:
      return "groen monochroom scherm";
    case MonitorTint::Amber:
      return "amberkleurig monochroom scherm";
    case MonitorTint::White:
      // Leaves the switch for the final return, which also covers a value outside the enum.
      break;
  }
  return "wit monochroom scherm";
}

}  // namespace

std::string MachineTitle(const pc::AdapterModel& adapter, MonitorTint tint) {
  // Stays as the label when the table lacks the name.
  std::string label(adapter.Name);
  for (const AdapterLabel& known : kAdapterLabels)
    if (known.Name == adapter.Name) label = known.Label;
  return "Beeldorama \u2013 " + label + ", " + (adapter.Mono ? MonitorLabel(tint) : "kleurenscherm");
}

}  // namespace beeldorama::host
