/*
 * Goes through a snapshot folder twice, first gathering the numbers that have an .info file, then
 * holding each file except speaker.log against that set. Last, it checks text and attribute files
 * against the size their .info gives.
 */
#include "tests/harness/FaultChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>

#include "tests/harness/SnapshotComparison.h"

namespace beeldorama::testing {

namespace fs = std::filesystem;

int CountLines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

void ExpectOnlyWholeFiles(const fs::path& folder) {
  // A folder that was never made holds no half-written file, so it passes.
  if (!fs::exists(folder)) return;
  std::set<std::string> infos;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".info") infos.insert(entry.path().stem().string());
  for (const auto& entry : fs::directory_iterator(folder)) {
    const fs::path& path = entry.path();
    const std::string name = path.filename().string();
    if (name == "speaker.log") {
      const std::string log = ReadFile(path);
      EXPECT_TRUE(log.empty() || log.back() == '\n') << "a cut-off line in " << path;
      continue;
    }
    EXPECT_EQ(infos.count(path.stem().string()), 1u) << path << " belongs to no whole snapshot";
    const std::string content = ReadFile(path);
    if (path.extension() == ".png") {
      ASSERT_GE(content.size(), 8u) << path;
      // A whole PNG ends in the IEND chunk, whose last eight bytes are its type and a four-byte
      // checksum.
      EXPECT_EQ(content.substr(content.size() - 8, 4), "IEND") << path << " is cut off";
    }
  }
  for (const std::string& number : infos) {
    const std::string info = ReadFile(folder / (number + ".info"));
    int columns = 0, rows = 0;
    // %*x reads the mode without storing it, so a full match counts 2.
    ASSERT_EQ(std::sscanf(info.c_str(), "pc_mode=%*x\ncolumns=%d\nrows=%d", &columns, &rows), 2) << info;
    if (info.find("pixels=") != std::string::npos) continue;
    const std::string attributes = ReadFile(folder / (number + ".attr"));
    EXPECT_EQ(CountLines(ReadFile(folder / (number + ".txt"))), rows) << number;
    // Two characters a cell and a line end a row: 80 by 25 gives 25 * 161 = 4025.
    EXPECT_EQ(attributes.size(), static_cast<size_t>(rows * (2 * columns + 1))) << number;
  }
}

}  // namespace beeldorama::testing
