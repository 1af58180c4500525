#include "catalogue/ModeCatalogue.h"

namespace beeldorama {

ModeEntry* ModeCatalogue::Entry(int16_t mode) {
  if (mode < 0 || mode >= kModeCount) {
    failures_.Report("ModeTable", kIndexOutOfRange);
    return nullptr;
  }
  return &ModeTable[mode];
}

int16_t* ModeCatalogue::Offered(int16_t listNumber) {
  if (listNumber < 0 || listNumber >= kOfferedCount) {
    failures_.Report("OfferedModes", kIndexOutOfRange);
    return nullptr;
  }
  return &OfferedModes[listNumber];
}

ModeEntry* ModeCatalogue::OfferedEntry(int16_t listNumber) {
  const int16_t* mode = Offered(listNumber);
  return mode == nullptr ? nullptr : Entry(*mode);
}

}  // namespace beeldorama
