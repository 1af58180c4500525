// The program's command line: an option for every setting, each standing for its environment
// variable and winning over it, the help and the version, and the subcommands beside the run.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>

#include "host/Settings.h"

namespace beeldorama::host {

// Exit status for an option the program does not know or cannot use, as for a bad variable.
inline constexpr int kCommandLineErrorStatus = 2;

struct CommandLine {
  enum class Request { Run, Help, Version };
  Request Asked = Request::Run;
  EnvironmentLookup Given;  // the variables the options stand for, with their values
  // The option as it was given for each of those variables, so an error line names what the user typed.
  std::map<std::string, std::string> OptionFor;
};

// A command of its own after the program's name (beeldorama NAME ...), with its own arguments.
struct Subcommand {
  const char* Name;
  const char* Arguments;  // as the help shows them
  const char* Summary;
  int (*Run)(int argc, char* argv[]);  // the arguments after its name
};

std::span<const Subcommand> Subcommands();

// Null with a one-line error when an option is unknown, lacks its value or has one that cannot be.
std::optional<CommandLine> ParseCommandLine(int argc, char* argv[], std::string& error);

// The environment with the options put over it.
EnvironmentLookup WithOptions(EnvironmentLookup environment, const CommandLine& commandLine);

// An error line of a setting that an option gave, naming the option instead of its variable.
std::string NamedAsGiven(const std::string& line, const std::map<std::string, std::string>& optionFor);

std::string HelpText();
std::string VersionText();

}  // namespace beeldorama::host
