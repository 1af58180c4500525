// The program-wide error trap: a failing operation leaves its code in TrappedErrorCode and the
// program goes on with the step after it.
#pragma once

#include "catalogue/ModeCatalogue.h"
#include "platform/FailureReporter.h"

namespace beeldorama {

class ErrorTrap final : public FailureHook {
public:
  explicit ErrorTrap(ModeCatalogue& catalogue) : catalogue_(catalogue) {}

  // Installing it again changes nothing.
  void Install(FailureReporter& failures) { failures.Install(this); }

  // Only copies a number, so the trap itself cannot fail.
  void OnFailure(ErrorCode code) override { catalogue_.TrappedErrorCode = code; }

private:
  ModeCatalogue& catalogue_;
};

}  // namespace beeldorama
