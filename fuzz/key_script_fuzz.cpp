// The key script of BEELDORAMA_KEYS, as any bytes, through the one parser both machines use: it
// parses or names the token it cannot use, and a bounded room (as DOS's) only ever cuts it short.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "host/script/KeyScript.h"
#include "run/KeyScriptParser.h"

namespace {

// Room for a few keys and groups, so the fuzzer reaches the bounds.
class SmallRoom final : public beeldorama::run::KeyScriptSink {
public:
  SmallRoom(size_t keys, size_t groups) : mostKeys_(keys), mostGroups_(groups) {}
  bool AddKey(beeldorama::Keystroke) override {
    if (keys_ == mostKeys_) return false;
    ++keys_;
    return true;
  }
  bool EndGroup() override {
    if (groups_ == mostGroups_) return false;
    ++groups_;
    return true;
  }
  size_t Keys() const { return keys_; }
  size_t Groups() const { return groups_; }

private:
  size_t mostKeys_, mostGroups_;
  size_t keys_ = 0, groups_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace beeldorama;
  using fuzz::Require;
  if (size == 0) return 0;
  // The first byte sizes the small room; the rest is the script.
  const size_t room = data[0] % 16;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  host::KeyScriptError error;
  const auto script = host::ParseKeyScript(text, error);
  if (!script) {
    // The offending token comes from the script, or is the "(" of a group left open.
    Require(!error.Token.empty(), "a failed script names its token");
    Require(error.Token == "(" || text.find(error.Token) != std::string_view::npos, "the token named is in the script");
  } else {
    // Every key comes from at least one byte of the script.
    size_t keys = 0;
    for (const host::KeyGroup& group : script->Groups) keys += group.size();
    Require(keys <= text.size(), "no more keys than bytes");
  }

  SmallRoom small(room, room);
  run::KeyScriptError bounded;
  const bool fits = run::ParseKeyScript(text.data(), text.size(), small, bounded);
  if (bounded.Fault == run::KeyScriptFault::TooManyKeys) {
    // Only a script that is good up to where the room ran out is cut short, and its token lies there.
    Require(!fits && small.Keys() <= room && small.Groups() <= room, "the room is never overrun");
    Require(bounded.Token >= text.data() && bounded.Token + bounded.Length <= text.data() + text.size(),
            "the token cut off is in the script");
    return 0;
  }
  // Where the room sufficed, both read the script alike.
  Require(fits == script.has_value(), "a bounded room fails only for want of room");
  if (fits) Require(small.Groups() == script->Groups.size(), "the same groups in both rooms");
  return 0;
}
