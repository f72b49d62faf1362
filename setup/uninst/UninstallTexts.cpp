/*
 * Supplies the wording the uninstaller shows and decides in which language it speaks.
 * UninstallLanguage settles on a language number once the records, the registered name or the
 * locale have been consulted, and Say uses such a number to pick one column of the table in Of.
 * Many entries are only fragments of a sentence, which the caller joins with a folder, a file, a
 * count or a reason. Shown and ShownHost prepare those inserted paths and log lines for display.
 * Nothing here keeps state between calls, so the functions can be called in any order.
 */
#include "setup/uninst/UninstallTexts.h"

#include <cstdio>

#include "platform/Text.h"
#include "setup/install/InstallRecords.h"
#include "setup/install/Manifest.h"
#include "shared/Language.h"
#include "shared/LocaleLanguage.h"

namespace uninst {

namespace {

// One text in the four languages. The fields are filled by position in Of, so their order is part
// of the table: swapping two of them still compiles and shows the wrong language. The pointers
// refer to string literals, so nothing has to be freed and a copy stays valid.
struct Four {
    const char* da;
    const char* de;
    const char* es;
    const char* en;
};

// Looks up all four versions of a text. The switch has no default on purpose of the language's
// rules: a compiler that warns about unhandled enumerators can then name a new Text that has no
// case here.
Four Of(Text text) {
    switch (text) {
        case Text::Caption:
            return {"Afinstallation", "Deinstallation", "Desinstalación", "Uninstall"};
        // The ampersand marks the letter that works as the button's shortcut key, since main.cpp
        // sets these texts on Qt buttons: J, S or Y for yes and N for no. The two letters must
        // differ within a language.
        case Text::Yes:
            return {"&Ja", "&Ja", "&Sí", "&Yes"};
        case Text::No:
            return {"&Nej", "&Nein", "&No", "&No"};
        case Text::ConfirmBefore:
            // Ends in a space because the folder follows, and ConfirmAfter starts with one:
            // "...programs from " + "C:\Program Files\Crossword\" + " with their shortcuts and
            // settings?". The German puts its verb before the folder so that the sentence can be
            // cut at the same place as the others.
            return {"Vil du fjerne krydsordsprogrammerne fra ",
                    "Möchten Sie die Kreuzworträtselprogramme entfernen aus ",
                    "¿Desea quitar los programas de crucigramas de ",
                    "Do you want to remove the crossword programs from "};
        case Text::ConfirmAfter:
            return {" med genveje og indstillinger?", " mit Verknüpfungen und Einstellungen?",
                    " con sus accesos directos y ajustes?", " with their shortcuts and settings?"};
        case Text::NothingToRemove:
            return {"Der er ingen installation at fjerne i ",
                    "Es gibt keine Installation zum Entfernen in ",
                    "No hay ninguna instalación que quitar en ",
                    "There is no installation to remove in "};
        case Text::CannotRead:
            // The file name follows directly, then a colon and the reason. The German has a colon
            // of its own because its verb would otherwise have to come after the file name.
            return {"Afinstallationen kan ikke læse ",
                    "Die Deinstallation kann nicht lesen: ", "La desinstalación no puede leer ",
                    "The uninstaller cannot read "};
        case Text::NothingChanged:
            return {"Intet er fjernet eller ændret.", "Es wurde nichts entfernt oder geändert.",
                    "No se ha quitado ni cambiado nada.", "Nothing was removed or changed."};
        case Text::Complete:
            return {"Afinstallationen er fuldendt.", "Die Deinstallation ist beendet.",
                    "La desinstalación ha terminado.", "Uninstall complete."};
        case Text::Incomplete:
            return {"Afinstallationen er ikke fuldendt: noget kunne ikke fjernes.",
                    "Die Deinstallation ist nicht vollständig: einiges konnte nicht entfernt "
                    "werden.",
                    "La desinstalación no está completa: no se pudo quitar todo.",
                    "Uninstall not complete: some things could not be removed."};
        case Text::RunAgain:
            return {
                "UnInst.exe og dens log er bevaret: kør UnInst.exe igen, når fejlen er "
                "rettet.",
                "UnInst.exe und sein Protokoll bleiben erhalten: Starten Sie UnInst.exe "
                "erneut, wenn der Fehler behoben ist.",
                "UnInst.exe y su registro se conservan: ejecute UnInst.exe de nuevo cuando el "
                "error esté resuelto.",
                "UnInst.exe and its log stay: run UnInst.exe again when the fault is mended."};
        case Text::Removed:
            return {"Fjernet:", "Entfernt:", "Quitado:", "Removed:"};
        case Text::Restored:
            return {"Sat tilbage:", "Zurückgesetzt:", "Restablecido:", "Set back:"};
        case Text::Kept:
            return {"Beholdt:", "Behalten:", "Conservado:", "Kept:"};
        case Text::Failed:
            return {"Kunne ikke fjernes:", "Konnte nicht entfernt werden:", "No se pudo quitar:",
                    "Could not be removed:"};
        case Text::ItemsRemoved:
            // Follows a number and already brings the comma for the next count, so 12 and 3 join
            // to "12 items removed, 3 kept". ItemsKept ends without a separator, so anything
            // placed after it needs its own.
            return {" elementer fjernet, ", " Elemente entfernt, ", " elementos quitados, ",
                    " items removed, "};
        case Text::ItemsKept:
            return {" beholdt", " behalten", " conservados", " kept"};
        case Text::ItemsFailed:
            return {" kunne ikke fjernes", " nicht entfernt", " no se pudieron quitar",
                    " could not be removed"};
        case Text::NotFullPath:
            // Worded as a phrase without a capital or full stop, because a reason stands behind
            // the item it explains, as in "relative.txt: not a full path, skipped".
            return {"ikke en fuld sti, sprunget over", "kein vollständiger Pfad, übersprungen",
                    "no es una ruta completa, omitido", "not a full path, skipped"};
        case Text::Outside:
            return {"uden for installationsmappen, sprunget over",
                    "außerhalb des Installationsordners, übersprungen",
                    "fuera de la carpeta de instalación, omitido",
                    "outside the installation folder, skipped"};
        case Text::LeadsOutside:
            return {"fører uden for installationsmappen, sprunget over",
                    "führt aus dem Installationsordner hinaus, übersprungen",
                    "lleva fuera de la carpeta de instalación, omitido",
                    "leads outside the installation folder, skipped"};
        case Text::AFolder:
            return {"en mappe, ikke en fil", "ein Ordner, keine Datei",
                    "una carpeta, no un archivo", "a folder, not a file"};
        case Text::Declined:
            return {"du beholdt din egen udgave, da installationen spurgte",
                    "Sie haben Ihre eigene Fassung behalten, als SETUP fragte",
                    "usted conservó su propia versión cuando la instalación lo preguntó",
                    "you kept your own copy when Setup asked"};
        case Text::NotInstalledBySetup:
            return {"ikke installeret af installationsprogrammet, beholdt",
                    "nicht von SETUP installiert, behalten",
                    "no instalado por el programa de instalación, conservado",
                    "not installed by setup, kept"};
        case Text::AnotherProgramsShortcut:
            return {"et andet programs genvej", "Verknüpfung eines anderen Programms",
                    "acceso directo de otro programa", "another program's shortcut"};
        case Text::UsedByInstallation:
            // The trailing space belongs to the text, as the other installation's folder is added
            // right behind it. In each language the folder therefore has to be the last thing in
            // the phrase.
            return {"bruges stadig af installationen i ",
                    "wird noch von der Installation verwendet in ",
                    "todavía lo usa la instalación en ", "still used by the installation in "};
        case Text::MayBeUsed:
            return {"en anden installation bruger den måske (dens optegnelser kan ikke læses)",
                    "eine andere Installation verwendet es vielleicht (ihre Aufzeichnungen sind "
                    "nicht lesbar)",
                    "quizás lo usa otra instalación (sus datos no se pueden leer)",
                    "another installation may use it (its records cannot be read)"};
        case Text::PointsElsewhere:
            return {"peger nu på ", "zeigt jetzt auf ", "ahora apunta a ", "now points to "};
        case Text::RegisteredElsewhere:
            return {"registreret for en anden mappe: ", "für einen anderen Ordner registriert: ",
                    "registrado para otra carpeta: ", "registered for another folder: "};
        case Text::LeftByInterruptedCopy:
            return {"efterladt af en afbrudt kopiering", "von einem abgebrochenen Kopieren übrig",
                    "dejado por una copia interrumpida", "left by an interrupted copy"};
        case Text::ShortcutGone:
            return {"genvejen findes ikke længere", "die Verknüpfung gibt es nicht mehr",
                    "el acceso directo ya no existe", "its shortcut is gone"};
        case Text::KeptUntilDone:
            return {"bevaret, indtil alt andet er fjernet",
                    "behalten, bis alles andere entfernt ist",
                    "conservado hasta que se quite todo lo demás",
                    "kept until everything else is removed"};
        case Text::SetBackTo:
            return {"værdien fra installationen i ", "der Wert der Installation in ",
                    "el valor de la instalación en ", "the value of the installation in "};
        case Text::NotEmpty:
            return {"ikke tom", "nicht leer", "no está vacía", "not empty"};
        case Text::RegistryCannotBeRead:
            return {"registreringsdatabasen kan ikke læses: ",
                    "die Registrierung kann nicht gelesen werden: ",
                    "no se puede leer el registro: ", "the registry cannot be read: "};
        case Text::MoreLinesSkipped:
            // Stands between a count and a file name, hence the space at both ends. The test of a
            // damaged log searches for "4802 more lines", so a change to the English words must be
            // made there too.
            return {" linjer mere sprunget over i ", " weitere Zeilen übersprungen in ",
                    " líneas más omitidas en ", " more lines skipped in "};
        case Text::MoreFilesKept:
            return {" filer mere beholdt", " weitere Dateien behalten", " archivos más conservados",
                    " more files kept"};
        case Text::NotAKeyOfTheSuite:
            return {"ikke en nøgle for krydsordsprogrammerne",
                    "kein Schlüssel der Kreuzworträtselprogramme",
                    "no es una clave de los programas de crucigramas",
                    "not a key of the crossword programs"};
        case Text::StayForInstallation:
            // Needs the count in front and the folder behind. The German moves "von der
            // Installation in" to the end for the sake of that folder.
            return {" ting bliver; de bruges stadig af installationen i ",
                    " Dinge bleiben; sie werden noch verwendet von der Installation in ",
                    " elementos se quedan; todavía los usa la instalación en ",
                    " things stay; they are still used by the installation in "};
        case Text::SetBackForInstallation:
            return {" indstillinger sat tilbage til dem fra installationen i ",
                    " Einstellungen zurückgesetzt auf die der Installation in ",
                    " ajustes restablecidos a los de la instalación en ",
                    " settings set back to those of the installation in "};
        case Text::StayUntilDone:
            // Names the things that are held back until the end, so this list has to change in all
            // four languages if the set of such things changes.
            return {
                " ting bliver, indtil alt andet er fjernet: UnInst.exe, dens log og optegnelser, "
                "dens registrering og menupunkt",
                " Dinge bleiben, bis alles andere entfernt ist: UnInst.exe, sein Protokoll und "
                "seine Aufzeichnungen, seine Registrierung und sein Menüeintrag",
                " elementos se quedan hasta que se quite todo lo demás: UnInst.exe, su registro "
                "y sus datos, su inscripción y su entrada del menú",
                " things stay until everything else is removed: UnInst.exe, its log and records, "
                "its registration and its menu entry"};
        case Text::Ok:
            return {"OK", "OK", "&Aceptar", "OK"};
        case Text::ShowDetails:
            // BoxTranslator in main.cpp returns this text and the next when Qt asks for its own
            // "Show Details..." and "Hide Details...". It compares Qt's source strings, not these,
            // so the English wording here can change without breaking the match.
            return {"Vis detaljer...", "Details einblenden...", "Mostrar detalles...",
                    "Show Details..."};
        case Text::HideDetails:
            return {"Skjul detaljer...", "Details ausblenden...", "Ocultar detalles...",
                    "Hide Details..."};
        case Text::GroupKeepsShortcuts:
            return {"programgruppen har stadig andre genveje",
                    "die Programmgruppe enthält noch andere Verknüpfungen",
                    "el grupo de programas todavía tiene otros accesos directos",
                    "the program group still holds other shortcuts"};
    }
    // Reached only by a value without a case above. The strings are empty rather than null because
    // Say builds a std::string from the pointer, which must not be null.
    return {"", "", "", ""};
}

}  // namespace

// Fetches all four versions and returns a copy of one. Any number that does not map to Danish,
// German or Spanish gives English, so a caller need not check the number first: 7 with Text::Kept
// gives "Behalten:", 9 gives "Kept:".
std::string Say(int language, Text text) {
    const Four f = Of(text);
    switch (shared::LanguageOf(language)) {
        case shared::Language::Danish:
            return f.da;
        case shared::Language::German:
            return f.de;
        case shared::Language::Spanish:
            return f.es;
        default:
            return f.en;
    }
}

// Working byte by byte is sound for UTF-8, because the bytes of a multi-byte character are all
// 0x80 or higher and cannot be mistaken for a control character. A line feed comes out as the four
// characters \x0A. Backslashes are not doubled, so the result is for reading only and cannot be
// turned back into the path with certainty.
std::string ShownHost(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (const char ch : utf8) {
        // Where char is signed, a byte such as 0xC3 is negative and would count as less than 0x20,
        // so accented letters would be escaped without this cast.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) {
            // Room for the backslash, the x, two hex digits and the closing zero. Two digits are
            // enough, as the value here is at most 0x7F.
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out;
}

// Windows-1252 keeps the control characters where UTF-8 has them.
std::string Shown(std::string_view ansi) { return ShownHost(platform::AnsiToUtf8(ansi)); }

// Tries the sources from the most to the least certain and stops at the first that answers. The
// records may be null, and an edition of 0 counts as not recorded; both go on to the display name.
// With edition 7 and a Spanish display name the records win.
int UninstallLanguage(const setup::InstallationRecords* records, const std::string& displayName) {
    if (records && records->edition != 0) return setup::LanguageChoice(records->edition);
    // The name must match exactly, including case. English is left out of the loop because it is
    // the answer for a name that matches none of the three. If a name in
    // setup::UninstallDisplayName changes, installations registered under the former one no longer
    // match here.
    for (const int l : {shared::kLangDanish, shared::kLangGerman, shared::kLangSpanish})
        if (displayName == setup::UninstallDisplayName(l)) return l;
    // A registered name that is not recognised still settles the matter as English, so "Another
    // product" gives 9 whatever the locale is. Only an empty name lets the locale decide.
    if (!displayName.empty()) return shared::kLangEnglish;
    return shared::InterfaceLanguageOf(shared::LocaleLanguage());
}

}  // namespace uninst
