#include "solver/engine/SearchTexts.h"

#include "platform/Text.h"

namespace engine {

namespace {
// The literals are UTF-8 source text; the engine speaks Windows-1252.
std::string Ansi(const char* utf8) { return platform::Utf8ToAnsi(utf8); }
}  // namespace

SearchEndTexts SearchEndTextsFor(int uiLanguage) {
    switch (uiLanguage) {
        case 6:
            return {Ansi("Der findes flere ord..."), Ansi("Desværre - Ingen ord blev fundet..."),
                    Ansi("Søgningen blev abrudt i utide...")};
        case 7:
            return {Ansi("Mehrere Wörter wurden gefunden..."),
                    Ansi("Bedaure - Keine Wörter wurden gefunden."),
                    Ansi("Search aborted by user...")};
        case 10:
            return {Ansi("Existen más palabras..."),
                    Ansi("Lo siento. No existe ninguna palabra..."),
                    Ansi("Cancelar por el usador...")};
        default:
            return {Ansi("More words were found..."), Ansi("Sorry - No words were found..."),
                    Ansi("Search aborted by user...")};
    }
}

std::string EscapeHint(int uiLanguage) {
    switch (uiLanguage) {
        case 6:
            return Ansi("Tryk <escape> for at afbryde søgningen...");
        case 10:
            return Ansi("Teclear <escape> para cancelar la búsqueda...");
        default:
            return Ansi("Press <escape> to stop the search...");
    }
}

std::string InternalErrorText(int uiLanguage) {
    switch (uiLanguage) {
        case 6:
            return Ansi("Der er opstået en intern fejl. Luk programmet helt ned og start forfra.");
        case 7:
            return Ansi(
                "Ein interner Fehler hat sich ergeben. Abbrechen und wieder vorn vorne anfangen.");
        default:
            return Ansi("An internal error has occured. Quit the program and start over again.");
    }
}

}  // namespace engine
