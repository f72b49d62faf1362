/*
 * Picks the fixed texts of a search run by language code and returns them as Windows-1252 strings
 * that the caller owns. The three end texts are converted together once and kept, while the escape
 * hint and the error text are converted at each call.
 */
#include "solver/engine/SearchTexts.h"

#include "platform/Text.h"
#include "shared/Language.h"

namespace engine {

namespace {
// The literals are UTF-8 source text; the engine speaks Windows-1252.
std::string Ansi(const char* utf8) { return platform::Utf8ToAnsi(utf8); }
}  // namespace

SearchEndTexts SearchEndTextsFor(int uiLanguage) {
    // Built at the first call and kept for later ones. The rows run Danish, German, Spanish,
    // English, and each row runs more words, no words, aborted; all are plain strings, so a swap
    // would still compile.
    static const shared::PerLanguage<SearchEndTexts> kTexts{
        {Ansi("Der findes flere ord..."), Ansi("Desværre - Ingen ord blev fundet..."),
         Ansi("Søgningen blev abrudt i utide...")},
        {Ansi("Mehrere Wörter wurden gefunden..."), Ansi("Bedaure - Keine Wörter wurden gefunden."),
         Ansi("Search aborted by user...")},
        {Ansi("Existen más palabras..."), Ansi("Lo siento. No existe ninguna palabra..."),
         Ansi("Cancelar por el usador...")},
        {Ansi("More words were found..."), Ansi("Sorry - No words were found..."),
         Ansi("Search aborted by user...")}};
    return kTexts.For(uiLanguage);
}

std::string EscapeHint(int uiLanguage) {
    // German has none of its own.
    const char* english = "Press <escape> to stop the search...";
    // The choice is made first, so only the chosen literal is converted.
    return Ansi(shared::ForLanguage(uiLanguage, "Tryk <escape> for at afbryde søgningen...",
                                    english, "Teclear <escape> para cancelar la búsqueda...",
                                    english));
}

std::string InternalErrorText(int uiLanguage) {
    // Spanish has none of its own.
    const char* english = "An internal error has occured. Quit the program and start over again.";
    return Ansi(shared::ForLanguage(
        uiLanguage, "Der er opstået en intern fejl. Luk programmet helt ned og start forfra.",
        "Ein interner Fehler hat sich ergeben. Abbrechen und wieder vorn vorne anfangen.", english,
        english));
}

}  // namespace engine
