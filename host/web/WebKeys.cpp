/*
 * Turns a browser key code into a PC key position. Names without a pattern are looked up in a
 * table; letters, digits, numeric pad digits and function keys are worked out as an offset from
 * the first position of their run. A name that fits neither way gives null.
 */
#include "host/web/WebKeys.h"

#include <charconv>

namespace beeldorama::host {
namespace {

struct NamedPosition {
  std::string_view Code;
  KeyPosition Position;
};

constexpr NamedPosition kNamedPositions[] = {
    {         "Enter",          KeyPosition::Enter},
    {        "Escape",         KeyPosition::Escape},
    {     "Backspace",      KeyPosition::Backspace},
    {           "Tab",            KeyPosition::Tab},
    {         "Space",          KeyPosition::Space},
    {         "Minus",          KeyPosition::Minus},
    {         "Equal",          KeyPosition::Equal},
    {   "BracketLeft",    KeyPosition::BracketLeft},
    {  "BracketRight",   KeyPosition::BracketRight},
    {     "Backslash",      KeyPosition::Backslash},
    {     "Semicolon",      KeyPosition::Semicolon},
    {         "Quote",          KeyPosition::Quote},
    {     "Backquote",      KeyPosition::Backquote},
    {         "Comma",          KeyPosition::Comma},
    {        "Period",         KeyPosition::Period},
    {         "Slash",          KeyPosition::Slash},
    {        "Insert",         KeyPosition::Insert},
    {          "Home",           KeyPosition::Home},
    {        "PageUp",         KeyPosition::PageUp},
    {        "Delete",         KeyPosition::Delete},
    {           "End",            KeyPosition::End},
    {      "PageDown",       KeyPosition::PageDown},
    {    "ArrowRight",     KeyPosition::ArrowRight},
    {     "ArrowLeft",      KeyPosition::ArrowLeft},
    {     "ArrowDown",      KeyPosition::ArrowDown},
    {       "ArrowUp",        KeyPosition::ArrowUp},
    {  "NumpadDivide",   KeyPosition::NumpadDivide},
    {"NumpadMultiply", KeyPosition::NumpadMultiply},
    {"NumpadSubtract", KeyPosition::NumpadSubtract},
    {     "NumpadAdd",      KeyPosition::NumpadAdd},
    {   "NumpadEnter",    KeyPosition::NumpadEnter},
    { "NumpadDecimal",  KeyPosition::NumpadDecimal},
    { "IntlBackslash",  KeyPosition::IntlBackslash},
};

// Positions named by a prefix and a number or letter: Digit0-9, Numpad0-9, F1-F12, KeyA-KeyZ.
std::optional<int> Number(std::string_view digits, int lowest, int highest) {
  int value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The number has to use up the whole rest of the name, so "F5x" fails, as does an empty rest. A
  // leading zero fails too, so "F01" is not F1, while "0" alone passes.
  if (error != std::errc{} || end != digits.data() + digits.size() || (digits.starts_with('0') && digits.size() > 1))
    return std::nullopt;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

// Needs the enumerators from first on to be consecutive, in the order the caller counts: "KeyC"
// becomes KeyA plus 2.
KeyPosition Offset(KeyPosition first, int by) { return static_cast<KeyPosition>(static_cast<int>(first) + by); }

}  // namespace

std::optional<KeyPosition> KeyPositionByCode(std::string_view code) {
  // Names are compared in full and before the patterns, so "NumpadAdd" is found here and does not
  // reach the number test below.
  for (const NamedPosition& named : kNamedPositions)
    if (named.Code == code) return named.Position;
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return Offset(KeyPosition::KeyA, code[3] - 'A');
  // The digits run 1 to 9, then 0, on the keyboard as in the usage numbers.
  if (code.starts_with("Digit"))
    if (const auto digit = Number(code.substr(5), 0, 9)) return Offset(KeyPosition::Digit1, (*digit + 9) % 10);
  // The offset (digit + 9) % 10 takes 1 to 0, 9 to 8 and 0 to 9. Other names with this prefix,
  // such as "NumpadEqual", fail in Number and go on to null.
  if (code.starts_with("Numpad"))
    if (const auto digit = Number(code.substr(6), 0, 9)) return Offset(KeyPosition::Numpad1, (*digit + 9) % 10);
  // "F13" is out of range and gives null, as does a name such as "Fn", where no digits follow.
  if (code.starts_with("F"))
    if (const auto number = Number(code.substr(1), 1, 12)) return Offset(KeyPosition::F1, *number - 1);
  return std::nullopt;
}

}  // namespace beeldorama::host
