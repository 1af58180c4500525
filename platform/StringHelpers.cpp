#include "platform/StringHelpers.h"

namespace beeldorama {

int16_t CompareText(TextView a, TextView b) {
  const int16_t common = a.Length() < b.Length() ? a.Length() : b.Length();
  for (int16_t i = 0; i < common; ++i)
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
  if (a.Length() == b.Length()) return 0;
  return a.Length() < b.Length() ? -1 : 1;
}

int32_t NumericValue(TextView s) {
  int16_t i = 0;
  while (i < s.Length() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.Length() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  int32_t value = 0;
  constexpr int32_t kLimit = 214748364;  // stays clear of overflow
  for (; i < s.Length() && s[i] >= '0' && s[i] <= '9'; ++i)
    if (value < kLimit) value = value * 10 + (s[i] - '0');
  return negative ? -value : value;
}

Text StringHelpers::RepeatCharacter(int16_t count, int16_t code) {
  Text result;
  if (count < 0 || count > Text::kCapacity || code < 0 || code > 255) {
    failures_.Report("RepeatCharacter", kRefused);
    return result;
  }
  for (int16_t i = 0; i < count; ++i) result.Append(static_cast<uint8_t>(code));
  return result;
}

Text StringHelpers::FormatNumber(TextView format, int32_t number) {
  Text result;
  int16_t fieldStart = 0;
  while (fieldStart < format.Length() && format[fieldStart] != '#') ++fieldStart;
  if (fieldStart == format.Length()) {
    failures_.Report("FormatNumber", kRefused);
    return result;
  }
  int16_t fieldEnd = fieldStart;
  while (fieldEnd < format.Length() && format[fieldEnd] == '#') ++fieldEnd;
  const int16_t width = static_cast<int16_t>(fieldEnd - fieldStart);

  char digits[12];
  int16_t length = 0;
  int64_t magnitude = number < 0 ? -static_cast<int64_t>(number) : number;
  do {
    digits[length++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) digits[length++] = '-';

  bool fits = true;
  for (int16_t i = 0; i < fieldStart; ++i) fits &= result.Append(format[i]);
  if (length > width) {
    fits &= result.Append('%');
  } else {
    for (int16_t i = length; i < width; ++i) fits &= result.Append(' ');
  }
  while (length > 0) fits &= result.Append(static_cast<uint8_t>(digits[--length]));
  for (int16_t i = fieldEnd; i < format.Length(); ++i) fits &= result.Append(format[i]);
  if (!fits) {
    failures_.Report("FormatNumber", kRefused);
    result.Clear();
  }
  return result;
}

Text StringHelpers::CharacterFromCode(int16_t code) {
  Text result;
  if (code < 0 || code > 255) {
    failures_.Report("CharacterFromCode", kRefused);
    return result;
  }
  result.Append(static_cast<uint8_t>(code));
  return result;
}

}  // namespace beeldorama
