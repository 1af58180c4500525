#include "host/FrontEnds.h"

#include "host/HeadlessFrontEnd.h"

namespace beeldorama::host {
namespace {

std::unique_ptr<FrontEnd> MakeHeadless(const FrontEndContext& context, std::string& /*error*/) {
  return std::make_unique<HeadlessFrontEnd>(context.Options.Keys, context.Snapshots);
}

}  // namespace

std::unique_ptr<FrontEnd> ChooseFrontEnd(const FrontEndContext& context, std::string& error) {
  const FrontEndKind kind = context.Options.FrontEnd.value_or(FrontEndKind::Headless);
  switch (kind) {
    case FrontEndKind::Headless:
      return MakeHeadless(context, error);
    default:
      error = "beeldorama: deze weergave is er nog niet";
      return nullptr;
  }
}

}  // namespace beeldorama::host
