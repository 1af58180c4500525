// Where failing operations report their error code. The error trap plugs in here; until it does,
// a failure ends the program with the platform's error report.
#pragma once

#include "platform/Machine.h"
#include "platform/Types.h"

namespace beeldorama {

class FailureHook {
public:
  virtual void OnFailure(ErrorCode code) = 0;

protected:
  ~FailureHook() = default;
};

// Exit status of a program ended by an uncaught failure.
inline constexpr uint8_t kUncaughtFailureStatus = 1;

class FailureReporter {
public:
  explicit FailureReporter(Machine& machine) : machine_(machine) {}

  void Install(FailureHook* hook) { hook_ = hook; }

  // The caller goes on with its next step when this returns.
  void Report(const char* operation, ErrorCode code);

private:
  Machine& machine_;
  FailureHook* hook_ = nullptr;
};

}  // namespace beeldorama
