// The long run: thousands of main cycles (the probe, the list, a test screen, back) on every
// adapter, each adapter in a process of its own. The peak memory of each is taken after a tenth
// of the cycles and after the last; a leak makes it grow with the number of cycles.
//
//   beeldorama_long_run [cycles]    (10000 unless given)
#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/RebuildCatalogue.h"
#include "host/Session.h"
#include "host/screen/FontLoader.h"
#include "host/script/PcKeys.h"
#include "pc/EmulatedPc.h"
#include "platform/Platform.h"

namespace beeldorama {
namespace {

// What the peak may grow by between the checkpoint and the last cycle: the kernel counts resident
// pages in batches, so a few dozen pages come and go. The heap in use, counted to the byte, may not
// grow at all.
constexpr long kAllowedPeakGrowthKb = 256;

constexpr Keystroke kAnyKey{'x', 0x2D};
constexpr Keystroke kEsc{27, 0x01};

struct MemoryUse {
  long PeakResidentKb = -1;  // the peak of the process so far, in whole pages
  size_t HeapInUse = 0;      // bytes, exact
};

struct Measured {
  MemoryUse AtCheckpoint;
  MemoryUse AtLastCycle;
};

// Read without the heap, so that measuring adds nothing to what is measured.
MemoryUse Measure() {
  MemoryUse memory;
  const struct mallinfo2 heap = mallinfo2();
  memory.HeapInUse = heap.uordblks + heap.hblkhd;
  char status[8192];
  const int file = open("/proc/self/status", O_RDONLY);
  if (file < 0) return memory;
  const ssize_t length = read(file, status, sizeof status - 1);
  close(file);
  if (length <= 0) return memory;
  status[length] = '\0';
  if (const char* line = std::strstr(status, "VmHWM:")) memory.PeakResidentKb = std::strtol(line + 6, nullptr, 10);
  return memory;
}

// The list numbers whose modes work on this adapter, from a probe of its own.
std::vector<char> WorkingListNumbers(const pc::AdapterModel& adapter) {
  pc::ManualClock clock;
  pc::EmulatedPc machine(adapter, {}, clock);
  auto platform = std::make_unique<Platform>(machine);
  ModeCatalogue catalogue(platform->Failures);
  ErrorTrap trap(catalogue);
  RebuildCatalogue(*platform, catalogue, trap);
  std::vector<char> digits;
  for (int16_t number = 0; number < ModeCatalogue::kOfferedCount; ++number) {
    const ModeEntry* entry = catalogue.OfferedEntry(number);
    if (entry != nullptr && entry->ProbeResult == 0) digits.push_back(static_cast<char>('0' + number));
  }
  return digits;
}

// Types the keys of the cycles: the title's key, then for each cycle the list number of the next
// working mode and the key that closes its test screen; Esc at the end. It checks on the way that
// the list comes back the same every time and that each test screen is something else.
class CycleDriver final : public pc::PcHost {
public:
  CycleDriver(std::vector<char> digits, int cycles) : digits_(std::move(digits)), cycles_(cycles) {}

  void KeyboardEmpty(pc::EmulatedPc& pc) override {
    switch (next_) {
      case Next::Title:
        pc.TypeKey(kAnyKey);
        next_ = Next::List;
        break;
      case Next::List:
        if (list_.empty())
          list_ = pc.Cells();
        else if (pc.Geometry().Graphics || pc.Cells() != list_)
          Fail("the list came back different");
        // Both taken at the same point of a cycle, with the list on the screen.
        if (done_ == cycles_ / 10) Measurements.AtCheckpoint = Measure();
        if (done_ == cycles_) {
          Measurements.AtLastCycle = Measure();
          pc.TypeKey(kEsc);
          break;
        }
        pc.TypeKey(*host::CharacterKey(digits_[static_cast<size_t>(done_) % digits_.size()]));
        next_ = Next::TestScreen;
        break;
      case Next::TestScreen:
        if (!pc.Geometry().Graphics && pc.Cells() == list_) Fail("no test screen came");
        pc.TypeKey(kAnyKey);
        next_ = Next::List;
        ++done_;
        break;
    }
  }

  Measured Measurements;
  int Done() const { return done_; }

private:
  enum class Next { Title, List, TestScreen };
  [[noreturn]] static void Fail(const char* what) {
    std::fprintf(stderr, "beeldorama_long_run: %s\n", what);
    std::_Exit(1);
  }

  std::vector<char> digits_;
  int cycles_;
  int done_ = 0;
  Next next_ = Next::Title;
  std::vector<CharacterCell> list_;
};

// In the child: the whole program, run for the cycles; what was measured goes up the pipe.
[[noreturn]] void RunAdapter(const pc::AdapterModel& adapter, int cycles, int pipe) {
  std::string error;
  const std::optional<pc::FontSet> fonts = host::LoadAdapterFonts(error);
  if (!fonts) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::_Exit(1);
  }
  CycleDriver driver(WorkingListNumbers(adapter), cycles);
  pc::SteadyClock clock;
  pc::EmulatedPc pc(adapter, {}, clock, &*fonts);
  pc.SetHost(&driver);
  const host::RunResult result = host::RunProgramOn(pc);
  if (result.Status != 0 || driver.Done() != cycles) {
    std::fprintf(stderr, "beeldorama_long_run: %s ended with %d after %d cycles: %s\n",
                 std::string(adapter.Name).c_str(), result.Status, driver.Done(), result.Message.c_str());
    std::_Exit(1);
  }
  const Measured& measured = driver.Measurements;
  const bool written = write(pipe, &measured, sizeof measured) == static_cast<ssize_t>(sizeof measured);
  std::_Exit(written ? 0 : 1);
}

struct Child {
  const pc::AdapterModel* Adapter;
  pid_t Pid;
  int Pipe;
};

}  // namespace
}  // namespace beeldorama

int main(int argc, char** argv) {
  using namespace beeldorama;
  const int cycles = argc > 1 ? std::atoi(argv[1]) : 10000;
  if (cycles < 10) {
    std::fprintf(stderr, "usage: beeldorama_long_run [cycles, at least 10]\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  std::vector<Child> children;
  for (const pc::AdapterModel& adapter : pc::Adapters()) {
    int fds[2];
    if (pipe(fds) != 0) return 2;
    const pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
      close(fds[0]);
      RunAdapter(adapter, cycles, fds[1]);
    }
    close(fds[1]);
    children.push_back({&adapter, pid, fds[0]});
  }

  bool flat = true;
  std::printf("%-9s %8s %13s %13s %10s %10s\n", "adapter", "cycles", "peak at 1/10", "peak at last", "heap 1/10",
              "heap last");
  for (const Child& child : children) {
    Measured measured{};
    const bool read = ::read(child.Pipe, &measured, sizeof measured) == static_cast<ssize_t>(sizeof measured);
    close(child.Pipe);
    int status = 0;
    waitpid(child.Pid, &status, 0);
    const std::string name(child.Adapter->Name);
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::printf("%-9s failed\n", name.c_str());
      flat = false;
      continue;
    }
    const MemoryUse& first = measured.AtCheckpoint;
    const MemoryUse& last = measured.AtLastCycle;
    const bool ok = first.PeakResidentKb > 0 && last.PeakResidentKb - first.PeakResidentKb <= kAllowedPeakGrowthKb &&
                    last.HeapInUse <= first.HeapInUse;
    flat = flat && ok;
    std::printf("%-9s %8d %10ld KB %10ld KB %10zu %10zu%s\n", name.c_str(), cycles, first.PeakResidentKb,
                last.PeakResidentKb, first.HeapInUse, last.HeapInUse, ok ? "" : "  grows");
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s in %.0f s\n", flat ? "flat" : "NOT FLAT", seconds);
  return flat ? 0 : 1;
}
