/*
 * Builds the setup program's messages, puts them on screen, and asks the system a few questions.
 * The message functions are pure: they turn a language code and arguments into a caption and text,
 * while the Show functions read SetupState.SetupLanguage at the moment of the call and hand the
 * result to ShowOk. AskYesNo prefers an installed asker, kept in one process-wide slot, over a
 * message box. The system tests read the registry or the version record and turn a failure into
 * false, so their callers need no error handling.
 */
#include "setup/wizard/SetupCommon.h"

#include <exception>

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/Version.h"
#include "setup/wizard/SetupState.h"
#include "shared/ComRegUnit.h"
#include "shared/DictionaryCatalogue.h"
#include "shared/Language.h"

namespace setup {

namespace {

// The slot is a function-local static, so it exists from the first call, whichever of
// SetYesNoAsker and AskYesNo comes first. It starts empty, which AskYesNo takes as no asker
// installed.
YesNoAsker& Asker() {
    static YesNoAsker asker;
    return asker;
}

void ShowOk(const MessageText& message) {
    platform::CurrentDialogs().MessageBox(message.caption, message.text, platform::MsgButtons::Ok,
                                          platform::MsgIcon::None);
}

// Cuts blanks and control characters from both ends; a string of nothing else gives "", since
// begin stops at end. The casts matter where char is signed: a byte such as 0xE9 would be negative
// there and be cut as if it were a blank.
std::string Trim(std::string_view s) {
    size_t begin = 0, end = s.size();
    while (begin < end && static_cast<unsigned char>(s[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(s[end - 1]) <= ' ') --end;
    return std::string(s.substr(begin, end - begin));
}

// The default value of HKEY_CLASSES_ROOT\<extension> names a file type; true when
// that type's SHELL\OPEN\COMMAND default value is not empty.
bool Associated(std::string_view extension) {
    try {
        std::string fileType;
        {
            // This reader is closed with its block. The lookup of the type's command needs a fresh
            // one that starts at the root, not inside the extension's key.
            platform::TRegistry reg(platform::RootKey::ClassesRoot, platform::RegAccess::Read);
            if (!reg.OpenKey(extension, false)) return false;
            fileType = reg.ReadString("");
        }
        if (fileType.empty()) return false;
        platform::TRegistry reg(platform::RootKey::ClassesRoot, platform::RegAccess::Read);
        // The keys are opened one below the other on the same reader, so their order spells the
        // path <type>\SHELL\OPEN\COMMAND. The false argument keeps a lookup from creating a
        // missing key.
        for (const char* key : {fileType.c_str(), "SHELL", "OPEN", "COMMAND"})
            if (!reg.OpenKey(key, false)) return false;
        return !reg.ReadString("").empty();
    } catch (const std::exception&) {
        // A value that cannot be read as a string counts as no association.
        return false;
    }
}

}  // namespace

// LanguageOf maps the raw code first, so a code without texts here lands in the default branch: 29
// gives the English message. All four captions end in a blank, which the tests compare exactly.
MessageText NoProgramChosenMessage(int language) {
    switch (shared::LanguageOf(language)) {
        case shared::Language::Danish:
            return {"Deriz iz Iviza ",
                    "Du skal vælge mindst et program, som du vil installere inden du kan gå "
                    "videre."};
        case shared::Language::German:
            return {"VUDIDIDODOZARIV ",
                    "Sie müssen mindestens ein Programm oder mehr auswählen, um die Installation "
                    "fortzuführen."};
        case shared::Language::Spanish:
            return {"Crucigramas ",
                    "Ud. deberá elegir uno o varios programas para la instalación antes de "
                    "continuar."};
        default:
            return {"Crossword ",
                    "You have to choose to install one or more programs, before you can "
                    "continue."};
    }
}

// The captions are not those of NoProgramChosenMessage: the English one is in capitals, and the
// Danish one alone ends in a blank.
MessageText NotEnoughSpaceMessage(int language) {
    switch (shared::LanguageOf(language)) {
        case shared::Language::Danish:
            return {"Deriz iz Iviza ",
                    "Der er ikke nok plads på det angivne drev, til at installere de valgte "
                    "programmer.\n\nVælg derfor kompakt installation, eller angiv et drev med "
                    "mere fri plads."};
        case shared::Language::German:
            return {"VUDIDIDODOZARIV",
                    "Es gibt nicht genügend Speicherplatz auf Ihrer Festplatte. Wählen Sie "
                    "deshalb die kompakte Installation oder richten Sie auf Ihrer Festplatte mehr "
                    "Speicherkapazität ein."};
        case shared::Language::Spanish:
            return {"Crucigramas",
                    "No existe el espacio suficiente en el disco duro para los programas. "
                    "Utilice la instalación compacto, o seleccione otro disco duro con mayor "
                    "espacio."};
        default:
            return {"CROSSWORD",
                    "There is not enough space on the selected drive to install the programs. "
                    "Use compact installation instead, or select another drive with more space."};
    }
}

MessageText CopyErrorMessage(int language, std::string_view source, std::string_view target) {
    // Both paths become UTF-8 before they are joined to the UTF-8 texts; the single byte E9 turns
    // into the two bytes of é. The German text names neither path.
    const std::string from = platform::AnsiToUtf8(source);
    const std::string to = platform::AnsiToUtf8(target);
    switch (shared::LanguageOf(language)) {
        case shared::Language::Danish:
            return {"Advarsel",
                    "Installationen må desværre afbrydes, da det ikke er muligt at kopiere fra " +
                        from + " til " + to + "."};
        case shared::Language::German:
            return {"Warnung",
                    "Die Installation muß leider abgebrochen werden, da ein Kopierfehler "
                    "aufgetreten ist."};
        case shared::Language::Spanish:
            return {"Alerta",
                    "El programa de instalación ha sido interrumpido. Es imposible copiar de " +
                        from + " para " + to + "."};
        default:
            return {"Warning", "Setup has to stop. Unfortunately it is not possible to copy from " +
                                   from + " to " + to + "."};
    }
}

MessageText UnusableFolderNameMessage(int language, std::string_view nameIn) {
    // The name is UTF-8 already, so unlike the paths of a copy error it must not pass through
    // AnsiToUtf8. The copy into a std::string is there for the + below, which joins strings and
    // not views.
    const std::string name(nameIn);
    switch (shared::LanguageOf(language)) {
        case shared::Language::Danish:
            return {"Deriz iz Iviza ",
                    "Mappen \"" + name +
                        "\" kan ikke vælges, fordi navnet indeholder tegn, som installationen "
                        "ikke kan bruge. Vælg eller opret en anden mappe."};
        case shared::Language::German:
            return {"VUDIDIDODOZARIV",
                    "Der Ordner \"" + name +
                        "\" kann nicht gewählt werden, da sein Name Zeichen enthält, die die "
                        "Installation nicht verwenden kann. Wählen oder erstellen Sie bitte einen "
                        "anderen Ordner."};
        case shared::Language::Spanish:
            return {"Crucigramas",
                    "No se puede elegir la carpeta \"" + name +
                        "\", porque su nombre contiene caracteres que la instalación no puede "
                        "usar. Elija o cree otra carpeta."};
        default:
            return {"CROSSWORD", "The folder \"" + name +
                                     "\" cannot be chosen: its name holds characters that "
                                     "Setup cannot use. Please choose or create another folder."};
    }
}

void ShowNoProgramChosen() { ShowOk(NoProgramChosenMessage(SetupState.SetupLanguage)); }

void ShowUnusableFolderName(std::string_view name) {
    ShowOk(UnusableFolderNameMessage(SetupState.SetupLanguage, name));
}

void ShowNotEnoughSpace() { ShowOk(NotEnoughSpaceMessage(SetupState.SetupLanguage)); }

void ShowCopyError(std::string_view source, std::string_view target) {
    ShowOk(CopyErrorMessage(SetupState.SetupLanguage, source, target));
}

// Passing nullptr empties the slot again, and AskYesNo goes back to the message box.
void SetYesNoAsker(YesNoAsker asker) { Asker() = std::move(asker); }

int AskYesNo(const std::string& question) {
    // With an asker installed its number is returned unchanged and no message box opens.
    if (Asker()) return Asker()(question);
    const platform::MsgResult answer = platform::CurrentDialogs().MessageBox(
        "Bestätigung", question, platform::MsgButtons::YesNo, platform::MsgIcon::None);
    // An answer other than Yes comes back as 7, so a caller has to handle two results from the
    // box.
    return answer == platform::MsgResult::Yes ? 6 : 7;
}

std::string FolderOfProgram(std::string_view programPath) {
    // For D:\Setup.exe the last backslash is at 2, and the first 2 + 1 characters give "D:\", so a
    // file name can be appended directly. A forward slash does not count as a separator.
    const size_t slash = programPath.rfind('\\');
    return slash == std::string_view::npos ? std::string()
                                           : std::string(programPath.substr(0, slash + 1));
}

std::string SetupSourceDir() { return FolderOfProgram(platform::GetModuleFileName()); }

int WriteDefaultDictionary() {
    const int number = shared::EditionDictionary(SetupState.SetupLanguage);
    // A failed write is dropped and the number is returned all the same, so the return value tells
    // the edition's dictionary and not whether the entry was stored.
    try {
        shared::WriteProductInteger("Tarvix", "Dictionary", "DictionaryNo", number);
    } catch (const std::exception&) {
    }
    return number;
}

bool IsWindows95() {
    try {
        platform::OsVersion version;
        if (!platform::GetVersionEx(version)) return false;
        // All three parts are needed: Windows 98 and Me share the platform and major version but
        // report minor 10 and 90, while NT 4.0 is also 4.0 on another platform.
        return version.platformId == platform::kPlatformWin32Windows && version.major == 4 &&
               version.minor == 0;
    } catch (const std::exception&) {
        return false;
    }
}

bool DcomEnabled() {
    try {
        platform::TRegistry reg(platform::RootKey::LocalMachine, platform::RegAccess::Read);
        // Registry key names ignore case, so these capitals also find SOFTWARE\Microsoft\OLE. A
        // missing key on the way means not enabled.
        for (const char* key : {"SOFTWARE", "MICROSOFT", "OLE"})
            if (!reg.OpenKey(key, false)) return false;
        const std::string value = Trim(reg.ReadString("EnableDCOM"));
        // The first character after trimming decides: "  yes " gives Y and true, " no y" gives N
        // and false. An empty or blank value is false before any character is looked at.
        return !value.empty() && platform::AnsiUpper(static_cast<unsigned char>(value[0])) == 'Y';
    } catch (const std::exception&) {
        return false;
    }
}

bool HtmAssociated() { return Associated(".htm"); }

bool ChmAssociated() { return Associated(".chm"); }

}  // namespace setup
