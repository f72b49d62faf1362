// The texts a search run shows, by user-interface language code (6 Danish,
// 7 German, 10 Spanish, any other English). All of them are Windows-1252, as
// every string of the engine is; the window converts them for display.
#pragma once

#include <string>

namespace engine {

// The end texts a run adds to the memo after an empty line.
struct SearchEndTexts {
    std::string TextMoreWords;  // WordLimit words listed
    std::string TextNoWords;    // nothing listed
    std::string TextAborted;    // stopped by the user
};

SearchEndTexts SearchEndTextsFor(int uiLanguage);

// First line of mmo2EscText while a run goes on (German has none of its own).
std::string EscapeHint(int uiLanguage);

// Text of the internal-error box (a result tab without its memo).
std::string InternalErrorText(int uiLanguage);

}  // namespace engine
