// The language of the user's locale, for a start with no language chosen yet (no
// setup ever ran): as a Windows primary language code, 6 Danish, 7 German,
// 9 English, 10 Spanish, 29 Swedish (a dictionary language only: the windows
// then speak English).
#pragma once

namespace shared {

// The messages locale as gettext takes it: the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty. "C", "POSIX" or none at all is English.
// Otherwise LANGUAGE, a colon-separated list of preferences, decides when it is
// set: its first entry in a language of ours, English when it names none;
// without it the messages locale does. Only the language part of a name counts
// ("de_AT.UTF-8@euro" is German). Any language not ours is English.
int LocaleLanguageOf(const char* language, const char* lcAll, const char* lcMessages,
                     const char* lang);
// The same from this process's environment.
int LocaleLanguage();

// The interface language of a locale language: 6, 7 and 10 as they are, any
// other code English (9).
int InterfaceLanguageOf(int localeLanguage);

}  // namespace shared
