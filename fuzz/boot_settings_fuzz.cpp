// BEELD.CFG as any bytes, through the boot floppy's reader: fed in pieces of any size it comes to
// the same end as in one piece; a refusal is one short line a BIOS's teletype prints as it is,
// and what it accepts is what DOS's environment could hold.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "dos/boot/BootSettings.h"
#include "fuzz/FuzzCheck.h"

namespace beeldorama::fuzz {
namespace {

constexpr const char* kNames[] = {"HERC", "VGA", "CGASNOWCHK", "BEELDORAMA_KEYS", "BEELDORAMA_SNAPSHOTS"};

// No control character; a value may hold a tab, a blank as a space is.
bool Plain(const char* text, bool tabs = false) {
  for (; *text != '\0'; ++text)
    if ((static_cast<uint8_t>(*text) < 0x20 && !(tabs && *text == '\t')) || *text == 0x7F) return false;
  return true;
}

// Everything the reader came to, as one text to compare.
std::string Outcome(const uint8_t* data, size_t size, size_t piece) {
  boot::BootSettings settings;
  bool usable = true;
  for (size_t at = 0; at < size && usable; at += piece)
    usable = settings.Take(reinterpret_cast<const char*>(data) + at, static_cast<uint16_t>(std::min(piece, size - at)));
  if (usable) usable = settings.Finish();
  if (!usable) {
    const char* problem = settings.Problem();
    Require(std::strncmp(problem, "beeldorama: BEELD.CFG ", 22) == 0, "a refusal names the file");
    Require(Plain(problem) && std::strlen(problem) < 191, "a refusal is one whole line without control characters");
    Require(problem[std::strlen(problem) - 1] != ' ', "a refusal is not cut short");
    return std::string("refused: ") + problem;
  }
  std::string found;
  for (const char* name : kNames) {
    char value[700];
    if (!settings.Find(name, value, sizeof value)) continue;
    const size_t length = std::strlen(value);
    Require(Plain(value, true), "a value holds no control characters");
    Require(length == 0 || (value[0] != ' ' && value[0] != '\t' && value[length - 1] != ' ' && value[length - 1] != '\t'),
            "a value has no blanks around it");
    Require(length <= 601, "a value is no longer than the program reads");
    found += std::string(name) + "=" + value + "\n";
  }
  return found;
}

}  // namespace
}  // namespace beeldorama::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace beeldorama;
  if (size > 5000) return 0;
  const std::string whole = fuzz::Outcome(data, size, size == 0 ? 1 : size);
  for (size_t piece : {size_t{1}, size_t{7}, size_t{128}})
    fuzz::Require(fuzz::Outcome(data, size, piece) == whole, "pieces of any size read as one");
  return 0;
}
