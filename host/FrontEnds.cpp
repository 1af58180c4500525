#include "host/FrontEnds.h"

#include "host/FrontEndModules.h"
#include "host/headless/HeadlessFrontEnd.h"

namespace beeldorama::host {
namespace {

std::unique_ptr<FrontEnd> MakeHeadless(const FrontEndContext& context, std::string& /*error*/) {
  return std::make_unique<HeadlessFrontEnd>(context.Options.Keys, context.Snapshots, true);
}

std::unique_ptr<FrontEnd> MakeTerminal(const FrontEndContext& context, std::string& error) {
  return OpenTerminalFrontEnd(context, error);
}

std::unique_ptr<FrontEnd> MakeWindow(const FrontEndContext& context, std::string& error) {
  // Unasked, only on a desktop; asked for, SDL may still find a way to show it.
  const bool desktop = context.Environment.contains("DISPLAY") || context.Environment.contains("WAYLAND_DISPLAY");
  if (!context.Options.FrontEnd && !desktop) {
    error = "beeldorama: geen bureaublad voor een venster";
    return nullptr;
  }
  return OpenWindowFrontEnd(context, error);
}

struct FrontEndEntry {
  FrontEndKind Kind;
  FrontEndFactory Make;
};

const FrontEndEntry kFrontEnds[] = {
    {FrontEndKind::Headless, MakeHeadless},
    {FrontEndKind::Terminal, MakeTerminal},
    {  FrontEndKind::Window,   MakeWindow},
};

// Tried in this order when no front-end is asked for; the first that can run here is taken.
constexpr FrontEndKind kPreferred[] = {FrontEndKind::Window, FrontEndKind::Terminal};

const FrontEndEntry* Find(FrontEndKind kind) {
  for (const FrontEndEntry& entry : kFrontEnds)
    if (entry.Kind == kind) return &entry;
  return nullptr;
}

}  // namespace

std::unique_ptr<FrontEnd> ChooseFrontEnd(const FrontEndContext& context, std::string& error) {
  if (context.Options.FrontEnd) {
    const FrontEndEntry* entry = Find(*context.Options.FrontEnd);
    if (entry == nullptr) {
      error = "beeldorama: deze weergave is er nog niet";
      return nullptr;
    }
    return entry->Make(context, error);
  }
  // The last one tried, the terminal, says why none can run here.
  for (FrontEndKind kind : kPreferred) {
    error.clear();
    if (std::unique_ptr<FrontEnd> frontEnd = Find(kind)->Make(context, error)) return frontEnd;
  }
  return nullptr;
}

}  // namespace beeldorama::host
