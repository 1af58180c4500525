// The key script of BEELDORAMA_KEYS, as any bytes: it parses or names the token it cannot use.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "host/script/KeyScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace beeldorama::host;
  using beeldorama::fuzz::Require;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  KeyScriptError error;
  const auto script = ParseKeyScript(text, error);
  if (!script) {
    // The offending token comes from the script, or is the "(" of a group left open.
    Require(!error.Token.empty(), "a failed script names its token");
    Require(error.Token == "(" || text.find(error.Token) != std::string_view::npos, "the token named is in the script");
    return 0;
  }
  // Every key comes from at least one byte of the script.
  size_t keys = 0;
  for (const KeyGroup& group : script->Groups) keys += group.size();
  Require(keys <= size, "no more keys than bytes");
  return 0;
}
