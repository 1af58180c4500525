#include "pc/Adapters.h"

namespace beeldorama::pc {

std::optional<AdapterModel> FindAdapter(std::string_view name) {
  for (const AdapterModel& adapter : kAdapters)
    if (adapter.Name == name) return adapter;
  return std::nullopt;
}

std::span<const AdapterModel> Adapters() { return kAdapters; }

}  // namespace beeldorama::pc
