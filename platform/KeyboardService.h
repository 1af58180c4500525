// Reading the keyboard without waiting.
#pragma once

#include "platform/ByteString.h"
#include "platform/Machine.h"

namespace beeldorama {

// Empty, one character, or NUL and the scan code of an extended key (F1 is NUL, 59).
using PendingKey = ByteString<2>;

class KeyboardService {
public:
  explicit KeyboardService(Machine& machine) : machine_(machine) {}

  PendingKey ReadPendingKey();

private:
  Machine& machine_;
};

}  // namespace beeldorama
