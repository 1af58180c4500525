#include "dos/session/DosShownValue.h"

namespace beeldorama::dos {

void AddShown(run::TextOut& line, const char* text, uint16_t length) {
  for (uint16_t i = 0; i < length; ++i) {
    if (i == kLongestShownValue) {
      line.Add("...");
      return;
    }
    const uint8_t byte = static_cast<uint8_t>(text[i]);
    if (byte == '\n')
      line.Add("\\n");
    else if (byte == '\t')
      line.Add("\\t");
    else if (byte < 0x20 || byte == 0x7F)
      line.Add("\\x").AddHex(byte);
    else
      line.AddCharacter(static_cast<char>(byte));
  }
}

}  // namespace beeldorama::dos
