// The words on a text screen, for a screen reader: the letters, digits and punctuation of each
// row, with the frames, lines and blocks between them left out.
#pragma once

#include <string>
#include <vector>

#include "platform/Machine.h"

namespace beeldorama::host {

// One line a row that holds any words, the spaces inside it each run as one, in UTF-8.
std::string ReadableScreenText(const std::vector<CharacterCell>& cells, int columns, int rows);

}  // namespace beeldorama::host
