// The solver's first start on a machine where no setup ever ran, as after
// installing the Debian packages: nothing tells it which language to speak or
// which dictionary to open, and the defaults (English, the German crossword
// dictionary) may name a dictionary that is not installed.
//
// ApplyFirstRunDefaults then chooses as the setup would have, and writes the
// choices where the setup writes them: the interface and help language from the
// user's locale (Danish, German, Spanish, else English), a dictionary that is
// installed (the locale's language first, see engine::ChooseDictionary; when
// none is installed, the one the setup writes for that language), the quick-start
// switch on. A first start is one without "MainLanguage", which only the setup
// writes; a value that is already there (a choice saved by an earlier run) is
// kept.
#pragma once

namespace app {

// Runs before the language codes are loaded. True when it was a first start.
bool ApplyFirstRunDefaults();

}  // namespace app
