// The key script of a headless run, as the run layer reads it, into groups of any number of keys.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Machine.h"

namespace beeldorama::host {

using KeyGroup = std::vector<Keystroke>;

struct KeyScriptError {
  std::string Token;
};

struct KeyScript {
  std::vector<KeyGroup> Groups;
};

// Null and the offending token in error when a token names no key or a group is not closed.
std::optional<KeyScript> ParseKeyScript(std::string_view text, KeyScriptError& error);
std::optional<Keystroke> KeyByToken(std::string_view token);

}  // namespace beeldorama::host
