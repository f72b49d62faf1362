// The system-component installers of the medium ("ie5setup.exe", "hhupd.exe",
// "Dcom95.exe"). The originals installed Windows components; on a Linux
// desktop those come from Debian packages, so each of these tells the user
// which package provides its component, and changes nothing. The language
// is the one of the medium folder it lies in (da, de, es, else English).
// Command-line arguments ("/c" for the DCOM installer) are accepted and ignored.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <string>

#include "platform/Paths.h"
#include "platform/Text.h"
#include "shared/Language.h"

#if !defined(ZEMBLE_COMPONENT_BROWSER) && !defined(ZEMBLE_COMPONENT_HELP) && \
    !defined(ZEMBLE_COMPONENT_DCOM)
#error "define which component this installer stands for"
#endif

namespace {

// Finds the language from the folder the program lies in, not from the user's locale.
// "D:\da\ie5setup.exe" is cut to "D:\da\", loses its last character to become "D:\da", and leaves
// "da" as the folder name. Lower-casing lets a folder "DA" match as well. Should the path come
// back empty, size() - 1 wraps round to the largest value, substr(0, ...) still returns an empty
// string, and the result is English.
int FolderLanguage() {
    const std::string dir = platform::ExtractFilePath(platform::GetModuleFileName());
    const std::string folder =
        platform::AnsiLowerCase(platform::ExtractFileName(dir.substr(0, dir.size() - 1)));
    if (folder == "da") return shared::kLangDanish;
    if (folder == "de") return shared::kLangGerman;
    if (folder == "es") return shared::kLangSpanish;
    return shared::kLangEnglish;
}

// The order is Danish, German, Spanish, English, with the fallback language last. All four have
// the same type, so the compiler does not notice two texts that have changed places.
const char* Pick(int language, const char* da, const char* de, const char* es, const char* en) {
    return shared::ForLanguage(language, da, de, es, en);
}

}  // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before any widget, so it is made ahead of the message box.
    QApplication app(argc, argv);
    const int language = FolderLanguage();
#if defined(ZEMBLE_COMPONENT_BROWSER)
    // The component is chosen when the program is compiled: the browser is tested first, then
    // help, and DCOM is what remains. Each branch must define both caption and text, which the
    // shared code at the end uses.
    const char* caption =
        Pick(language, "Webbrowser", "Webbrowser", "Navegador web", "Web browser");
    // Neighbouring literals are joined into one text, and only the commas separate the languages.
    // A lost comma would merge two texts and leave Pick one argument short, which does not
    // compile. The blank lines and the indent set the command apart from the sentences.
    const char* text =
        Pick(language,
             "Krydsordsprogrammerne har brug for en webbrowser. På Debian leveres den af pakken "
             "xdg-utils (sammen med en browser, f.eks. firefox-esr):\n\n"
             "    sudo apt-get install xdg-utils firefox-esr\n\nDer er ikke ændret noget.",
             "Die Kreuzworträtselprogramme brauchen einen Webbrowser. Unter Debian liefert ihn das "
             "Paket xdg-utils (mit einem Browser, z. B. firefox-esr):\n\n"
             "    sudo apt-get install xdg-utils firefox-esr\n\nEs wurde nichts verändert.",
             "Los programas de crucigramas necesitan un navegador web. En Debian lo proporciona el "
             "paquete xdg-utils (con un navegador, p. ej. firefox-esr):\n\n"
             "    sudo apt-get install xdg-utils firefox-esr\n\nNo se ha cambiado nada.",
             "The crossword programs need a web browser. On Debian it comes with the package "
             "xdg-utils (together with a browser, for example firefox-esr):\n\n"
             "    sudo apt-get install xdg-utils firefox-esr\n\nNothing has been changed.");
#elif defined(ZEMBLE_COMPONENT_HELP)
    // The commands inside the texts are the same in every language; a change of package has to be
    // made in all four.
    const char* caption =
        Pick(language, "Hjælp-fremviser", "Hilfe-Anzeige", "Visor de ayuda", "Help viewer");
    const char* text = Pick(
        language,
        "Programmernes hjælp er kompileret HTML-hjælp (.chm). På Debian vises den af pakken "
        "xchm:\n\n    sudo apt-get install xchm\n\nDer er ikke ændret noget.",
        "Die Hilfe der Programme ist kompilierte HTML-Hilfe (.chm). Unter Debian zeigt sie das "
        "Paket xchm an:\n\n    sudo apt-get install xchm\n\nEs wurde nichts verändert.",
        "La ayuda de los programas es ayuda HTML compilada (.chm). En Debian la muestra el "
        "paquete xchm:\n\n    sudo apt-get install xchm\n\nNo se ha cambiado nada.",
        "The programs' help is compiled HTML help (.chm). On Debian it is shown by the package "
        "xchm:\n\n    sudo apt-get install xchm\n\nNothing has been changed.");
#else
    // The name is the same in every language, so it does not go through Pick.
    const char* caption = "DCOM";
    // No package is named here, because the component is only a registry value. The English text
    // also gives the complete reg command, while the other three name just the key and the value.
    const char* text = Pick(
        language,
        "DCOM er en Windows-komponent. På Debian behøver krydsordsprogrammerne ingen pakke til "
        "den; den aktiveres af registreringsværdien EnableDCOM (HKEY_LOCAL_MACHINE\\SOFTWARE\\"
        "Microsoft\\OLE) i programmernes eget register.\n\nDer er ikke ændret noget.",
        "DCOM ist eine Windows-Komponente. Unter Debian brauchen die Kreuzworträtselprogramme "
        "dafür kein Paket; sie wird durch den Wert EnableDCOM (HKEY_LOCAL_MACHINE\\SOFTWARE\\"
        "Microsoft\\OLE) in der Registrierung der Programme eingeschaltet.\n\nEs wurde nichts "
        "verändert.",
        "DCOM es un componente de Windows. En Debian los programas de crucigramas no necesitan "
        "ningún paquete para él; lo activa el valor EnableDCOM (HKEY_LOCAL_MACHINE\\SOFTWARE\\"
        "Microsoft\\OLE) del registro de los programas.\n\nNo se ha cambiado nada.",
        "DCOM is a Windows component. On Debian the crossword programs need no package for it; "
        "it is switched on by the value EnableDCOM (HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\"
        "OLE) in the programs' own registry:\n\n    reg add \"HKLM\\SOFTWARE\\Microsoft\\OLE\" "
        "/v EnableDCOM /d Y /f\n\nNothing has been changed.");
#endif
    // Written before the box opens, since exec() blocks until the user closes it; whoever started
    // the program from a terminal has the text at once.
    std::fprintf(stderr, "%s\n", text);
    // The literals hold letters such as "å" and "ü" as UTF-8 bytes, so they are converted
    // explicitly.
    QMessageBox box(QMessageBox::Information, QString::fromUtf8(caption), QString::fromUtf8(text),
                    QMessageBox::Ok);
    // With Ok as the only button the answer carries no information. It is dropped, and the program
    // reports success to its caller.
    box.exec();
    return 0;
}
