#include "catalogue/RebuildCatalogue.h"

namespace beeldorama {
namespace {

struct DescribedMode {
  int16_t Mode;
  TextView Description;
};

constexpr DescribedMode kDescriptions[] = {
    { 0,                                       "Tekst mode"},
    { 1,    "CGA grafisch kleur resolutie 320 x 200 punten"},
    { 2,    "CGA grafisch kleur resolutie 640 x 200 punten"},
    { 3, "Hercules grafisch z/w resolutie 720 x 348 punten"},
    { 7,    "EGA grafisch kleur resolutie 320 x 200 punten"},
    { 8,    "EGA grafisch kleur resolutie 640 x 200 punten"},
    { 9,    "EGA grafisch kleur resolutie 640 x 350 punten"},
    {10,      "EGA grafisch z/w resolutie 640 x 350 punten"},
    {11, "VGA/MCGA grafisch z/w resolutie 640 x 480 punten"},
    {12,    "VGA grafisch kleur resolutie 640 x 480 punten"},
};

struct ColourRange {
  int16_t Mode;
  int16_t HighestColour;
};

constexpr ColourRange kHighestColours[] = {
    { 1,  3},
    { 2,  1},
    { 3,  1},
    { 7, 15},
    { 8, 15},
    { 9, 15},
    {10,  3},
    {11,  1},
    {12, 15},
};

}  // namespace

void RebuildCatalogue(Platform& platform, ModeCatalogue& catalogue, ErrorTrap& trap) {
  for (ModeEntry& entry : catalogue.ModeTable) entry.ProbeResult = 0;
  for (ModeEntry& entry : catalogue.ModeTable) entry.Description.Clear();
  for (ModeEntry& entry : catalogue.ModeTable) entry.HighestColour = 0;
  for (const DescribedMode& described : kDescriptions)
    if (ModeEntry* entry = catalogue.Entry(described.Mode)) entry->Description = described.Description;
  for (const ColourRange& range : kHighestColours)
    if (ModeEntry* entry = catalogue.Entry(range.Mode)) entry->HighestColour = range.HighestColour;

  catalogue.OfferedCount = 0;
  for (int16_t mode = 0; mode < ModeCatalogue::kModeCount; ++mode) {
    if (catalogue.ModeTable[mode].Description.Length() == 0) continue;
    if (int16_t* offered = catalogue.Offered(catalogue.OfferedCount)) *offered = mode;
    ++catalogue.OfferedCount;
  }

  trap.Install(platform.Failures);
  ProbeModes(platform, catalogue);
  platform.Display.SetScreenMode(0);
  CgaPairRule(catalogue);
}

void ProbeModes(Platform& platform, ModeCatalogue& catalogue) {
  for (int16_t mode = 0; mode < ModeCatalogue::kModeCount; ++mode) {
    ModeEntry& entry = catalogue.ModeTable[mode];
    if (entry.Description.Length() == 0) continue;
    catalogue.TrappedErrorCode = 0;
    platform.Display.SetScreenMode(mode);
    entry.ProbeResult = catalogue.TrappedErrorCode;
  }
}

void CgaPairRule(ModeCatalogue& catalogue) {
  if (catalogue.ModeTable[1].ProbeResult != 0) catalogue.ModeTable[2].ProbeResult = catalogue.ModeTable[1].ProbeResult;
}

}  // namespace beeldorama
