#include "run/SnapshotFiles.h"

namespace beeldorama::run {

uint8_t SnapshotParts(bool graphics, bool pictureOfText, SnapshotPart (&parts)[4]) {
  uint8_t count = 0;
  if (!graphics) {
    parts[count++] = SnapshotPart::Characters;
    parts[count++] = SnapshotPart::Attributes;
  }
  if (graphics || pictureOfText) parts[count++] = SnapshotPart::Picture;
  parts[count++] = SnapshotPart::Info;
  return count;
}

namespace {

void AddThreeDigits(uint32_t number, TextOut& name) {
  if (number < 100) name.AddCharacter('0');
  if (number < 10) name.AddCharacter('0');
  name.AddNumber(number);
}

}  // namespace

void SnapshotName(uint32_t number, const char* extension, TextOut& name) {
  AddThreeDigits(number, name);
  name.AddCharacter('.').Add(extension);
}

bool IsSnapshotName(const char* name, size_t length, const SnapshotSpelling& spelling) {
  size_t same = 0;
  while (same < length && spelling.Log[same] != '\0' && name[same] == spelling.Log[same]) ++same;
  if (spelling.Log[same] == '\0') return true;
  size_t digits = 0;
  while (digits < length && name[digits] >= '0' && name[digits] <= '9') ++digits;
  return digits >= 3 && digits < length && name[digits] == '.';
}

uint32_t RunFolderNumber(const char* name, size_t length, const SnapshotSpelling& spelling) {
  size_t at = 0;
  for (; spelling.RunPrefix[at] != '\0'; ++at)
    if (at == length || name[at] != spelling.RunPrefix[at]) return 0;
  const size_t digits = length - at;
  if (digits < 3 || digits > 5) return 0;
  uint32_t number = 0;
  for (; at < length; ++at) {
    if (name[at] < '0' || name[at] > '9') return 0;
    number = number * 10 + static_cast<uint32_t>(name[at] - '0');
  }
  // RUN0001 would be a second spelling of RUN001.
  if (digits > 3 && name[length - digits] == '0') return 0;
  return number;
}

void RunFolderName(uint32_t number, const SnapshotSpelling& spelling, TextOut& name) {
  name.Add(spelling.RunPrefix);
  AddThreeDigits(number, name);
}

}  // namespace beeldorama::run
