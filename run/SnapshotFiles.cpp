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

void SnapshotName(uint32_t number, const char* extension, TextOut& name) {
  if (number < 100) name.AddCharacter('0');
  if (number < 10) name.AddCharacter('0');
  name.AddNumber(number).AddCharacter('.').Add(extension);
}

bool IsSnapshotName(const char* name, size_t length, const SnapshotSpelling& spelling) {
  size_t same = 0;
  while (same < length && spelling.Log[same] != '\0' && name[same] == spelling.Log[same]) ++same;
  if (spelling.Log[same] == '\0') return true;
  size_t digits = 0;
  while (digits < length && name[digits] >= '0' && name[digits] <= '9') ++digits;
  return digits >= 3 && digits < length && name[digits] == '.';
}

}  // namespace beeldorama::run
