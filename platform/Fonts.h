// Loading a font (AddFontResource) on a fontconfig desktop.
//
// Windows loads every file of its Fonts folder at start; AddFontResource loads
// one more at once. Here, loading a font makes its folder one of the user's
// font folders through the user's fontconfig configuration:
//
//   $XDG_CONFIG_HOME/fontconfig/conf.d/60-crossword-zemble-fonts.conf
//
// lists each such folder as a <dir>. fontconfig reads that folder on its own
// (Debian's configuration includes it); applications see the font at their next
// configuration check, and `fc-list` after `fc-cache`.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The host path of our fontconfig snippet.
std::string FontConfigFile();

// AddFontResource: the number of fonts added, 0 when the file does not exist,
// is not a TrueType/OpenType font, or the configuration cannot be written.
int AddFontResource(std::string_view fontFileWin);

}  // namespace platform
