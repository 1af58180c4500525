/*
 * Finds keystrokes by name in a fixed table, or by character and letter through the run layer,
 * whose yes-or-no answers with an out parameter become optionals here.
 */
#include "host/script/PcKeys.h"

#include "run/KeyScriptParser.h"

namespace beeldorama::host {
namespace {

// The stroke is handed out just when find says yes; whatever find left in it otherwise is dropped.
template <typename Find>
std::optional<Keystroke> Found(Find find) {
  Keystroke stroke;
  if (!find(stroke)) return std::nullopt;
  return stroke;
}

}  // namespace

std::span<const NamedKeystroke> NamedKeys() { return kNamedKeystrokes; }

std::optional<Keystroke> KeyByName(std::string_view name) {
  for (const NamedKeystroke& key : kNamedKeystrokes)
    if (key.Name == name) return key.Stroke;
  return std::nullopt;
}

std::optional<Keystroke> CharacterKey(char character) {
  return Found([character](Keystroke& stroke) { return run::CharacterKey(character, stroke); });
}

std::optional<uint8_t> LetterScanCode(char letter) {
  // Taken from the Alt stroke, so it is null for the same characters as AltLetter.
  const auto stroke = AltLetter(letter);
  if (!stroke) return std::nullopt;
  return stroke->ScanCode;
}

std::optional<Keystroke> AltLetter(char letter) {
  return Found([letter](Keystroke& stroke) { return run::LetterKey(letter, false, stroke); });
}

std::optional<Keystroke> CtrlLetter(char letter) {
  return Found([letter](Keystroke& stroke) { return run::LetterKey(letter, true, stroke); });
}

}  // namespace beeldorama::host
