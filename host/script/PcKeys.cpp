#include "host/script/PcKeys.h"

namespace beeldorama::host {

std::span<const NamedKeystroke> NamedKeys() { return kNamedKeystrokes; }

std::optional<Keystroke> KeyByName(std::string_view name) {
  for (const NamedKeystroke& key : kNamedKeystrokes)
    if (key.Name == name) return key.Stroke;
  return std::nullopt;
}

std::optional<Keystroke> CharacterKey(char character) {
  for (const PrintableKeystroke& key : kPrintableKeystrokes)
    if (key.Plain == character || key.Shifted == character)
      return Keystroke{static_cast<uint8_t>(character), key.ScanCode};
  return std::nullopt;
}

std::optional<uint8_t> LetterScanCode(char letter) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter < 'a' || letter > 'z') return std::nullopt;
  return CharacterKey(letter)->ScanCode;
}

std::optional<Keystroke> AltLetter(char letter) {
  const auto scan = LetterScanCode(letter);
  if (!scan) return std::nullopt;
  return Keystroke{0, *scan};
}

std::optional<Keystroke> CtrlLetter(char letter) {
  const auto scan = LetterScanCode(letter);
  if (!scan) return std::nullopt;
  const char lower = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
  return Keystroke{static_cast<uint8_t>(lower - 'a' + 1), *scan};
}

}  // namespace beeldorama::host
