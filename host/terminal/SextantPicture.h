// A picture as rows of block symbols: each character cell two by three blocks (the sextants) or two
// by two (the quadrants, which every common monospace font has), each block the colour most of
// its pixels have, each cell two colours. The adapters draw with a few flat colours, so the blocks
// need no blending and a frame costs well under a millisecond.
#pragma once

#include <string>
#include <vector>

#include "host/screen/Picture.h"
#include "host/terminal/TerminalColours.h"

namespace beeldorama::host {

enum class BlockSymbols { Sextants, Quadrants };

// One string a row of cells, each starting from plain attributes and ending with them.
std::vector<std::string> SextantRows(const Picture& picture, int columns, int rows, ColourDepth depth,
                                     BlockSymbols symbols = BlockSymbols::Sextants);

}  // namespace beeldorama::host
