/*
 * Runs the run layer's key script parser over a text and gathers what it reports: GroupsSink
 * collects keys in a pending group and moves that group into the script when it ends.
 */
#include "host/script/KeyScript.h"

#include "run/KeyScriptParser.h"

namespace beeldorama::host {
namespace {

// The host's script has no bound: every group in a vector of its own.
class GroupsSink final : public run::KeyScriptSink {
public:
  explicit GroupsSink(KeyScript& script) : script_(script) {}
  bool AddKey(Keystroke stroke) override {
    group_.push_back(stroke);
    return true;
  }
  bool EndGroup() override {
    script_.Groups.push_back(std::move(group_));
    // A moved-from vector has no promised contents, so it is emptied before the next group's keys.
    group_.clear();
    return true;
  }

private:
  KeyScript& script_;
  KeyGroup group_;
};

}  // namespace

std::optional<Keystroke> KeyByToken(std::string_view token) {
  Keystroke stroke;
  if (!run::KeyByToken(token.data(), token.size(), stroke)) return std::nullopt;
  return stroke;
}

std::optional<KeyScript> ParseKeyScript(std::string_view text, KeyScriptError& error) {
  KeyScript script;
  GroupsSink sink(script);
  run::KeyScriptError fault;
  if (!run::ParseKeyScript(text.data(), text.size(), sink, fault)) {
    error.Token.assign(fault.Token, fault.Length);
    return std::nullopt;
  }
  return script;
}

}  // namespace beeldorama::host
