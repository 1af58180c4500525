#include "host/terminal/Terminfo.h"

#include <string_view>

#include "host/script/PcKeys.h"

// Last: term.h defines macros with common names (lines, columns).
#include <term.h>

namespace beeldorama::host {
namespace {

struct KeyCapability {
  const char* Name;
  std::string_view Key;  // a name of PcKeys
};

constexpr KeyCapability kKeyCapabilities[] = {
    {"kcuu1",    "Up"},
    {"kcud1",  "Down"},
    {"kcub1",  "Left"},
    {"kcuf1", "Right"},
    {"khome",  "Home"},
    { "kend",   "End"},
    {  "kpp",  "PgUp"},
    {  "knp",  "PgDn"},
    {"kich1",   "Ins"},
    {"kdch1",   "Del"},
    { "kent", "Enter"},
    {  "kf1",    "F1"},
    {  "kf2",    "F2"},
    {  "kf3",    "F3"},
    {  "kf4",    "F4"},
    {  "kf5",    "F5"},
    {  "kf6",    "F6"},
    {  "kf7",    "F7"},
    {  "kf8",    "F8"},
    {  "kf9",    "F9"},
    { "kf10",   "F10"},
    { "kf11",   "F11"},
    { "kf12",   "F12"},
};

}  // namespace

TerminfoFacts ReadTerminfo(const std::string& terminalType) {
  TerminfoFacts facts;
  if (terminalType.empty()) return facts;
  int status = 0;
  // The descriptor only matters for the size, which is not asked here.
  if (setupterm(terminalType.c_str(), 1, &status) != 0 || status != 1) return facts;
  for (const KeyCapability& capability : kKeyCapabilities) {
    const char* bytes = tigetstr(const_cast<char*>(capability.Name));
    if (bytes == nullptr || bytes == reinterpret_cast<char*>(-1) || *bytes == '\0') continue;
    facts.Keys.push_back({bytes, *KeyByName(capability.Key)});
  }
  // CSI in seven bits or in eight (the 8-bit VT220 entries); such a terminal takes both.
  const char* cursor = tigetstr(const_cast<char*>("cup"));
  const std::string_view addressing = cursor != nullptr && cursor != reinterpret_cast<char*>(-1) ? cursor : "";
  facts.AnsiCursor = addressing.starts_with("\x1b[") || addressing.starts_with("\x9b");
  const int colours = tigetnum(const_cast<char*>("colors"));
  facts.Colours = colours > 0 ? colours : 0;
  del_curterm(cur_term);
  return facts;
}

}  // namespace beeldorama::host
