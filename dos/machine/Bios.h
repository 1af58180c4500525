// The real PC underneath: software interrupts, I/O ports and memory outside the program's own
// segment. Video memory and the BIOS data area are reached through FS, which the compiler
// never uses, so DS, ES and SS stay as the compiled code expects them.
#pragma once

#include <stdint.h>

#include "dos/machine/Hardware.h"

namespace beeldorama::dos {

// The registers of a BIOS or DOS call, in and out.
struct Registers {
  uint16_t Ax = 0, Bx = 0, Cx = 0, Dx = 0, Si = 0, Di = 0;
  bool Carry = false;
  bool Zero = false;
};

// Some BIOSes change BP in the video services, so it is saved around every call.
#define BEELDORAMA_INTERRUPT(number)                                                                   \
  inline void Interrupt##number(Registers& r) {                                                        \
    uint16_t flags;                                                                                    \
    asm volatile("push %%bp\n\tint $" #number "\n\tpop %%bp\n\tpushfw\n\tpopw %6"                      \
                 : "+a"(r.Ax), "+b"(r.Bx), "+c"(r.Cx), "+d"(r.Dx), "+S"(r.Si), "+D"(r.Di), "=m"(flags) \
                 :                                                                                     \
                 : "memory", "cc");                                                                    \
    r.Carry = (flags & 0x01) != 0;                                                                     \
    r.Zero = (flags & 0x40) != 0;                                                                      \
  }
BEELDORAMA_INTERRUPT(0x10)
BEELDORAMA_INTERRUPT(0x13)
BEELDORAMA_INTERRUPT(0x16)
BEELDORAMA_INTERRUPT(0x1A)
BEELDORAMA_INTERRUPT(0x21)
BEELDORAMA_INTERRUPT(0x2F)  // the multiplex interrupt: MSCDEX's drive check
#undef BEELDORAMA_INTERRUPT

inline uint8_t InByte(uint16_t port) {
  uint8_t value;
  asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
  return value;
}
inline void OutByte(uint16_t port, uint8_t value) { asm volatile("outb %0, %1" : : "a"(value), "Nd"(port)); }
// An index and its data register in one word write (the EGA's and VGA's register pairs).
inline void OutWord(uint16_t port, uint16_t value) { asm volatile("outw %0, %1" : : "a"(value), "Nd"(port)); }

inline void DisableInterrupts() { asm volatile("cli" : : : "memory"); }
inline void EnableInterrupts() { asm volatile("sti" : : : "memory"); }

inline void SetFarSegment(uint16_t segment) { asm volatile("movw %0, %%fs" : : "r"(segment) : "memory"); }
inline uint8_t FarByte(uint16_t offset) {
  uint8_t value;
  asm volatile("movb %%fs:(%k1), %0" : "=q"(value) : "r"(static_cast<uint32_t>(offset)) : "memory");
  return value;
}
inline uint16_t FarWord(uint16_t offset) {
  uint16_t value;
  asm volatile("movw %%fs:(%k1), %0" : "=r"(value) : "r"(static_cast<uint32_t>(offset)) : "memory");
  return value;
}
inline uint32_t FarDword(uint16_t offset) {
  uint32_t value;
  asm volatile("movl %%fs:(%k1), %0" : "=r"(value) : "r"(static_cast<uint32_t>(offset)) : "memory");
  return value;
}
inline void SetFarByte(uint16_t offset, uint8_t value) {
  asm volatile("movb %0, %%fs:(%k1)" : : "q"(value), "r"(static_cast<uint32_t>(offset)) : "memory");
}
inline void SetFarWord(uint16_t offset, uint16_t value) {
  asm volatile("movw %0, %%fs:(%k1)" : : "r"(value), "r"(static_cast<uint32_t>(offset)) : "memory");
}
// Reads the byte (loading the EGA's latches) and writes it back, so set/reset and the bit mask
// decide which dots change.
inline void TouchFarByte(uint16_t offset) {
  asm volatile("movb %%fs:(%k0), %%al\n\tmovb %%al, %%fs:(%k0)"
               :
               : "r"(static_cast<uint32_t>(offset))
               : "al", "memory");
}
// count bytes from segment:offset into the data segment, with a string move: DS is the
// compiler's, so it is saved around the move.
inline void CopyFromFar(uint16_t segment, uint16_t offset, uint8_t* to, uint16_t count) {
  asm volatile("pushw %%ds\n\tmovw %w3, %%ds\n\tcld\n\trep movsb\n\tpopw %%ds"
               : "+S"(offset), "+D"(to), "+c"(count)
               : "r"(segment)
               : "memory");
}
// count bytes of value from offset on, with a string store through FS... ES is the compiler's,
// so it is saved around the store.
inline void FillFar(uint16_t segment, uint16_t offset, uint8_t value, uint16_t count) {
  asm volatile("pushw %%es\n\tmovw %w3, %%es\n\tcld\n\trep stosb\n\tpopw %%es"
               : "+D"(offset), "+c"(count)
               : "a"(value), "r"(segment)
               : "memory");
}

// The video BIOS functions (INT 10h, in AH) the program calls.
enum class VideoFunction : uint8_t {
  SetMode = 0x00,
  SetCursorShape = 0x01,
  SetCursorPosition = 0x02,
  ReadCursor = 0x03,
  ScrollUp = 0x06,
  WriteCharacter = 0x09,
  WritePixel = 0x0C,
  ReadPixel = 0x0D,
  CurrentMode = 0x0F,
  AlternateSelect = 0x12,  // BL=10h: the EGA's information
  DisplayCombination = 0x1A,
};
inline constexpr uint8_t kEgaInformationCall = 0x10;      // BL of AlternateSelect
inline constexpr uint8_t kReadDisplayCombination = 0x00;  // AL of DisplayCombination
inline constexpr uint8_t kVideoModeMask = 0x7F;           // AL of CurrentMode: bit 7 is "memory kept"

// The keyboard BIOS functions (INT 16h, in AH); the enhanced keyboard's know its extra keys.
enum class KeyboardFunction : uint8_t {
  Read = kKeyboardRead,
  Peek = 0x01,
  ReadEnhanced = 0x10,
  PeekEnhanced = 0x11,
};

// AX for a BIOS call: the function in AH, its argument in AL.
template <typename Function>
constexpr uint16_t FunctionAx(Function function, uint8_t al = 0) {
  return static_cast<uint16_t>(static_cast<uint8_t>(function) << 8 | al);
}

// Segments and places in the BIOS data area.
inline constexpr uint16_t kBiosVideoMode = 0x49;
inline constexpr uint16_t kBiosColumns = 0x4A;
inline constexpr uint16_t kBiosPageOffset = 0x4E;
inline constexpr uint16_t kBiosCursorPosition = 0x50;  // page 0: column, row
inline constexpr uint16_t kBiosCursorShape = 0x60;     // end line, start line
inline constexpr uint16_t kBiosTickCount = 0x6C;
inline constexpr uint16_t kBiosRowsLessOne = 0x84;  // EGA and later
inline constexpr uint16_t kBiosKeyboardHead = 0x1A;
inline constexpr uint16_t kBiosKeyboardTail = 0x1C;
inline constexpr uint16_t kBiosKeyboardStart = 0x80;
inline constexpr uint16_t kBiosKeyboardEnd = 0x82;
inline constexpr uint16_t kBiosKeyboardFlags3 = 0x96;
inline constexpr uint8_t kEnhancedKeyboardBit = 0x10;
inline constexpr uint16_t kInterruptVectorSegment = 0x0000;

}  // namespace beeldorama::dos
