/*
 * Makes the strings that parameterised test cases are named with. CaseName joins parts and
 * replaces unsuitable characters; the other functions turn a video mode, a number or a DOS
 * environment into text that can serve as such a part.
 */
#include "tests/harness/CaseNames.h"

#include <cctype>
#include <cstdio>

namespace beeldorama::testing {
namespace {

struct NamedMode {
  PcVideoMode Mode;
  std::string_view Name;
};

constexpr NamedMode kModeNames[] = {
    {         PcVideoMode::Text40,          "Text40"},
    {   PcVideoMode::Text40Colour,    "Text40Colour"},
    {         PcVideoMode::Text80,          "Text80"},
    {   PcVideoMode::Text80Colour,    "Text80Colour"},
    {         PcVideoMode::Cga320,          "Cga320"},
    {     PcVideoMode::Cga320Grey,      "Cga320Grey"},
    {         PcVideoMode::Cga640,          "Cga640"},
    {         PcVideoMode::Mono80,          "Mono80"},
    {         PcVideoMode::Ega320,          "Ega320"},
    {     PcVideoMode::Ega640x200,      "Ega640x200"},
    { PcVideoMode::EgaMono640x350,  "EgaMono640x350"},
    {     PcVideoMode::Ega640x350,      "Ega640x350"},
    { PcVideoMode::Vga640x480Mono,  "Vga640x480Mono"},
    {     PcVideoMode::Vga640x480,      "Vga640x480"},
    {PcVideoMode::Mcga320x200x256, "Mcga320x200x256"},
};

}  // namespace

// Empty parts leave no stray '_': "Cga320", "" and "HERC=yes" give Cga320_HERC_yes. Different
// parts can give the same name, as "a-b" and "a_b" do.
std::string CaseName(std::initializer_list<std::string_view> parts) {
  std::string name;
  for (std::string_view part : parts) {
    if (part.empty()) continue;
    if (!name.empty()) name += '_';
    for (char c : part) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return name;
}

std::string_view ModeName(PcVideoMode mode) {
  for (const NamedMode& named : kModeNames)
    if (named.Mode == mode) return named.Name;
  // Reached by a mode that kModeNames lacks; a new mode needs a row there.
  return "UnknownMode";
}

// Two digits is the least, not the most: 7 gives "07", 0x1A3 gives "1A3".
std::string Hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", value);
  return text;
}

std::string EnvironmentName(const pc::EnvironmentMap& environment) {
  std::string name;
  for (const auto& [variable, value] : environment) name += (name.empty() ? "" : "_") + variable + "_" + value;
  return name;
}

}  // namespace beeldorama::testing
