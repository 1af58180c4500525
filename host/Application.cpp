#include "host/Application.h"

#include <cstdio>
#include <memory>

#include "host/FrontEnds.h"
#include "host/Session.h"
#include "host/screen/FontLoader.h"
#include "host/script/Snapshots.h"

namespace beeldorama::host {

int RunApplication(const EnvironmentLookup& environment) {
  SettingError settingError;
  const std::optional<Settings> settings = ReadSettings(environment, settingError);
  if (!settings) {
    std::fprintf(stderr, "%s\n", settingError.Message().c_str());
    return kSetupErrorStatus;
  }
  // Before the front-end takes the screen: a terminal's own screen keeps them for after the run.
  for (const std::string& warning : settings->Warnings) std::fprintf(stderr, "%s\n", warning.c_str());

  std::string error;
  const std::optional<pc::FontSet> fonts = LoadAdapterFonts(error, settings->FontFolder);
  if (!fonts) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return kSetupErrorStatus;
  }

  std::unique_ptr<SnapshotWriter> snapshots;
  if (settings->SnapshotFolder) {
    snapshots = SnapshotWriter::Open(*settings->SnapshotFolder, error);
    if (!snapshots) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return kSetupErrorStatus;
    }
    snapshots->SetTint(settings->Monitor);
  }

  const FrontEndContext context{*settings, environment, *fonts, snapshots.get()};
  std::unique_ptr<FrontEnd> frontEnd = ChooseFrontEnd(context, error);
  if (!frontEnd) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return kSetupErrorStatus;
  }

  pc::SteadyClock clock;
  pc::EmulatedPc pc(settings->Adapter, settings->PcEnvironment, clock, &*fonts);
  pc.SetHost(frontEnd.get());
  frontEnd->Start(pc);
  RunResult result = RunProgramOn(pc);
  frontEnd->Finish(pc, result);
  if (!result.Message.empty()) std::fprintf(stderr, "%s\n", result.Message.c_str());
  return result.Status;
}

}  // namespace beeldorama::host
