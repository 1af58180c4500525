#include "run/SnapshotInfo.h"

namespace beeldorama::run {

void WriteSnapshotInfo(const ScreenFacts& screen, const char* lineEnd, TextOut& info) {
  info.Add("pc_mode=").AddHex(screen.BiosMode).Add(lineEnd);
  info.Add("columns=").AddNumber(screen.Columns).Add(lineEnd);
  info.Add("rows=").AddNumber(screen.Rows).Add(lineEnd);
  if (screen.CursorShown && !screen.Graphics)
    info.Add("cursor=").AddNumber(screen.CursorRow + 1u).Add(",").AddNumber(screen.CursorColumn + 1u).Add(lineEnd);
  else
    info.Add("cursor=hidden").Add(lineEnd);
  if (screen.Graphics) info.Add("pixels=").AddNumber(screen.Width).Add("x").AddNumber(screen.Height).Add(lineEnd);
  if (screen.HerculesGraphics) info.Add("hercules=graphics").Add(lineEnd);
  info.Add("ticks=").AddNumber(screen.Ticks).Add(lineEnd);
}

}  // namespace beeldorama::run
