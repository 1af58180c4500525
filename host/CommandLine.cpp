#include "host/CommandLine.h"

#include <getopt.h>

#include <vector>

#include "host/VerdictCommand.h"
#include "host/screen/ShownValue.h"

#ifndef BEELDORAMA_VERSION
#error "BEELDORAMA_VERSION comes from the CMake project's version"
#endif

namespace beeldorama::host {
namespace {

struct SettingOption {
  const char* Name;      // --Name=VALUE
  const char* Variable;  // the environment variable it stands for
  const char* Value;     // the value's name in the help
  const char* Meaning;
};

// clang-format off
constexpr SettingOption kSettingOptions[] = {
    // Name         Variable                Value      Meaning
    {"adapter",    "BEELDORAMA_ADAPTER",   "NAAM",    "de beeldkaart van de nagebootste pc (standaard vga)"},
    {"frontend",   "BEELDORAMA_FRONTEND",  "NAAM",    "waar de pc te zien is: window in een venster (standaard op een bureaublad), "
                                                      "terminal in deze terminal, headless zonder scherm, met de toetsen van --keys"},
    {"keys",       "BEELDORAMA_KEYS",      "TOETSEN", "toetsen die het programma eerst typt, een groep elke keer dat het op een toets "
                                                      "wacht, zoals \"a 3 a Esc\"; headless eindigt als ze op zijn"},
    {"snapshots",  "BEELDORAMA_SNAPSHOTS", "MAP",     "elk nieuw scherm als bestanden in een eigen nieuwe map van elke run in MAP (run001, run002, ...)"},
    {"monitor",    "BEELDORAMA_MONITOR",   "KLEUR",   "de kleur van een monochroom scherm (standaard white)"},
    {"aspect",     "BEELDORAMA_ASPECT",    "VORM",    "het beeld in het venster in de vorm van een monitor (4:3, standaard) of met "
                                                      "vierkante pixels"},
    {"sound",      "BEELDORAMA_SOUND",     "WAARDE",  "de luidspreker van de pc via de geluidskaart (standaard on)"},
    {"volume",     "BEELDORAMA_VOLUME",    "GETAL",   "hoe luid de luidspreker klinkt, van 0 tot en met 100 (standaard 100)"},
    {"flash",      "BEELDORAMA_FLASH",     "WAARDE",  "een flits rond het beeld in het venster bij elke piep: auto waar geen geluid "
                                                      "klinkt (standaard), on altijd, off nooit"},
    {"symbols",    "BEELDORAMA_SYMBOLS",   "WAARDE",  "de blokjes van een grafisch scherm in de terminal: auto (standaard) neemt "
                                                      "sextants waar de terminal ze zelf tekent, anders quadrants"},
    {"fonts",      "BEELDORAMA_FONTS",     "MAP",     "waar de lettertypen van fonts-pc staan (standaard /usr/share/fonts/pc)"},
    {"memtest",    "BEELDORAMA_MEMTEST",   "WAARDE",  "on: de geheugentest van de beeldkaart in plaats van het programma (standaard off)"},
    {"video-faults", "BEELDORAMA_VIDEO_FAULTS", "FOUTEN", "fouten in het videogeheugen van de nagebootste pc, zoals chip:1.3 of "
                                                      "stuck:2.5=0@4000-7FFF, gescheiden door komma's"},
    {"herc",       "HERC",                 "WAARDE",  "Y: een monochroom scherm geldt zonder test als Hercules-kaart; N: nooit"},
    {"vga",        "VGA",                  "WAARDE",  "Y: een EGA krijgt ook de VGA-modi; N: het BIOS wordt niet naar de "
                                                      "beeldschermcombinatie gevraagd"},
    {"cgasnowchk", "CGASNOWCHK",           "WAARDE",  "Y: tekst op een CGA wacht op de terugslag van de straal, tegen sneeuw"},
};
// clang-format on

constexpr int kHelpCode = 'h';
constexpr int kVersionCode = 'V';
// getopt_long's code of a setting's option: past every character.
constexpr int kFirstSettingCode = 256;
constexpr int kHelpColumn = 24;
constexpr size_t kHelpWidth = 79;

std::string OptionChoices() {
  std::string names;
  for (const SettingOption& option : kSettingOptions) names += std::string("--") + option.Name + ", ";
  return names + "--help, --version";
}

// The first letter counts, as for the variables; an option with any other is a mistake, not a silence.
bool IsPcSwitch(const std::string& value) {
  return !value.empty() && std::string_view("YyTtNnFf").find(value[0]) != std::string_view::npos;
}

std::string Unknown(const char* given) {
  return "beeldorama: onbekende optie " + ShownValue(given) + "; kies uit: " + OptionChoices();
}

// Text folded at kHelpWidth, its lines after the first indented to the column.
void AddFolded(std::string& help, const std::string& text, size_t column) {
  size_t width = column;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const size_t word = end - start;
    if (width > column && width + 1 + word > kHelpWidth) {
      help += '\n';
      help.append(column, ' ');
      width = column;
    } else if (width > column) {
      help += ' ';
      ++width;
    }
    help.append(text, start, word);
    width += word;
    start = end + 1;
  }
  help += '\n';
}

void AddEntry(std::string& help, const std::string& left, const std::string& text) {
  std::string line = "  " + left;
  if (line.size() + 1 > kHelpColumn) {
    help += line + "\n";
    line.clear();
  }
  line.resize(kHelpColumn, ' ');
  help += line;
  AddFolded(help, text, kHelpColumn);
}

}  // namespace

std::span<const Subcommand> Subcommands() {
  static constexpr Subcommand kSubcommands[] = {
      {kVerdictCommand, "MAP... [--adapter A] [--toetsen T] [--rapport R]",
       "vergelijkt de runs in de mappen met de nagebootste pc met adapter A (anders die de run noemt) en de "
       "toetsen T (anders die van de run); het rapport in R (anders vergelijking.html)",
       RunVerdictCommand},
  };
  return kSubcommands;
}

std::optional<CommandLine> ParseCommandLine(int argc, char* argv[], std::string& error) {
  std::vector<option> options;
  for (size_t index = 0; index < std::size(kSettingOptions); ++index)
    options.push_back({kSettingOptions[index].Name, required_argument, nullptr, kFirstSettingCode + int(index)});
  options.push_back({"help", no_argument, nullptr, kHelpCode});
  options.push_back({"version", no_argument, nullptr, kVersionCode});
  options.push_back({nullptr, 0, nullptr, 0});

  CommandLine commandLine;
  // getopt keeps its place between calls: 0 starts it afresh. '+' stops at the first operand, ':'
  // tells a missing value from an unknown option, and opterr 0 keeps its English lines to itself.
  optind = 0;
  opterr = 0;
  for (;;) {
    const int previous = optind == 0 ? 1 : optind;
    const int code = getopt_long(argc, argv, "+:hV", options.data(), nullptr);
    if (code == -1) break;
    const char* given = argv[previous];
    if (code == kHelpCode) {
      commandLine.Asked = CommandLine::Request::Help;
    } else if (code == kVersionCode) {
      if (commandLine.Asked == CommandLine::Request::Run) commandLine.Asked = CommandLine::Request::Version;
    } else if (code == ':') {
      const std::string name = std::string(given).substr(0, std::string(given).find('='));
      const std::string choices = [&] {
        for (const SettingOption& option : kSettingOptions)
          if (name == std::string("--") + option.Name) return SettingChoices(option.Variable);
        return std::string();
      }();
      error = "beeldorama: " + ShownValue(name) + ": geen waarde opgegeven" +
              (choices.empty() ? "" : "; kies uit: " + choices);
      return std::nullopt;
    } else if (code == '?') {
      const std::string argument = given;
      if (argument.rfind("--", 0) == 0 && argument.find('=') != std::string::npos &&
          (argument.rfind("--help=", 0) == 0 || argument.rfind("--version=", 0) == 0)) {
        error = "beeldorama: " + argument.substr(0, argument.find('=')) + " neemt geen waarde";
      } else if (argument.rfind("--", 0) == 0) {
        error = Unknown(argument.substr(0, argument.find('=')).c_str());
      } else {
        // A short option: getopt names the letter at fault, which may stand in a group (-hx).
        error = Unknown((std::string("-") + char(optopt)).c_str());
      }
      return std::nullopt;
    } else {
      const SettingOption& option = kSettingOptions[code - kFirstSettingCode];
      const std::string value = optarg;
      const std::string spelled = std::string("--") + option.Name;
      if (SettingChoices(option.Variable) == kPcSwitchChoices && !IsPcSwitch(value)) {
        error =
            "beeldorama: " + spelled + "=" + ShownValue(value) + ": onbekende waarde; kies uit: " + kPcSwitchChoices;
        return std::nullopt;
      }
      commandLine.Given[option.Variable] = value;
      commandLine.OptionFor[option.Variable] = spelled;
    }
  }
  if (optind < argc) {
    error = "beeldorama: onverwacht argument " + ShownValue(argv[optind]) + "; de opties beginnen met --";
    std::string commands;
    for (const Subcommand& subcommand : Subcommands())
      commands += std::string(commands.empty() ? "" : ", ") + subcommand.Name;
    if (!commands.empty()) error += ", de opdrachten zijn " + commands;
    return std::nullopt;
  }
  return commandLine;
}

EnvironmentLookup WithOptions(EnvironmentLookup environment, const CommandLine& commandLine) {
  for (const auto& [variable, value] : commandLine.Given) environment[variable] = value;
  return environment;
}

std::string NamedAsGiven(const std::string& line, const std::map<std::string, std::string>& optionFor) {
  constexpr std::string_view kPrefix = "beeldorama: ";
  if (line.compare(0, kPrefix.size(), kPrefix) != 0) return line;
  for (const auto& [variable, option] : optionFor) {
    const size_t after = kPrefix.size() + variable.size();
    if (line.compare(kPrefix.size(), variable.size(), variable) == 0 && after < line.size() &&
        (line[after] == '=' || line[after] == ':'))
      return std::string(kPrefix) + option + line.substr(after);
  }
  return line;
}

std::string HelpText() {
  std::string help = "Gebruik: beeldorama [OPTIE...]\n";
  for (const Subcommand& subcommand : Subcommands())
    help += std::string("         beeldorama ") + subcommand.Name + " " + subcommand.Arguments + "\n";
  help += "\n";
  AddFolded(help,
            "Beeldorama test welke van de tien standaard schermmodi van een pc een beeldkaart kan tonen, en toont "
            "een testbeeld in elke modus die werkt. Hier draait het op een nagebootste pc met de gekozen beeldkaart: "
            "in een venster, in de terminal, of zonder scherm voor tests. Op een echte pc draait BEELD.COM onder "
            "DOS, of de opstartdiskette BEELD.IMG zonder DOS.",
            0);
  if (!Subcommands().empty()) {
    help += "\nOpdrachten:\n";
    for (const Subcommand& subcommand : Subcommands()) AddEntry(help, subcommand.Name, subcommand.Summary);
  }
  help += "\nOpties (elke optie gaat voor de omgevingsvariabele tussen haakjes):\n";
  for (const SettingOption& option : kSettingOptions) {
    std::string text = option.Meaning;
    const std::string choices = SettingChoices(option.Variable);
    if (!choices.empty()) text += "; " + std::string(option.Value) + ": " + choices;
    text += " (" + std::string(option.Variable) + ")";
    AddEntry(help, std::string("--") + option.Name + "=" + option.Value, text);
  }
  AddEntry(help, "-h, --help", "deze uitleg");
  AddEntry(help, "-V, --version", "het versienummer");
  help += "\n";
  AddFolded(help,
            "Snapshots: met --snapshots=MAP komt elk nieuw scherm in MAP als NNN.png, NNN.info en in tekstmodi "
            "NNN.txt en NNN.attr, met alle tonen in speaker.log. PrintScreen in het venster bewaart het beeld als "
            "beeldorama-ADAPTER-SCHERM-NNN.png in de map waarin het programma gestart is.",
            0);
  help += "\nAfsluitstatus:\n";
  constexpr const char* kStatuses[][2] = {
      {       "0",                "Esc in de lijst; de geheugentest vond het geheugen in orde"},
      {       "1",    "een fout voordat de foutafhandeling klaar was"},
      {       "2",
       "een onbekende optie of onbruikbare instelling, een ontbrekend of beschadigd lettertype, een map die niet te "
       "beschrijven is, geen terminal of geen venster"               },
      {       "3",         "de toetsen van --keys zijn op (headless)"},
      {       "4",                  "de geheugentest vond een fout"},
      {       "5",  "Esc stopte de geheugentest voor het eind, zonder fout"},
      {     "129", "de terminal of het beeldscherm is weg, of SIGHUP"},
      {     "130",           "Ctrl+C, SIGINT of het venster gesloten"},
      {"131, 143",                                 "SIGQUIT, SIGTERM"},
  };
  for (const auto& [status, meaning] : kStatuses) AddEntry(help, status, meaning);
  help += "\nMeer in man beeldorama.\n";
  return help;
}

std::string VersionText() { return "beeldorama " BEELDORAMA_VERSION "\n"; }

}  // namespace beeldorama::host
