// The settings from the environment, as any environment: entries NAME=VALUE, each ended by a NUL
// as the process gets them. A usable set runs the whole program headless on its keys.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "host/Session.h"
#include "host/Settings.h"
#include "host/headless/HeadlessFrontEnd.h"
#include "pc/EmulatedPc.h"

namespace beeldorama::fuzz {
namespace {

// Keeps each run short: enough keys to reach every screen and back several times.
constexpr size_t kMostKeyGroups = 48;

// Moves on with every read, so the wait for the speaker ends.
class SteppingClock final : public pc::Clock {
public:
  pc::Nanoseconds Now() override { return now_ += pc::Nanoseconds(100000); }

private:
  pc::Nanoseconds now_{0};
};

host::EnvironmentLookup ParseEnvironment(std::string_view bytes) {
  host::EnvironmentLookup environment;
  while (!bytes.empty()) {
    const size_t end = std::min(bytes.find('\0'), bytes.size());
    const std::string_view entry = bytes.substr(0, end);
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
    const size_t equals = entry.find('=');
    // As getenv sees it: the first entry of a name wins.
    if (equals != std::string_view::npos && equals > 0)
      environment.emplace(std::string(entry.substr(0, equals)), std::string(entry.substr(equals + 1)));
  }
  return environment;
}

}  // namespace
}  // namespace beeldorama::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace beeldorama;
  using fuzz::Require;
  const host::EnvironmentLookup environment =
      fuzz::ParseEnvironment(std::string_view(reinterpret_cast<const char*>(data), size));
  host::SettingError error;
  std::optional<host::Settings> settings = host::ReadSettings(environment, error);
  if (!settings) {
    const auto named = environment.find(error.Name);
    Require(named != environment.end() && named->second == error.Value, "the error names a setting as given");
    const std::string message = error.Message();
    Require(message.find(error.Name) != std::string::npos, "the message names the setting");
    Require(std::none_of(message.begin(), message.end(), [](char c) { return c >= 0 && c < 0x20; }) &&
                message.size() < 1024,
            "the message is one short line without control characters");
    return 0;
  }

  for (const std::string& warning : settings->Warnings)
    Require(std::none_of(warning.begin(), warning.end(), [](char c) { return c >= 0 && c < 0x20; }) &&
                warning.size() < 1024,
            "a warning is one short line without control characters");

  // The snapshot and font folders are left alone: a fuzzer writes no files.
  std::optional<host::KeyScript> keys = settings->Keys;
  if (keys && keys->Groups.size() > fuzz::kMostKeyGroups) keys->Groups.resize(fuzz::kMostKeyGroups);
  fuzz::SteppingClock clock;
  pc::EmulatedPc pc(settings->Adapter, settings->PcEnvironment, clock);
  host::HeadlessFrontEnd frontEnd(keys, nullptr);
  pc.SetHost(&frontEnd);
  const host::RunResult result = host::RunProgramOn(pc);
  // Esc on the list, or the keys used up; a failure before the error trap would be 1.
  Require(result.Status == 0 || result.Status == host::kScriptUsedUpStatus, "the run ends by Esc or its keys");
  return 0;
}
