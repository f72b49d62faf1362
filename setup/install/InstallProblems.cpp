/*
 * Collects what went wrong during an installation and words it for the user in the setup language.
 * Add turns a problem and its detail into one finished line and keeps it in FLines unless the same
 * line is already there. Caption and Message later frame those lines for display. Because
 * translation happens in Add, the stored lines are plain text and the kind of problem is not kept.
 */
#include "setup/install/InstallProblems.h"

#include <algorithm>

#include "platform/Text.h"
#include "setup/install/Manifest.h"

namespace setup {

// Sorts the store's error text into a locked or a damaged registry by looking for known phrases.
// The search is case-sensitive and depends on the exact wording, so a change to those messages
// must be matched here. For example, "database disk image is malformed" contains "malformed" and
// becomes "the registry is damaged" in English.
std::string RegistryReason(int language, const std::string& why) {
    // The locked case is tested first, so a text that holds phrases of both kinds is reported as
    // locked.
    if (why.find("database is locked") != std::string::npos ||
        why.find("database table is locked") != std::string::npos)
        return TextByLanguage(language, "et andet program holder registreringsdatabasen låst",
                              "ein anderes Programm hält die Registrierung gesperrt",
                              "otro programa mantiene el registro bloqueado",
                              "another program holds the registry locked");
    if (why.find("malformed") != std::string::npos || why.find("damaged") != std::string::npos ||
        why.find("not a registry database") != std::string::npos ||
        why.find("cannot be used") != std::string::npos)
        return TextByLanguage(language, "registreringsdatabasen er beskadiget",
                              "die Registrierung ist beschädigt", "el registro está dañado",
                              "the registry is damaged");
    // An unrecognized text is shown as it came, untranslated, so that the cause is not lost.
    return why;
}

// Records one problem. The detail is an error text for Registry, which is reduced to a reason, and
// for the other kinds it is shown in full after the opening words.
void InstallProblems::Add(InstallProblem problem, const std::string& detail) {
    const int l = FLanguage;
    // The line is built from this file's UTF-8 literals, so an ANSI detail, such as a path with
    // accented letters, has to be converted before it is joined. A registry text skips the
    // conversion.
    const std::string d = problem == InstallProblem::Registry ? RegistryReason(l, detail)
                                                              : platform::AnsiToUtf8(detail);
    // Each case supplies only the opening words, ending in a colon and a blank, since the detail
    // is appended directly after the switch.
    std::string line;
    switch (problem) {
        case InstallProblem::Registry:
            line = TextByLanguage(
                l, "Indstillingerne kunne ikke gemmes i registreringsdatabasen: ",
                "Die Einstellungen konnten nicht in der Registrierung gespeichert werden: ",
                "No se pudieron guardar los ajustes en el registro: ",
                "The settings could not be saved in the registry: ");
            break;
        case InstallProblem::UninstallLog:
            line = TextByLanguage(l, "Afinstallationsloggen kunne ikke skrives: ",
                                  "Das Deinstallationsprotokoll konnte nicht geschrieben werden: ",
                                  "No se pudo escribir el registro de desinstalación: ",
                                  "The uninstall log could not be written: ");
            break;
        case InstallProblem::UninstallRecords:
            line = TextByLanguage(
                l, "Afinstallationens optegnelser kunne ikke skrives: ",
                "Die Aufzeichnungen für die Deinstallation konnten nicht geschrieben "
                "werden: ",
                "No se pudieron escribir los datos de desinstalación: ",
                "The uninstall records could not be written: ");
            break;
        case InstallProblem::Shortcut:
            line = TextByLanguage(
                l,
                "Genvejen kunne ikke oprettes: ", "Die Verknüpfung konnte nicht angelegt werden: ",
                "No se pudo crear el acceso directo: ", "The shortcut could not be created: ");
            break;
        case InstallProblem::MenuEntry:
            line = TextByLanguage(l, "Genvejen kunne ikke vises i skrivebordets menu: ",
                                  "Die Verknüpfung konnte nicht in das Menü aufgenommen werden: ",
                                  "No se pudo añadir el acceso directo al menú: ",
                                  "The shortcut could not be added to the desktop's menu: ");
            break;
        case InstallProblem::ProgramGroup:
            line = TextByLanguage(l, "Programgruppen kunne ikke oprettes i menuen: ",
                                  "Die Programmgruppe konnte nicht im Menü angelegt werden: ",
                                  "No se pudo crear el grupo de programas en el menú: ",
                                  "The program group could not be added to the menu: ");
            break;
        case InstallProblem::UninstallEntry:
            line = TextByLanguage(
                l, "Menupunktet til afinstallation kunne ikke skrives: ",
                "Der Menüeintrag zum Deinstallieren konnte nicht geschrieben werden: ",
                "No se pudo escribir la entrada del menú para desinstalar: ",
                "The menu entry of the uninstaller could not be written: ");
            break;
        case InstallProblem::SettingsFile:
            line = TextByLanguage(l, "Indstillingerne kunne ikke føjes til filen: ",
                                  "Die Einstellungen konnten nicht an die Datei angefügt werden: ",
                                  "No se pudieron añadir los ajustes al archivo: ",
                                  "The settings could not be added to the file: ");
            break;
    }
    line += d;
    // Duplicates are judged on the finished line. "database is locked" and "database table is
    // locked" both become the same reason and leave one line, while two shortcuts that failed
    // leave two, because their details differ. Lines keep the order in which they were first
    // added.
    if (std::find(FLines.begin(), FLines.end(), line) == FLines.end()) FLines.push_back(line);
}

std::string InstallProblems::Caption() const {
    return TextByLanguage(FLanguage, "Installationen er ikke fuldstændig",
                          "SETUP ist nicht vollständig", "La instalación no está completa",
                          "Setup is not complete");
}

// Builds the whole text anew at each call and leaves FLines unchanged. It does not test for an
// empty list: without problems the heading and the closing advice would still be returned.
std::string InstallProblems::Message() const {
    const int l = FLanguage;
    std::string text = TextByLanguage(
        l, "Installationsprogrammet kunne ikke gøre alt:", "SETUP konnte nicht alles ausführen:",
        "El programa de instalación no pudo hacerlo todo:", "Setup could not do everything:");
    text += "\n";
    // Each line brings its own leading line break, so the one added just above leaves a blank line
    // after the heading. Two problems A and B give the heading, a blank line, "- A", "- B", a
    // blank line and the closing advice.
    for (const std::string& line : FLines) text += "\n- " + line;
    text += "\n\n";
    // The closing advice states that the programs are copied, so this message suits only a run
    // whose file copies succeeded.
    text += TextByLanguage(
        l,
        "Programmerne er kopieret. Kør installationsprogrammet igen, når fejlen er rettet, "
        "så installationen bliver fuldstændig.",
        "Die Programme sind kopiert. Starten Sie SETUP erneut, wenn der Fehler behoben "
        "ist, damit die Installation vollständig wird.",
        "Los programas están copiados. Ejecute el programa de instalación de nuevo cuando "
        "el error esté resuelto para completar la instalación.",
        "The programs are copied. Run Setup again when the fault is mended to complete "
        "the installation.");
    return text;
}

}  // namespace setup
