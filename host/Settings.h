// The settings of a run, read from the environment once at start.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/screen/FontLoader.h"
#include "host/screen/Picture.h"
#include "host/script/KeyScript.h"
#include "pc/Adapters.h"
#include "pc/VideoFaults.h"

namespace beeldorama::host {

enum class FrontEndKind { Headless, Terminal, Window };
// The visual bell of the window and the page: where no sound plays, always, or never.
enum class FlashChoice { WhereSilent, Always, Never };
// The terminal's symbols for graphics: sextants where the terminal is known to show them, or as asked.
enum class SymbolChoice { ByTerminal, Sextants, Quadrants };
inline constexpr int kLoudest = 100;  // the volume, in percent

struct Settings {
  pc::AdapterModel Adapter = *pc::FindAdapter("vga");
  std::optional<FrontEndKind> FrontEnd;  // unset: the host picks one
  std::optional<KeyScript> Keys;
  std::optional<std::string> SnapshotFolder;
  std::string FontFolder = kFontFolder;  // where the fonts-pc files are
  // What the emulated DOS environment holds: HERC, VGA and CGASNOWCHK, as given.
  std::map<std::string, std::string> PcEnvironment;
  MonitorTint Monitor = MonitorTint::White;  // the phosphor of a mono display
  Aspect Shape = Aspect::Monitor;
  bool Sound = true;  // the speaker through this computer's audio
  int Volume = kLoudest;
  FlashChoice Flash = FlashChoice::WhereSilent;
  SymbolChoice Symbols = SymbolChoice::ByTerminal;
  // Lines for the user about values the run goes past without stopping, each said once at start.
  std::vector<std::string> Warnings;
  bool MemoryTest = false;  // the video memory test runs instead of the program
  std::vector<pc::VideoFault> VideoFaults;
};

// A setting with a value the program cannot use; Problem says why, Choices what would do.
struct SettingError {
  std::string Name;
  std::string Value;
  std::string Problem;
  std::string Choices;
  // Off where the value is long and a part of it says what is wrong: the token of a key script.
  bool ShowsValue = true;

  // One line, with the value made safe to show.
  std::string Message() const;
};

using EnvironmentLookup = std::map<std::string, std::string>;

// HERC, VGA and CGASNOWCHK count by their first letter: Y or T yes, N or F no, either case.
inline constexpr const char* kPcSwitchChoices = "Y, N";

// The values a setting takes, as an error line lists them; empty for a free value (a folder, keys).
std::string SettingChoices(std::string_view variable);
// Reads the settings; null with error filled in when one is unusable.
std::optional<Settings> ReadSettings(const EnvironmentLookup& environment, SettingError& error);
// The variables of this process that ReadSettings looks at.
EnvironmentLookup ProcessEnvironment();

}  // namespace beeldorama::host
