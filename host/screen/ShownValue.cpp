#include "host/screen/ShownValue.h"

#include <cstdint>
#include <cstdio>

namespace beeldorama::host {
namespace {

// The length of the well-formed UTF-8 sequence at the start of text, 0 when there is none.
size_t Utf8Length(std::string_view text, char32_t& codePoint) {
  const auto byte = [&](size_t at) { return static_cast<uint8_t>(text[at]); };
  const uint8_t lead = byte(0);
  size_t length = 0;
  if (lead < 0x80)
    length = 1, codePoint = lead;
  else if (lead >= 0xC2 && lead < 0xE0)
    length = 2, codePoint = lead & 0x1F;
  else if (lead >= 0xE0 && lead < 0xF0)
    length = 3, codePoint = lead & 0x0F;
  else if (lead >= 0xF0 && lead < 0xF5)
    length = 4, codePoint = lead & 0x07;
  else
    return 0;
  if (text.size() < length) return 0;
  for (size_t at = 1; at < length; ++at) {
    if ((byte(at) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(at) & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are not characters.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < kSmallest[length] || (codePoint >= 0xD800 && codePoint < 0xE000) || codePoint > 0x10FFFF) return 0;
  return length;
}

// C0, DEL and C1: a terminal would act on them.
bool IsControl(char32_t codePoint) { return codePoint < 0x20 || (codePoint >= 0x7F && codePoint < 0xA0); }

// The marks, embeddings, overrides and isolates that turn text round, and the line and paragraph
// separators that break it: shown, they would make the line say something else.
bool IsDirectionOrBreak(char32_t codePoint) {
  return codePoint == 0x061C || codePoint == 0x200E || codePoint == 0x200F ||
         (codePoint >= 0x2028 && codePoint <= 0x202E) || (codePoint >= 0x2066 && codePoint <= 0x2069);
}

void AppendEscaped(std::string& shown, uint8_t byte) {
  switch (byte) {
    case '\n':
      shown += "\\n";
      return;
    case '\t':
      shown += "\\t";
      return;
    case '\\':
      shown += "\\\\";
      return;
    default: {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      shown += escape;
    }
  }
}

}  // namespace

std::string ShownValue(std::string_view value) {
  std::string shown;
  size_t characters = 0;
  while (!value.empty()) {
    if (characters == kLongestShownValue) return shown + "…";
    char32_t codePoint = 0;
    const size_t length = Utf8Length(value, codePoint);
    if (length != 0 && IsDirectionOrBreak(codePoint)) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(codePoint));
      shown += escape;
      value.remove_prefix(length);
    } else if (length == 0 || IsControl(codePoint) || codePoint == U'\\') {
      // A C1 control in UTF-8 is shown by its code point's byte, as one character.
      AppendEscaped(shown, length == 2 ? static_cast<uint8_t>(codePoint) : static_cast<uint8_t>(value[0]));
      value.remove_prefix(length == 0 ? 1 : length);
    } else {
      shown.append(value.substr(0, length));
      value.remove_prefix(length);
    }
    ++characters;
  }
  return shown;
}

std::string ShownPath(std::string_view folder, std::string_view name) {
  return ShownValue(folder) + "/" + ShownValue(name);
}

}  // namespace beeldorama::host
