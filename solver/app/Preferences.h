// The solver window's preferences that outlive a session: the number of words a
// search lists, the dictionary language tag, whether the quick start opens and
// which dictionary is open. app::ReadSettings and app::WriteSettings (Settings.h)
// keep them in the registry.
//
// Why a class of its own: it owns these values; the window's WordLimit,
// DictLanguageTag, QuickStartEnabled and DictionaryNumber are its fields under the
// window's names, so there is one state. The window applies what belongs to its
// controls (the menu's marks, the search mode, the font) and hands the search mode
// and the font back when they are saved.
#pragma once

#include "solver/app/Settings.h"

class Preferences {
  public:
    int WordLimit = app::kDefaultWordLimit;
    int DictLanguageTag = app::kDefaultDictLanguageTag;
    bool QuickStartEnabled = true;
    int DictionaryNumber = 1;

    // Reads the stored preferences into the fields above; the answer holds all that
    // was read, the search mode and the font among them.
    app::StoredSettings Load();
    // Writes the preferences with the window's search mode and font.
    void Save(bool advancedMode, bool anagramMode, const app::FontSpec& font) const;
    // A word-count or dictionary-language menu item was chosen: its tag is the value
    // (1 to 999 a number of words, from 1000 a dictionary language tag).
    void TakeMenuTag(int tag);
};
