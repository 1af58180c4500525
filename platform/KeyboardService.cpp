#include "platform/KeyboardService.h"

namespace beeldorama {

PendingKey KeyboardService::ReadPendingKey() {
  PendingKey key;
  if (!machine_.KeystrokeWaiting()) return key;
  const Keystroke stroke = machine_.ReadKeystroke();
  // Enhanced keyboards mark the grey keys with E0h; the program sees them as extended keys.
  if (stroke.Character == 0 || stroke.Character == 0xE0) {
    key.Append(0);
    key.Append(stroke.ScanCode);
  } else {
    key.Append(stroke.Character);
  }
  return key;
}

}  // namespace beeldorama
