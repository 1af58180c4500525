// The DOS functions the program calls (INT 21h, by AH), and one way to call them.
#pragma once

#include <stdint.h>

#include "dos/int21/DosFunctions.h"
#include "dos/machine/Bios.h"

namespace beeldorama::dos {

enum class DosFunction : uint8_t {
  GetCurrentDrive = 0x19,
  SetTransferArea = 0x1A,
  GetFreeSpace = 0x36,
  CloseFile = 0x3E,
  WriteFile = 0x40,
  DeleteFile = 0x41,
  MoveFilePointer = 0x42,
  DuplicateHandle = 0x45,
  Exit = kDosExit,
  FindFirst = 0x4E,
  FindNext = 0x4F,
  RenameFile = 0x56,
  CreateNewFile = 0x5B,
};

// What a call takes besides its function number; ES is the data segment, as the compiler keeps it.
struct DosArguments {
  uint8_t Al = 0;
  uint16_t Bx = 0;
  uint16_t Cx = 0;
  uint16_t Dx = 0;
  uint16_t Di = 0;
};

// The registers DOS gave back; with Carry set, Ax is DOS's error code.
inline Registers DosCall(DosFunction function, const DosArguments& arguments = {}) {
  Registers r;
  r.Ax = static_cast<uint16_t>(static_cast<uint8_t>(function) << 8 | arguments.Al);
  r.Bx = arguments.Bx;
  r.Cx = arguments.Cx;
  r.Dx = arguments.Dx;
  r.Di = arguments.Di;
  Interrupt0x21(r);
  return r;
}

// A pointer into the program's own segment, as DS:DX and ES:DI take it.
inline uint16_t NearOffset(const void* pointer) { return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(pointer)); }

}  // namespace beeldorama::dos
