/*
 * Copies the preferences between the fields here and the stored settings, leaving the search mode
 * and font to the caller.
 */
#include "solver/app/Preferences.h"

app::StoredSettings Preferences::Load() {
    const app::StoredSettings s = app::ReadSettings();
    DictLanguageTag = s.DictLanguageTag;
    WordLimit = s.WordLimit;
    QuickStartEnabled = s.QuickStartEnabled;
    DictionaryNumber = s.DictionaryNumber;
    return s;
}

void Preferences::Save(bool advancedMode, bool anagramMode, const app::FontSpec& font) const {
    app::StoredSettings s;
    s.DictLanguageTag = DictLanguageTag;
    s.WordLimit = WordLimit;
    s.AdvancedMode = advancedMode;
    s.AnagramMode = anagramMode;
    s.QuickStartEnabled = QuickStartEnabled;
    s.DictionaryNumber = DictionaryNumber;
    app::WriteSettings(s, font);
}

// Tag 999 still sets the word limit and 1000 the language; a tag of 0 or below changes neither.
void Preferences::TakeMenuTag(int tag) {
    if (tag >= 1 && tag <= 999)
        WordLimit = tag;
    else if (tag >= 1000)
        DictLanguageTag = tag;
}
