// A computer without an audio device: a window run is the same, only silent.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/Application.h"
#include "host/Session.h"
#include "host/headless/HeadlessFrontEnd.h"
#include "host/screen/FontLoader.h"
#include "host/screen/Picture.h"
#include "host/script/Snapshots.h"
#include "tests/harness/FaultChecks.h"
#include "tests/harness/SnapshotComparison.h"
#include "tests/harness/TestMachine.h"

namespace beeldorama {
namespace {

namespace fs = std::filesystem;
using testing::CountLines;
using testing::ExpectOnlyWholeFiles;
using testing::ReadFile;
using testing::ScopedSignal;

TEST(FaultsTest, WithoutAnAudioDeviceAWindowRunIsTheSameButSilent) {
  // SDL finds no audio driver of that name, as on a computer without sound.
  const fs::path folder = testing::TemporaryFolder("snapshots");
  const std::string command =
      "env -i PATH=/usr/bin:/bin SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=beeldorama-none "
      "BEELDORAMA_FRONTEND=window 'BEELDORAMA_KEYS=Space 3 3 Esc' BEELDORAMA_SNAPSHOTS=" +
      folder.string() + " timeout 30 " BEELDORAMA_EXECUTABLE " </dev/null >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Both refusal beeps, each its full tick, while the list was shown.
  EXPECT_EQ(ReadFile(folder / "speaker.log"), "2 200 1\n2 200 1\n");
}

}  // namespace
}  // namespace beeldorama
