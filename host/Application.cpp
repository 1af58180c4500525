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
    result = RunProgramOn(pc);
  }
  frontEnd->Finish(pc, result);
  if (!result.Message.empty()) std::fprintf(stderr, "%s\n", result.Message.c_str());
  return result.Status;
}

}  // namespace beeldorama::host
