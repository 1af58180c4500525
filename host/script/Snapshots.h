// Numbered pictures of the screen for a headless run: NNN.info, NNN.txt, NNN.attr and NNN.png,
// and the speaker's log. Each file appears whole or not at all.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Session.h"
#include "host/files/SafeFolder.h"
#include "host/screen/Picture.h"
#include "host/screen/Png.h"
#include "pc/EmulatedPc.h"

namespace beeldorama::host {

class SnapshotWriter {
public:
  // Creates the folder when missing (not its parents); null with a message when it cannot be
  // written or already holds snapshots, which a run never replaces.
  static std::unique_ptr<SnapshotWriter> Open(const std::string& folder, std::string& error);

  bool DiffersFromLast(const pc::EmulatedPc& pc) const;
  // Throws pc::MachineStopped (status 2) when a file cannot be written.
  void Write(const pc::EmulatedPc& pc);
  int LastNumber() const { return number_; }
  // One line of speaker.log: the snapshot shown when the tone began, the timer's divisor for it and
  // its length in steps of 1/32 tick.
  void LogTone(int snapshot, uint16_t divisor, uint32_t steps);

  // A file of the run beside its snapshots (the memory test's result); throws as Write does.
  void WriteRunFile(const std::string& name, const std::string& content) { WriteFile(name, content); }

  // The phosphor the pictures of a mono display are drawn in.
  void SetTint(MonitorTint tint) { tint_ = tint; }

private:
  explicit SnapshotWriter(SafeFolder folder) : folder_(std::move(folder)) {}
  void WriteFile(const std::string& name, const std::string& content);

  struct Screen {
    pc::VideoGeometry Geometry{};
    bool Hercules = false;
    std::vector<CharacterCell> Cells;
    std::vector<uint8_t> Pixels;
    bool CursorVisible = false;
    uint8_t CursorRow = 0, CursorColumn = 0;
    bool IsShownOn(const pc::EmulatedPc& pc) const;
  };
  static Screen Capture(const pc::EmulatedPc& pc);

  SafeFolder folder_;
  FileIdentity log_;
  MonitorTint tint_ = MonitorTint::White;
  RecentPngs pictures_;
  int number_ = 0;
  std::optional<Screen> last_;
};

// The snapshot of the screen the program ended on, where snapshots are asked for; a failure to
// write it becomes the run's result.
void WriteLastSnapshot(SnapshotWriter* snapshots, const pc::EmulatedPc& pc, RunResult& result);

// The text files of one screen, as written to a snapshot.
std::string SnapshotInfo(const pc::EmulatedPc& pc);
std::string SnapshotText(const pc::EmulatedPc& pc);
std::string SnapshotAttributes(const pc::EmulatedPc& pc);

}  // namespace beeldorama::host
