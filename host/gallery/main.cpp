// beeldorama_gallery PROGRAM FOLDER: the title, the main list and every working test screen of each
// adapter, from the program's own snapshots, as ADAPTER-NAME.png, and graphics.png, the graphics
// screens of all adapters on one sheet: a row an adapter, a column a mode (1 to 9).
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "host/gallery/AdapterWalk.h"
#include "host/gallery/ContactSheet.h"
#include "host/screen/Png.h"

namespace {

constexpr const char* kAdapters[] = {"mda", "hercules", "cga", "ega", "ega64", "ega-mono", "mcga", "vga", "vga-mono"};
// The widest screen, 720 dots, so every screen is enlarged.
constexpr int kTileWidth = 720;

int Fail(const std::string& message) {
  std::fprintf(stderr, "beeldorama_gallery: %s\n", message.c_str());
  return 2;
}

// The runs' snapshots, gone however the tool ends.
struct WorkFolder {
  std::filesystem::path Path;
  ~WorkFolder() {
    std::error_code ignored;
    if (!Path.empty()) std::filesystem::remove_all(Path, ignored);
  }
};

}  // namespace

int main(int argc, char** argv) {
  using namespace beeldorama;
  namespace fs = std::filesystem;
  if (argc != 3) {
    std::fprintf(stderr, "gebruik: beeldorama_gallery PROGRAMMA MAP\n");
    return 2;
  }
  const fs::path output = argv[2];
  std::string pattern = (fs::temp_directory_path() / "beeldorama-gallery-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return Fail("no temporary folder");
  const WorkFolder work{pattern};
  std::error_code ignored;
  fs::create_directories(output, ignored);
  std::vector<std::vector<gallery::RgbImage>> sheetRows;
  std::string error;
  for (const char* adapter : kAdapters) {
    const fs::path folder = work.Path / adapter;
    fs::create_directory(folder, ignored);
    const auto screens = gallery::WalkAdapter(argv[1], adapter, folder.string(), error);
    if (!screens) return Fail(error);
    std::vector<gallery::RgbImage> row;
    for (const gallery::Screen& screen : *screens) {
      if (!fs::copy_file(screen.Png, output / (std::string(adapter) + "-" + screen.Name + ".png"),
                         fs::copy_options::overwrite_existing, ignored))
        return Fail("cannot write into " + output.string());
      if (!screen.Graphics) continue;
      const auto image = gallery::ReadRgbPng(screen.Png, error);
      if (!image) return Fail(error);
      row.resize(static_cast<size_t>(screen.Name[0] - '0'));
      row.push_back(*image);
    }
    if (!row.empty()) sheetRows.push_back(std::move(row));
  }
  const auto faulty = gallery::WalkDeadChip(argv[1], (work.Path / "dead-chip").string(), error);
  if (!faulty) return Fail(error);
  for (const gallery::Screen& screen : *faulty)
    if (!fs::copy_file(screen.Png, output / ("vga-" + screen.Name + ".png"), fs::copy_options::overwrite_existing, ignored))
      return Fail("cannot write into " + output.string());
  for (std::vector<gallery::RgbImage>& row : sheetRows) row.erase(row.begin());
  if (const auto failure = host::WritePng(gallery::ContactSheet(sheetRows, kTileWidth),
                                          (output / "graphics.png").string(), host::PngCompression::Small))
    return Fail(failure->Path + ": " + failure->Reason);
  return 0;
}
