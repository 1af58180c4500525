#include "platform/FailureReporter.h"

namespace beeldorama {
namespace {

char* Copy(char* out, const char* end, const char* text) {
  while (*text != '\0' && out < end) *out++ = *text++;
  return out;
}

char* CopyNumber(char* out, const char* end, ErrorCode code) {
  int32_t value = code;
  if (value < 0) {
    if (out < end) *out++ = '-';
    value = -value;
  }
  char digits[8];
  int16_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0 && out < end) *out++ = digits[--count];
  return out;
}

}  // namespace

void FailureReporter::Report(const char* operation, ErrorCode code) {
  if (hook_ != nullptr) {
    hook_->OnFailure(code);
    return;
  }
  char message[96];
  const char* end = message + sizeof message - 1;
  char* out = Copy(message, end, "beeldorama: ");
  out = Copy(out, end, operation);
  out = Copy(out, end, " mislukt met foutcode ");
  out = CopyNumber(out, end, code);
  *out = '\0';
  machine_.Terminate(kUncaughtFailureStatus, message);
}

}  // namespace beeldorama
