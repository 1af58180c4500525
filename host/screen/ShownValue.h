// Outside text as it may appear in an error line: on one line, harmless to a terminal, and short.
#pragma once

#include <string>
#include <string_view>

namespace beeldorama::host {

// The longest value an error line shows, in characters; a longer one ends in an ellipsis.
inline constexpr size_t kLongestShownValue = 128;

// Control characters, a backslash and bytes that are not UTF-8 as \n, \t, \\ or \xHH, the
// characters that change the text's direction or break its line as \uHHHH; cut to
// kLongestShownValue characters with "…".
std::string ShownValue(std::string_view value);
// A file in a folder given from outside: each part shown on its own, so the name is never cut off.
std::string ShownPath(std::string_view folder, std::string_view name);

}  // namespace beeldorama::host
