#include "dos/KeyScript.h"

namespace beeldorama::dos {
namespace {

struct NamedKey {
  const char* Name;
  Keystroke Stroke;
};

constexpr NamedKey kNamedKeys[] = {
    {      "Esc",  {27, 0x01}},
    {    "Enter",  {13, 0x1C}},
    {    "Space", {' ', 0x39}},
    {      "Tab",   {9, 0x0F}},
    {"Backspace",   {8, 0x0E}},
    {       "F1",   {0, 0x3B}},
    {       "F2",   {0, 0x3C}},
    {       "F3",   {0, 0x3D}},
    {       "F4",   {0, 0x3E}},
    {       "F5",   {0, 0x3F}},
    {       "F6",   {0, 0x40}},
    {       "F7",   {0, 0x41}},
    {       "F8",   {0, 0x42}},
    {       "F9",   {0, 0x43}},
    {      "F10",   {0, 0x44}},
    {      "F11",   {0, 0x85}},
    {      "F12",   {0, 0x86}},
    {       "Up",   {0, 0x48}},
    {     "Down",   {0, 0x50}},
    {     "Left",   {0, 0x4B}},
    {    "Right",   {0, 0x4D}},
    {     "Home",   {0, 0x47}},
    {      "End",   {0, 0x4F}},
    {     "PgUp",   {0, 0x49}},
    {     "PgDn",   {0, 0x51}},
    {      "Ins",   {0, 0x52}},
    {      "Del",   {0, 0x53}},
};

// Scan codes of the printable keys (US layout): the unshifted and shifted character, the code.
constexpr char kPrintable[][3] = {
    { '1', '!', 0x02},
    { '2', '@', 0x03},
    { '3', '#', 0x04},
    { '4', '$', 0x05},
    { '5', '%', 0x06},
    { '6', '^', 0x07},
    { '7', '&', 0x08},
    { '8', '*', 0x09},
    { '9', '(', 0x0A},
    { '0', ')', 0x0B},
    { '-', '_', 0x0C},
    { '=', '+', 0x0D},
    { 'q', 'Q', 0x10},
    { 'w', 'W', 0x11},
    { 'e', 'E', 0x12},
    { 'r', 'R', 0x13},
    { 't', 'T', 0x14},
    { 'y', 'Y', 0x15},
    { 'u', 'U', 0x16},
    { 'i', 'I', 0x17},
    { 'o', 'O', 0x18},
    { 'p', 'P', 0x19},
    { '[', '{', 0x1A},
    { ']', '}', 0x1B},
    { 'a', 'A', 0x1E},
    { 's', 'S', 0x1F},
    { 'd', 'D', 0x20},
    { 'f', 'F', 0x21},
    { 'g', 'G', 0x22},
    { 'h', 'H', 0x23},
    { 'j', 'J', 0x24},
    { 'k', 'K', 0x25},
    { 'l', 'L', 0x26},
    { ';', ':', 0x27},
    {'\'', '"', 0x28},
    { '`', '~', 0x29},
    {'\\', '|', 0x2B},
    { 'z', 'Z', 0x2C},
    { 'x', 'X', 0x2D},
    { 'c', 'C', 0x2E},
    { 'v', 'V', 0x2F},
    { 'b', 'B', 0x30},
    { 'n', 'N', 0x31},
    { 'm', 'M', 0x32},
    { ',', '<', 0x33},
    { '.', '>', 0x34},
    { '/', '?', 0x35},
};

bool IsSpace(char character) { return character == ' ' || character == '\t' || character == '\n'; }

bool Same(const char* token, uint16_t length, const char* name) {
  uint16_t i = 0;
  for (; i < length; ++i)
    if (name[i] != token[i]) return false;
  return name[i] == '\0';
}

bool CharacterKey(char character, Keystroke& stroke) {
  for (const auto& key : kPrintable) {
    if (key[0] == character || key[1] == character) {
      stroke = {static_cast<uint8_t>(character), static_cast<uint8_t>(key[2])};
      return true;
    }
  }
  return false;
}

bool LetterScanCode(char letter, uint8_t& scanCode) {
  if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
  if (letter < 'a' || letter > 'z') return false;
  Keystroke stroke;
  CharacterKey(letter, stroke);
  scanCode = stroke.ScanCode;
  return true;
}

}  // namespace

bool KeyByToken(const char* token, uint16_t length, Keystroke& stroke) {
  if (length == 1) return CharacterKey(token[0], stroke);
  for (const NamedKey& key : kNamedKeys) {
    if (Same(token, length, key.Name)) {
      stroke = key.Stroke;
      return true;
    }
  }
  uint8_t scanCode = 0;
  if (length == 5 && Same(token, 4, "Alt+") && LetterScanCode(token[4], scanCode)) {
    stroke = {0, scanCode};
    return true;
  }
  if (length == 6 && Same(token, 5, "Ctrl+") && LetterScanCode(token[5], scanCode)) {
    const char letter = token[5];
    const char lower = letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
    stroke = {static_cast<uint8_t>(lower - 'a' + 1), scanCode};
    return true;
  }
  return false;
}

const Keystroke* KeyScript::Group(uint16_t n, uint16_t& count) const {
  count = static_cast<uint16_t>(groupStart_[n + 1] - groupStart_[n]);
  return keys_ + groupStart_[n];
}

bool KeyScript::Parse(const char* text, char* badToken, uint16_t badTokenCapacity) {
  keyCount_ = 0;
  groups_ = 0;
  bool inGroup = false;
  const auto fail = [&](const char* token, uint16_t length) {
    uint16_t i = 0;
    for (; i < length && i + 1 < badTokenCapacity; ++i) badToken[i] = token[i];
    if (badTokenCapacity > 0) badToken[i] = '\0';
    return false;
  };
  const char* at = text;
  for (;;) {
    while (IsSpace(*at)) ++at;
    if (*at == '\0') break;
    const char* token = at;
    while (*at != '\0' && !IsSpace(*at)) ++at;
    uint16_t length = static_cast<uint16_t>(at - token);
    // "(" opens a group and ")" closes it, alone or stuck to a key: "(1 2)" or "( 1 2 )".
    bool opens = false;
    bool closes = false;
    const bool loneClose = length == 1 && token[0] == ')';
    if (length > 0 && token[0] == '(' && !inGroup && !loneClose) {
      opens = true;
      ++token;
      --length;
    }
    if (length > 0 && token[length - 1] == ')' && (inGroup || opens)) {
      closes = true;
      --length;
    }
    if (opens) {
      if (groups_ >= kMostGroups) return fail(token - 1, length + 1);
      inGroup = true;
      groupStart_[groups_] = keyCount_;
    }
    if (length > 0) {
      Keystroke stroke;
      if (!KeyByToken(token, length, stroke) || keyCount_ >= kMostKeys) return fail(token, length);
      if (!inGroup) {
        if (groups_ >= kMostGroups) return fail(token, length);
        groupStart_[groups_] = keyCount_;
      }
      keys_[keyCount_++] = stroke;
      if (!inGroup) groupStart_[++groups_] = keyCount_;
    }
    if (closes) {
      inGroup = false;
      groupStart_[++groups_] = keyCount_;
    }
  }
  if (inGroup) return fail("(", 1);
  return true;
}

}  // namespace beeldorama::dos
