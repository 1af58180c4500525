#include "host/Application.h"

#include <cstdio>
#include <memory>

#include "host/CommandLine.h"
#include "host/FrontEnds.h"
#include "host/Session.h"
#include "host/screen/FontLoader.h"
#include "host/script/Snapshots.h"

namespace beeldorama::host {

int RunApplication(const EnvironmentLookup& environment, const std::map<std::string, std::string>& optionFor) {
  const auto report = [&](const std::string& line) {
    std::fprintf(stderr, "%s\n", NamedAsGiven(line, optionFor).c_str());
  };
  SettingError settingError;
  const std::optional<Settings> settings = ReadSettings(environment, settingError);
  if (!settings) {
    report(settingError.Message());
    return kSetupErrorStatus;
  }
  // Before the front-end takes the screen: a terminal's own screen keeps them for after the run.
  for (const std::string& warning : settings->Warnings) std::fprintf(stderr, "%s\n", warning.c_str());

  std::string error;
  const std::optional<pc::FontSet> fonts = LoadAdapterFonts(error, settings->FontFolder);
  if (!fonts) {
    report(error);
    return kSetupErrorStatus;
  }

  std::unique_ptr<SnapshotWriter> snapshots;
  if (settings->SnapshotFolder) {
    snapshots = SnapshotWriter::Open(*settings->SnapshotFolder, error);
    if (!snapshots) {
      report(error);
      return kSetupErrorStatus;
    }
    snapshots->SetTint(settings->Monitor);
  }

  const FrontEndContext context{*settings, environment, *fonts, snapshots.get()};
  std::unique_ptr<FrontEnd> frontEnd = ChooseFrontEnd(context, error);
  if (!frontEnd) {
    report(error);
    return kSetupErrorStatus;
  }

  pc::SteadyClock clock;
  pc::EmulatedPc pc(settings->Adapter, settings->PcEnvironment, clock, &*fonts);
  pc.SetVideoFaults(settings->VideoFaults);
  pc.SetHost(frontEnd.get());
  frontEnd->Start(pc);
  RunResult result{0, ""};
  if (settings->MemoryTest) {
    // A headless run has nobody to read the screen: the result goes to standard output instead.
    const bool headless = settings->FrontEnd == FrontEndKind::Headless;
    std::string text;
    result = RunMemoryTestOn(pc, !headless, text);
    if (snapshots && !text.empty()) {
      try {
        snapshots->WriteRunFile(kMemoryTestResultFile, text);
      } catch (const pc::MachineStopped& stopped) {
        result = {stopped.Status, stopped.Message};
      }
    }
    if (headless) std::fputs(text.c_str(), stdout);
  } else {
    const auto describe = [&](const Display& display) {
      if (snapshots)
        snapshots->Describe(HostRunDescription(settings->Adapter.Name, environment, AdapterName(display), display.Probe));
    };
    result = RunProgramOn(pc, describe);
  }
  frontEnd->Finish(pc, result);
  if (!result.Message.empty()) report(result.Message);
  return result.Status;
}

int RunCommandLine(int argc, char* argv[], const EnvironmentLookup& environment) {
  if (argc > 1)
    for (const Subcommand& subcommand : Subcommands())
      if (std::string_view(argv[1]) == subcommand.Name) return subcommand.Run(argc - 2, argv + 2);
  std::string error;
  const std::optional<CommandLine> commandLine = ParseCommandLine(argc, argv, error);
  if (!commandLine) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return kCommandLineErrorStatus;
  }
  if (commandLine->Asked != CommandLine::Request::Run) {
    const std::string text = commandLine->Asked == CommandLine::Request::Help ? HelpText() : VersionText();
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : kSetupErrorStatus;
  }
  return RunApplication(WithOptions(environment, *commandLine), commandLine->OptionFor);
}

}  // namespace beeldorama::host
