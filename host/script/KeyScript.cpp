#include "host/script/KeyScript.h"

#include "host/script/PcKeys.h"

namespace beeldorama::host {
namespace {

std::vector<std::string_view> SplitOnSpaces(std::string_view text) {
  std::vector<std::string_view> tokens;
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n')) ++at;
    size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t' && text[end] != '\n') ++end;
    if (end > at) tokens.push_back(text.substr(at, end - at));
    at = end;
  }
  return tokens;
}

}  // namespace

std::optional<Keystroke> KeyByToken(std::string_view token) {
  if (token.size() == 1) return CharacterKey(token[0]);
  if (auto named = KeyByName(token)) return named;
  if (token.size() == 5 && token.substr(0, 4) == "Alt+") return AltLetter(token[4]);
  if (token.size() == 6 && token.substr(0, 5) == "Ctrl+") return CtrlLetter(token[5]);
  return std::nullopt;
}

std::optional<KeyScript> ParseKeyScript(std::string_view text, KeyScriptError& error) {
  KeyScript script;
  std::optional<KeyGroup> group;
  for (std::string_view token : SplitOnSpaces(text)) {
    // "(" opens a group and ")" closes it, alone or stuck to a key: "(1 2)" or "( 1 2 )".
    bool opens = false;
    bool closes = false;
    if (token.size() > 0 && token.front() == '(' && !group && token != ")") {
      opens = true;
      token.remove_prefix(1);
    }
    if (token.size() > 0 && token.back() == ')' && (group || opens)) {
      closes = true;
      token.remove_suffix(1);
    }
    if (opens) group.emplace();
    if (!token.empty()) {
      const auto stroke = KeyByToken(token);
      if (!stroke) {
        error.Token = std::string(token);
        return std::nullopt;
      }
      if (group)
        group->push_back(*stroke);
      else
        script.Groups.push_back({*stroke});
    }
    if (closes) {
      script.Groups.push_back(std::move(*group));
      group.reset();
    }
  }
  if (group) {
    error.Token.assign(1, '(');
    return std::nullopt;
  }
  return script;
}

}  // namespace beeldorama::host
