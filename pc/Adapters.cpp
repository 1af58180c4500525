#include "pc/Adapters.h"

namespace beeldorama::pc {

std::optional<AdapterModel> FindAdapter(std::string_view name) {
  for (const AdapterModel& adapter : kAdapters)
    if (adapter.Name == name) return adapter;
  return std::nullopt;
}

std::span<const AdapterModel> Adapters() { return kAdapters; }

DisplayClass ClassOf(const AdapterModel& adapter) {
  struct Entry {
    std::string_view Name;
    DisplayClass Class;
  };
  static constexpr Entry kClasses[] = {
      {     "mda",      DisplayClass::Mda},
      {"hercules", DisplayClass::Hercules},
      {     "cga",      DisplayClass::Cga},
      {     "ega",      DisplayClass::Ega},
      {   "ega64",      DisplayClass::Ega},
      {"ega-mono",  DisplayClass::EgaMono},
      {    "mcga",     DisplayClass::Mcga},
      {     "vga",      DisplayClass::Vga},
      {"vga-mono",  DisplayClass::VgaMono},
  };
  for (const Entry& entry : kClasses)
    if (entry.Name == adapter.Name) return entry.Class;
  return DisplayClass::Vga;
}

}  // namespace beeldorama::pc
