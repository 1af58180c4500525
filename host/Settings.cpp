#include "host/Settings.h"

#include <cstdlib>

#include "host/screen/ShownValue.h"
#include "memtest/TestLayouts.h"
#include "run/KeyScriptParser.h"

namespace beeldorama::host {
namespace {

constexpr const char* kPcVariables[] = {"HERC", "VGA", "CGASNOWCHK"};
constexpr const char* kHostVariables[] = {
    "BEELDORAMA_ADAPTER",
    "BEELDORAMA_FRONTEND",
    "BEELDORAMA_KEYS",
    "BEELDORAMA_SNAPSHOTS",
    "BEELDORAMA_ASPECT",
    "BEELDORAMA_MONITOR",
    "BEELDORAMA_SOUND",
    "COLORTERM",
    "TERM",
    "DISPLAY",
    "WAYLAND_DISPLAY",
    "BEELDORAMA_FONTS",
    "BEELDORAMA_MEMTEST",
    "BEELDORAMA_VIDEO_FAULTS",
};

std::string AdapterChoices() {
  std::string choices;
  for (const pc::AdapterModel& adapter : pc::Adapters()) {
    if (!choices.empty()) choices += ", ";
    choices += adapter.Name;
  }
  return choices;
}

const std::string* Find(const EnvironmentLookup& environment, const std::string& name) {
  const auto found = environment.find(name);
  return found == environment.end() ? nullptr : &found->second;
}

template <typename T>
struct Choice {
  const char* Name;
  T Value;
};

constexpr Choice<std::optional<FrontEndKind>> kFrontEnds[] = {
    {"headless", FrontEndKind::Headless},
    {"terminal", FrontEndKind::Terminal},
    {  "window",   FrontEndKind::Window}
};
constexpr Choice<MonitorTint> kMonitors[] = {
    {"white", MonitorTint::White},
    {"green", MonitorTint::Green},
    {"amber", MonitorTint::Amber}
};
constexpr Choice<Aspect> kAspects[] = {
    {   "4:3", Aspect::Monitor},
    {"square",  Aspect::Square}
};
constexpr Choice<bool> kSwitches[] = {
    { "on",  true},
    {"off", false}
};

template <typename T, size_t N>
std::string ChoiceNames(const Choice<T> (&choices)[N]) {
  std::string names;
  for (const Choice<T>& choice : choices) {
    if (!names.empty()) names += ", ";
    names += choice.Name;
  }
  return names;
}

// Sets value from the variable when it names one of the choices; false with error when it names none.
template <typename T, size_t N>
bool ReadChoice(const EnvironmentLookup& environment, const char* variable, const Choice<T> (&choices)[N],
                const char* problem, T& value, SettingError& error) {
  const std::string* given = Find(environment, variable);
  if (given == nullptr) return true;
  for (const Choice<T>& choice : choices) {
    if (*given == choice.Name) {
      value = choice.Value;
      return true;
    }
  }
  error = {variable, *given, problem, ChoiceNames(choices)};
  return false;
}

}  // namespace

std::string SettingError::Message() const {
  std::string message = "beeldorama: " + Name;
  if (ShowsValue) {
    message += '=';
    message += ShownValue(Value);
  }
  message += ": " + Problem;
  if (!Choices.empty()) message += "; kies uit: " + Choices;
  return message;
}

std::string SettingChoices(std::string_view variable) {
  if (variable == "BEELDORAMA_ADAPTER") return AdapterChoices();
  if (variable == "BEELDORAMA_FRONTEND") return ChoiceNames(kFrontEnds);
  if (variable == "BEELDORAMA_MONITOR") return ChoiceNames(kMonitors);
  if (variable == "BEELDORAMA_ASPECT") return ChoiceNames(kAspects);
  if (variable == "BEELDORAMA_SOUND" || variable == "BEELDORAMA_MEMTEST") return ChoiceNames(kSwitches);
  if (variable == "BEELDORAMA_VIDEO_FAULTS") return pc::kVideoFaultChoices;
  for (const char* name : kPcVariables)
    if (variable == name) return kPcSwitchChoices;
  return "";
}

std::optional<Settings> ReadSettings(const EnvironmentLookup& environment, SettingError& error) {
  Settings settings;

  if (const std::string* name = Find(environment, "BEELDORAMA_ADAPTER")) {
    const auto adapter = pc::FindAdapter(*name);
    if (!adapter) {
      error = {"BEELDORAMA_ADAPTER", *name, "onbekende adapter", AdapterChoices()};
      return std::nullopt;
    }
    settings.Adapter = *adapter;
  }

  if (!ReadChoice(environment, "BEELDORAMA_FRONTEND", kFrontEnds, "onbekende weergave", settings.FrontEnd, error))
    return std::nullopt;

  if (const std::string* keys = Find(environment, "BEELDORAMA_KEYS")) {
    KeyScriptError scriptError;
    settings.Keys = ParseKeyScript(*keys, scriptError);
    if (!settings.Keys) {
      error = {"BEELDORAMA_KEYS", *keys, "onbekende toets \"" + ShownValue(scriptError.Token) + "\"",
               run::kKeyScriptChoices, false};
      return std::nullopt;
    }
  }

  // An empty folder would be taken for the root of the file system.
  for (const char* variable : {"BEELDORAMA_SNAPSHOTS", "BEELDORAMA_FONTS"}) {
    if (const std::string* folder = Find(environment, variable); folder != nullptr && folder->empty()) {
      error = {variable, "", "geen map opgegeven", ""};
      return std::nullopt;
    }
  }
  if (const std::string* folder = Find(environment, "BEELDORAMA_SNAPSHOTS")) settings.SnapshotFolder = *folder;
  if (const std::string* folder = Find(environment, "BEELDORAMA_FONTS")) settings.FontFolder = *folder;

  if (!ReadChoice(environment, "BEELDORAMA_MONITOR", kMonitors, "onbekende monitor", settings.Monitor, error) ||
      !ReadChoice(environment, "BEELDORAMA_ASPECT", kAspects, "onbekende beeldverhouding", settings.Shape, error) ||
      !ReadChoice(environment, "BEELDORAMA_SOUND", kSwitches, "onbekende waarde", settings.Sound, error))
    return std::nullopt;

  if (!ReadChoice(environment, "BEELDORAMA_MEMTEST", kSwitches, "onbekende waarde", settings.MemoryTest, error))
    return std::nullopt;
  if (const std::string* faults = Find(environment, "BEELDORAMA_VIDEO_FAULTS")) {
    const memtest::TestLayout layout =
        memtest::LayoutFor(pc::ClassOf(settings.Adapter), settings.Adapter.EgaMemoryCode);
    std::string problem;
    const auto parsed = pc::ParseVideoFaults(*faults, layout.Shape, problem);
    if (!parsed) {
      error = {"BEELDORAMA_VIDEO_FAULTS", *faults, problem, pc::kVideoFaultChoices};
      return std::nullopt;
    }
    settings.VideoFaults = *parsed;
  }

  for (const char* name : kPcVariables)
    if (const std::string* value = Find(environment, name)) settings.PcEnvironment[name] = *value;
  return settings;
}

EnvironmentLookup ProcessEnvironment() {
  EnvironmentLookup environment;
  for (const char* name : kPcVariables)
    if (const char* value = std::getenv(name)) environment[name] = value;
  for (const char* name : kHostVariables)
    if (const char* value = std::getenv(name)) environment[name] = value;
  return environment;
}

}  // namespace beeldorama::host
