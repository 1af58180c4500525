#include "host/Settings.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "host/screen/ShownValue.h"
#include "platform/DisplayClass.h"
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
    "BEELDORAMA_VOLUME",
    "BEELDORAMA_FLASH",
    "BEELDORAMA_SYMBOLS",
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

// Each value by its English name and, where it has one, its Dutch one.
template <typename T>
struct Choice {
  const char* Name;
  const char* DutchName;
  T Value;
};

// clang-format off
constexpr Choice<std::optional<FrontEndKind>> kFrontEnds[] = {
    {"headless", "zonder-scherm", FrontEndKind::Headless},
    {"terminal", nullptr,         FrontEndKind::Terminal},
    {"window",   "venster",       FrontEndKind::Window},
};
constexpr Choice<MonitorTint> kMonitors[] = {
    {"white", "wit",   MonitorTint::White},
    {"green", "groen", MonitorTint::Green},
    {"amber", nullptr, MonitorTint::Amber},
};
constexpr Choice<Aspect> kAspects[] = {
    {"4:3",    nullptr,    Aspect::Monitor},
    {"square", "vierkant", Aspect::Square},
};
constexpr Choice<bool> kSwitches[] = {
    {"on",  "aan", true},
    {"off", "uit", false},
};
constexpr Choice<FlashChoice> kFlashes[] = {
    {"auto", nullptr, FlashChoice::WhereSilent},
    {"on",   "aan",   FlashChoice::Always},
    {"off",  "uit",   FlashChoice::Never},
};
constexpr Choice<SymbolChoice> kSymbolChoices[] = {
    {"auto",      nullptr,      SymbolChoice::ByTerminal},
    {"sextants",  "sextanten",  SymbolChoice::Sextants},
    {"quadrants", "kwadranten", SymbolChoice::Quadrants},
};
// clang-format on

// The names in both languages, as an error line lists them.
template <typename T, size_t N>
std::string ChoiceNames(const Choice<T> (&choices)[N]) {
  std::string names;
  for (const Choice<T>& choice : choices)
    for (const char* name : {choice.Name, choice.DutchName}) {
      if (name == nullptr) continue;
      if (!names.empty()) names += ", ";
      names += name;
    }
  return names;
}

bool SameWord(const std::string& given, const char* name) {
  if (name == nullptr || given.size() != std::char_traits<char>::length(name)) return false;
  for (size_t i = 0; i < given.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(given[i])) != name[i]) return false;
  return true;
}

// Sets value from the variable when it names one of the choices, in either language and any case;
// false with error when it names none.
template <typename T, size_t N>
bool ReadChoice(const EnvironmentLookup& environment, const char* variable, const Choice<T> (&choices)[N],
                const char* problem, T& value, SettingError& error) {
  const std::string* given = Find(environment, variable);
  if (given == nullptr) return true;
  for (const Choice<T>& choice : choices) {
    if (SameWord(*given, choice.Name) || SameWord(*given, choice.DutchName)) {
      value = choice.Value;
      return true;
    }
  }
  error = {variable, *given, problem, ChoiceNames(choices)};
  return false;
}

bool ReadVolume(const EnvironmentLookup& environment, int& volume, SettingError& error) {
  const std::string* given = Find(environment, "BEELDORAMA_VOLUME");
  if (given == nullptr) return true;
  int value = -1;
  const char* end = given->data() + given->size();
  const auto [stop, fault] = std::from_chars(given->data(), end, value);
  if (given->empty() || fault != std::errc() || stop != end || value < 0 || value > kLoudest) {
    error = {"BEELDORAMA_VOLUME", *given, "geen getal van 0 tot en met 100", ""};
    return false;
  }
  volume = value;
  return true;
}

// The PC's switches count by their first letter, as the program reads them; any other is passed
// over without a word on the PC, so the host says it here.
void WarnOfIgnoredSwitches(const EnvironmentLookup& environment, std::vector<std::string>& warnings) {
  for (const char* name : kPcVariables) {
    const std::string* value = Find(environment, name);
    if (value == nullptr || JudgeSwitch(value->c_str()) != Switch::Unset) continue;
    warnings.push_back("beeldorama: " + std::string(name) + "=" + ShownValue(*value) +
                       " wordt genegeerd; alleen de eerste letter telt: Y of T voor ja, N of F voor nee");
  }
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
  if (variable == "BEELDORAMA_FLASH") return ChoiceNames(kFlashes);
  if (variable == "BEELDORAMA_SYMBOLS") return ChoiceNames(kSymbolChoices);
  if (variable == "BEELDORAMA_VIDEO_FAULTS") return pc::kVideoFaultChoices;
  for (const char* name : kPcVariables)
    if (variable == name) return kPcSwitchChoices;
  return "";
}

std::optional<Settings> ReadSettings(const EnvironmentLookup& environment, SettingError& error) {
  Settings settings;

  if (const std::string* name = Find(environment, "BEELDORAMA_ADAPTER")) {
    std::string lower = *name;
    for (char& letter : lower) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    const auto adapter = pc::FindAdapter(lower);
    if (!adapter) {
      error = {"BEELDORAMA_ADAPTER", *name, "onbekende beeldkaart", AdapterChoices()};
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

  if (!ReadChoice(environment, "BEELDORAMA_MONITOR", kMonitors, "onbekende schermkleur", settings.Monitor, error) ||
      !ReadChoice(environment, "BEELDORAMA_ASPECT", kAspects, "onbekende beeldverhouding", settings.Shape, error) ||
      !ReadChoice(environment, "BEELDORAMA_SOUND", kSwitches, "onbekende waarde", settings.Sound, error) ||
      !ReadVolume(environment, settings.Volume, error) ||
      !ReadChoice(environment, "BEELDORAMA_FLASH", kFlashes, "onbekende waarde", settings.Flash, error) ||
      !ReadChoice(environment, "BEELDORAMA_SYMBOLS", kSymbolChoices, "onbekende symbolen", settings.Symbols, error))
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

  WarnOfIgnoredSwitches(environment, settings.Warnings);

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
