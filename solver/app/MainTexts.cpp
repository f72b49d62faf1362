/*
 * Puts the window's wording into the interface language: titles, tooltips, the words and messages
 * the searches use, and the name of the help file. NotFoundText depends on nothing but the
 * language number it is given, while SetTexts reads the main language once and writes into the
 * window's fields and controls. SetTexts dereferences the toolbar buttons and lblSynonyms without
 * a check, so they must have been created before it runs. A language without a case of its own
 * gets the English wording in both.
 */
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "platform/qt/AnsiText.h"
#include "shared/ComRegUnit.h"
#include "shared/CommonUnit.h"
#include "solver/app/DictionarySelection.h"
#include "solver/app/LetImg.h"
#include "solver/app/MainUnit.h"
#include "solver/app/MainUnitParts.h"
#include "solver/app/QtDialogs.h"
#include "solver/app/Unit2.h"
#include "solver/engine/ResultTabs.h"
#include "solver/engine/SearchRun.h"
#include "solver/engine/SearchTexts.h"
#include "solver/engine/SynonymLookup.h"

QString mainunit::NotFoundText(int language) {
    switch (language) {
        case shared::kLangDanish:
            return QStringLiteral(
                "Programmet kan ikke fortsætte, Du er nød til at installere programmet igen, så "
                "det "
                "kan finde sine ordbøger.");
        case shared::kLangGerman:
            return QStringLiteral(
                "Das Programm kann nicht fortgesetzt werden bevor den vortenbuch befunden  wird.");
        case shared::kLangSpanish:
            return QStringLiteral(
                "El programa no puede continuar, Esta obligado a instalar el programa de nuevo "
                "para "
                "que pueda encontrar sus diccionarios.");
        default:
            return QStringLiteral(
                "The program cannot find the diccionaries - You need to install the program ones "
                "moere");
    }
}

// --- Texts --------------------------------------------------------------------------

void TfrmMain::SetTexts() {
    TextSearch = QStringLiteral("Search");
    TextSynonyms = QStringLiteral("Synonyms");
    const int language = shared::GetMainLanguage();
    // These three texts come from the engine as byte strings and go through AnsiToQString, whereas
    // the literals below are decoded as UTF-8. Swapping the two conversions would garble the
    // accented letters.
    const engine::SearchEndTexts endTexts = engine::SearchEndTextsFor(language);
    TextMoreWords = AnsiToQString(endTexts.TextMoreWords);
    TextNoWords = AnsiToQString(endTexts.TextNoWords);
    TextAborted = AnsiToQString(endTexts.TextAborted);

    // The brace lists below fill these members by position. Exchanging two entries still compiles
    // and puts a tooltip on the wrong button.
    struct Hints {
        const char *font, *print, *synonyms, *searchType, *help, *sort;
    };
    // The English hints and words are set before the switch, so the default case has only the two
    // titles left to fill in.
    Hints h{"Change font",           "Print",     "Synonyms on/off",
            "Change type of search", "Show Help", "Sort"};
    const char* search = "Search";
    const char* synonyms = "Synonyms";
    switch (language) {
        case shared::kLangDanish:
            FApplicationTitle = QStringLiteral("Rizar");
            FProductTitle = QStringLiteral("Rizar - Krydsordshjælp");
            // The assignment replaces all six hints at once. A shorter list would leave null
            // pointers in the remaining members rather than the English texts.
            h = {"Skift skrifttype",  "Udskriv",
                 "Synonymer til/fra", "Skift mellem udvidet og simpel søgning",
                 "Vis hjælp",         "Sort"};
            search = "Søg";
            synonyms = "Synonymer";
            break;
        case shared::kLangGerman:
            FApplicationTitle = QStringLiteral("Vader");
            FProductTitle = QStringLiteral("Vader - Kreuzworthilfe");
            h = {"Change schrift",   "Drucken",
                 "Synonyme ein/aus", "Einfaches/Fortgeschrittenes Suchen",
                 "Hilfsthemen",      "Sort"};
            search = "Suchen";
            synonyms = "Synonyme";
            break;
        case shared::kLangSpanish:
            FApplicationTitle = QStringLiteral("Tarvix");
            FProductTitle = QStringLiteral("Tarvix - Ayuda para crucigramas");
            h = {"Cambio fuente",           "Print", "Sínonimos on/off",
                 "Cambio metode de buscar", "Ayuda", "Orden"};
            search = "Buscar";
            synonyms = "Sinónimos";
            break;
        default:
            FApplicationTitle = QStringLiteral("Solver");
            FProductTitle = QStringLiteral("Solver - Crossword Help");
            break;
    }
    TextSearch = QString::fromUtf8(search);
    TextSynonyms = QString::fromUtf8(synonyms);
    // Qt derives the default places of QSettings and QStandardPaths from this name, so such places
    // would differ between languages.
    QCoreApplication::setApplicationName(FApplicationTitle);
    setWindowTitle(FProductTitle);
    // The directory and the file name are joined without a separator, so one of the two has to
    // bring it.
    shared::SetApplicationHelpFile(shared::GetProgramDir() + shared::HelpFileName(language));

    auto u = [](const char* s) { return QString::fromUtf8(s); };
    // The menu's captions stand in its table (MainMenus.cpp).
    SetMenuTexts(language);

    spdbtnFont->setToolTip(u(h.font));
    sbPrint->setToolTip(u(h.print));
    sbSynonyms->setToolTip(u(h.synonyms));
    spbtnSearch->setToolTip(u(h.searchType));
    sbHelp->setToolTip(u(h.help));
    sbSort->setText(u(h.sort));
    // "Orden" is wider than the designed button: the button grows to show its caption
    // whole (with the frame's margins), and the row is laid out from the widths.
    constexpr int kCaptionMargins = 8;
    // A caption 40 pixels wide gives max(35, 48) = 48, and one of 20 pixels gives max(35, 28) =
    // 35. The text must be set before it is measured here. The neighbouring buttons are not moved;
    // FormResize places them from their widths.
    sbSort->resize(
        std::max(kSortButtonWidth,
                 sbSort->fontMetrics().horizontalAdvance(sbSort->text()) + kCaptionMargins),
        sbSort->height());
    lblSynonyms->setText(TextSynonyms + QStringLiteral(":"));
}
