#include "dos/machine/RealPcFacts.h"

#include "dos/machine/Bios.h"

namespace beeldorama::dos {
namespace {

constexpr uint16_t kVideoRomSegment = 0xC000;
constexpr uint8_t kRomSignature0 = 0x55;
constexpr uint8_t kRomSignature1 = 0xAA;
constexpr uint16_t kRomLengthAt = 2;  // in blocks of 512 bytes
constexpr uint16_t kRomBlock = 512;
// The text is looked for in the ROM's first kilobyte: where the cards put their names.
constexpr uint16_t kRomTextSearch = 1024;
constexpr uint16_t kShortestText = 8;

constexpr uint16_t kSystemRomSegment = 0xF000;
constexpr uint16_t kBiosDateAt = 0xFFF5;  // mm/dd/yy
constexpr uint16_t kModelByteAt = 0xFFFE;

constexpr uint32_t kAlignmentCheckFlag = 1u << 18;  // settable from the 486 on
constexpr uint32_t kCpuidFlag = 1u << 21;           // settable where CPUID is

bool Printable(uint8_t byte) { return byte >= 0x20 && byte < 0x7F; }

// Whether a bit of EFLAGS can be changed; put back as it was.
bool FlagToggles(uint32_t flag) {
  uint32_t before = 0;
  uint32_t after = 0;
  asm volatile(
      "pushfl\n\t"
      "popl %0\n\t"
      "movl %0, %1\n\t"
      "xorl %2, %1\n\t"
      "pushl %1\n\t"
      "popfl\n\t"
      "pushfl\n\t"
      "popl %1\n\t"
      "pushl %0\n\t"
      "popfl"
      : "=&r"(before), "=&r"(after)
      : "ri"(flag)
      : "cc");
  return ((before ^ after) & flag) != 0;
}

void ReadVideoRom(run::RealPcFacts& facts) {
  SetFarSegment(kVideoRomSegment);
  facts.VideoRom = FarByte(0) == kRomSignature0 && FarByte(1) == kRomSignature1;
  if (!facts.VideoRom) return;
  facts.VideoRomBytes = static_cast<uint32_t>(FarByte(kRomLengthAt)) * kRomBlock;
  const uint16_t end = facts.VideoRomBytes != 0 && facts.VideoRomBytes < kRomTextSearch
                           ? static_cast<uint16_t>(facts.VideoRomBytes)
                           : kRomTextSearch;
  // The first run of printable bytes long enough to be words, cut to what the facts hold.
  for (uint16_t at = kRomLengthAt + 1; at < end;) {
    uint16_t length = 0;
    while (at + length < end && Printable(FarByte(static_cast<uint16_t>(at + length)))) ++length;
    if (length >= kShortestText) {
      uint16_t i = 0;
      for (; i < length && i + 1u < sizeof facts.VideoRomText; ++i)
        facts.VideoRomText[i] = static_cast<char>(FarByte(static_cast<uint16_t>(at + i)));
      facts.VideoRomText[i] = '\0';
      return;
    }
    at = static_cast<uint16_t>(at + length + 1);
  }
}

}  // namespace

void ReadRealPcFacts(run::RealPcFacts& facts) {
  ReadVideoRom(facts);
  SetFarSegment(kSystemRomSegment);
  for (uint16_t i = 0; i + 1u < sizeof facts.BiosDate; ++i)
    facts.BiosDate[i] = static_cast<char>(FarByte(static_cast<uint16_t>(kBiosDateAt + i)));
  facts.ModelByte = FarByte(kModelByteAt);
  // The program runs only from a 386 on.
  facts.Processor = !FlagToggles(kAlignmentCheckFlag) ? "386" : FlagToggles(kCpuidFlag) ? "cpuid" : "486";
}

}  // namespace beeldorama::dos
