/*
 * Drives the main window through its start, its captions in four languages and its searches, with
 * dialogs, clock and registry under the tests' control. Values that a window takes from the
 * registry are written before Open builds it, and destroying the window makes room for another
 * round. A search reads a mask from a tab's input line, or from its letter row in advanced mode,
 * lists the words in the next tab's memo and labels that tab with the mask. The later tests follow
 * keys to the input line or the letter row, and what becomes of them while a search runs.
 */
#include "solver/app/MainUnit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QActionGroup>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <cmath>
#include <deque>
#include <filesystem>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Text.h"
#include "platform/qt/QtTestApp.h"
#include "platform/testsupport/TempPrefix.h"
#include "shared/CommonUnit.h"
#include "solver/app/LetImg.h"
#include "solver/app/MainWindowFixture.h"
#include "solver/app/MainWindowTestSupport.h"
#include "solver/app/QtDialogs.h"
#include "solver/app/Unit2.h"
#include "solver/engine/DictionaryWriter.h"

namespace {

using windowtest::GetString;
using windowtest::kEnglishWords;
using windowtest::kTarvix;
using windowtest::PutInteger;
using windowtest::PutString;
using windowtest::Window;

// Dictionary words are handed to the writer as ANSI bytes, while the literals here are UTF-8, so a
// word such as ÆBLE must be converted first.
std::string Ansi(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

// --- Start ----------------------------------------------------------------------------

TEST_F(Window, StartsWithOneEmptyTabAndTheDesignedMenu) {
    TfrmMain& w = Open();
    EXPECT_TRUE(dialogs.texts.empty());
    EXPECT_EQ(w.PageControl1->count(), 7);
    EXPECT_TRUE(w.PageControl1->isTabVisible(0));
    // All seven pages exist from the start; the searches bring them into view one after another.
    for (int i = 1; i < 7; ++i) EXPECT_FALSE(w.PageControl1->isTabVisible(i)) << i;
    EXPECT_EQ(w.PageControl1->tabText(0), QString());
    for (const char* name : {"sbFirst", "sbPrev", "sbSort", "sbNext", "sbLast"})
        EXPECT_FALSE(w.findChild<QToolButton*>(name)->isEnabled()) << name;
    EXPECT_TRUE(w.sbSynonyms->isChecked());
    EXPECT_FALSE(w.spbtnSearch->isChecked());

    // Items by name, with their tags, default items, hidden and checked states.
    auto action = [&w](const char* name) { return w.findChild<QAction*>(name); };
    EXPECT_EQ(action("N400Words1")->property("tag").toInt(), 400);
    EXPECT_EQ(action("Svensk1")->property("tag").toInt(), 1007);
    EXPECT_TRUE(action("TwentyWords")->font().bold());
    EXPECT_FALSE(action("TenWords")->font().bold());
    EXPECT_TRUE(action("Spansk1")->font().bold());
    EXPECT_FALSE(action("Tysk1")->isVisible());
    EXPECT_FALSE(action("Fransk1")->isVisible());
    EXPECT_FALSE(action("Fransk1")->isEnabled());
    EXPECT_FALSE(action("Print1")->isVisible());
    EXPECT_TRUE(action("Engelsk1")->isChecked());
    EXPECT_TRUE(action("SimpleSearch1")->isChecked());
    EXPECT_TRUE(action("On1")->isChecked());
    EXPECT_EQ(action("TenWords")->text(), QStringLiteral(" 10 Words"));
    EXPECT_EQ(action("N100Words1")->text(), QStringLiteral("100 Words"));
    EXPECT_EQ(w.lblSynonyms->text(), QStringLiteral("Synonyms:"));
    EXPECT_EQ(w.TextSearch, QStringLiteral("Search"));
    EXPECT_EQ(w.FindTabControls(w.TabSheet8).Button->text(), QStringLiteral("Search"));

    // The dictionary items: tag, shown, enabled and radio (a bullet, exclusive).
    struct Item {
        const char* name;
        int tag;
        bool visible, enabled, radio;
    };
    // Started outside the dictionaries' folder: the shown items are greyed.
    const Item items[] = {
        {"Dansk1", 1000, true, false, false},        {"Engelsk1", 1001, true, false, true},
        {"Tysk1", 1002, false, true, true},          {"Fransk1", 1003, false, false, false},
        {"Spansk1", 1004, true, false, true},        {"Hollandsk1", 1005, false, false, false},
        {"Norsk1", 1006, false, false, false},       {"Svensk1", 1007, false, true, true},
        {"GermanCrossWord1", 0, true, false, false}, {"Italiensk1", 1008, false, false, false},
        {"GermanNormal1", 0, true, false, false},    {"Svensk2", 0, true, false, false}};
    const QList<QAction*> dictionaryItems = w.Language1->actions();
    // Stops the test on a wrong count, since the loop below indexes the menu by the table's rows.
    ASSERT_EQ(dictionaryItems.size(), static_cast<qsizetype>(std::size(items)));
    for (size_t i = 0; i < std::size(items); ++i) {
        const Item& it = items[i];
        QAction* a = dictionaryItems[static_cast<qsizetype>(i)];  // in menu order
        EXPECT_EQ(a->objectName(), QString::fromLatin1(it.name));
        EXPECT_EQ(a->property("tag").toInt(), it.tag) << it.name;
        EXPECT_EQ(a->isVisible(), it.visible) << it.name;
        // A hidden action reports itself disabled; its own state shows once shown.
        if (!it.visible) a->setVisible(true);
        EXPECT_EQ(a->isEnabled(), it.enabled) << it.name;
        if (!it.visible) a->setVisible(false);
        // A radio item is an action in an exclusive group. An action may have no group at all, so
        // the pointer is tested before the group is asked.
        const bool radio = a->actionGroup() && a->actionGroup()->isExclusive();
        EXPECT_EQ(radio, it.radio) << it.name;
    }
    EXPECT_EQ(w.Tysk1->actions().size(), 2);
    EXPECT_TRUE(w.On1->isChecked());
    EXPECT_FALSE(w.Off1->isChecked());
    EXPECT_FALSE(w.AdvancedSearch1->isChecked());
    EXPECT_TRUE(w.N1->isSeparator());
    EXPECT_EQ(w.Help1->actions().indexOf(w.N1), 1);

    // The splitter's cursor, and the synonyms heading 1.3 text heights high.
    EXPECT_EQ(w.panSplitter->cursor().shape(), Qt::SizeHorCursor);
    const QFontMetrics heading(w.lblSynonyms->font());
    // nearbyint rounds rather than cuts: a text height of 16 gives 20.8 and so a heading of 21
    // pixels.
    EXPECT_EQ(w.panSynonyms->height(), static_cast<int>(std::nearbyint(1.3 * heading.height())));
    EXPECT_EQ(w.FindTabMemo(w.TabSheet1)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(w.FindTabMemo(w.TabSheet1)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(Window, EveryCaptionAndHintInTheFourLanguages) {
    struct Row {
        const char* name;      // a control, a menu item or one of the window's texts
        const char* texts[4];  // English, Danish, German, Spanish
    };
    const Row rows[] = {
        {"File1", {"&File", "&Filer", "&Datei", "&Files"}},
        {"Print2", {"&Print", "&Udskriv", "&Drucken", "&Copiar"}},
        {"Exit1", {"E&xit", "&Afslut", "&Beenden", "Cerrar"}},
        {"Language1", {"Dictionary", "Ordbog", "Wörterbuch", "Diccionario"}},
        {"Dansk1", {"Danish", "Dansk", "Dänisch", "Danés"}},
        {"Engelsk1", {"English", "Engelsk", "Englisch", "Inglés"}},
        {"Spansk1", {"Spanish", "Spansk", "Spanisch", "Español"}},
        {"GermanCrossWord1",
         {"GermanCrossWord", "Tysk Deriz iz Iviza", "Vudididodozarivwörterbuch",
          "Alman de crucigramas"}},
        {"GermanNormal1", {"GermanNormal", "Tysk Normal", "Normales Wörterbuch", "Alman"}},
        {"Svensk2", {"Svensk", "Svensk", "Schwedisch", "Sueco"}},
        {"Instilling1", {"&Setup", "&Opsætning", "Voreinstellungen", "&Opciones"}},
        {"Font1", {"Font", "Skrifttype", "Schrift", "Fuente"}},
        {"ChooseNumOfWords", {"No of Words", "Antal ord", "Wortanzahl", "Numero de palabras"}},
        {"TenWords", {" 10 Words", " 10 ord", " 10 Wörter", " 10 palabras"}},
        {"TwentyWords", {" 20 Words", " 20 ord", " 20 Wörter", " 20 palabras"}},
        {"FiftyWords", {" 50 Words", " 50 ord", " 50 Wörter", " 50 palabras"}},
        {"N100Words1", {"100 Words", "100 ord", "100 Wörter", "100 palabras"}},
        {"N200Words1", {"200 Words", "200 ord", "200 Wörter", "200 palabras"}},
        {"N400Words1", {"400 Words", "400 ord", "400 Wörter", "400 palabras"}},
        {"Search1", {"Search", "Søg", "Suchentyp", "Buscar"}},
        {"SimpleSearch1",
         {"Simple Search", "Simpel Søgning", "Einfaches Suchen", "Búsqueda simple"}},
        {"AdvancedSearch1",
         {"Advanced Search", "Udvidet Søgning", "Fortgeschrittenes Suchen", "Búsqueda ampliada"}},
        {"Synonyms1", {"Synonyms", "Synonymer", "Synonyme", "Sinónimos"}},
        {"On1", {"On", "Til", "Ein", "Con"}},
        {"Off1", {"Off", "Fra", "Aus", "Sin"}},
        {"Help1", {"&Help", "&Hjælp", "?", "&Ayuda"}},
        {"HelpTopics1", {"Help Topics", "Emner i hjælp", "Hilfsthemen", "Tema de ayuda"}},
        {"About1", {"About...", "Om...", "Info...", "Acerca de Buscador"}},
        {"spdbtnFont", {"Change font", "Skift skrifttype", "Change schrift", "Cambio fuente"}},
        {"sbPrint", {"Print", "Udskriv", "Drucken", "Print"}},
        {"sbSynonyms",
         {"Synonyms on/off", "Synonymer til/fra", "Synonyme ein/aus", "Sínonimos on/off"}},
        {"spbtnSearch",
         {"Change type of search", "Skift mellem udvidet og simpel søgning",
          "Einfaches/Fortgeschrittenes Suchen", "Cambio metode de buscar"}},
        {"sbHelp", {"Show Help", "Vis hjælp", "Hilfsthemen", "Ayuda"}},
        {"sbSort", {"Sort", "Sort", "Sort", "Orden"}},
        {"lblSynonyms", {"Synonyms:", "Synonymer:", "Synonyme:", "Sinónimos:"}},
        {"SearchButton", {"Search", "Søg", "Suchen", "Buscar"}},
        {"TextMoreWords",
         {"More words were found...", "Der findes flere ord...",
          "Mehrere Wörter wurden gefunden...", "Existen más palabras..."}},
        {"TextNoWords",
         {"Sorry - No words were found...", "Desværre - Ingen ord blev fundet...",
          "Bedaure - Keine Wörter wurden gefunden.", "Lo siento. No existe ninguna palabra..."}},
        {"TextAborted",
         {"Search aborted by user...", "Søgningen blev abrudt i utide...",
          "Search aborted by user...", "Cancelar por el usador..."}},
        {"title", {"Solver", "Rizar", "Vader", "Tarvix"}},
        {"help", {"Tarvix.chm", "Rizov.chm", "Riredez.chm", "Revodazo.chm"}},
    };
    // In the order of the table's columns: 9 is English, 6 Danish, 7 German and 10 Spanish.
    const int languages[4] = {9, 6, 7, 10};
    for (int l = 0; l < 4; ++l) {
        PutInteger("Language", "MainLanguage", languages[l]);
        shared::ResetLanguageCodes();
        TfrmMain& w = Open();
        for (const Row& row : rows) {
            // The names for the window's own texts are taken first. The others are looked up by
            // object name, as a menu, an action, a label and then a tool button, and the first
            // kind that has the name supplies the text.
            const QString name = QString::fromLatin1(row.name);
            QString shown;
            if (name == "TextMoreWords") {
                shown = w.TextMoreWords;
            } else if (name == "TextNoWords") {
                shown = w.TextNoWords;
            } else if (name == "TextAborted") {
                shown = w.TextAborted;
            } else if (name == "title") {
                shown = w.ApplicationTitle();
            } else if (name == "help") {
                const std::string file = shared::ApplicationHelpFile();
                // The help file comes with a path, so the text after the last backslash is
                // compared. Without a backslash rfind gives npos, and npos + 1 wraps to 0, which
                // keeps the whole string.
                shown = QString::fromStdString(file.substr(file.rfind('\\') + 1));
            } else if (name == "SearchButton") {
                // Taken from the fourth tab, which no search has opened here, so the texts must
                // reach hidden tabs too.
                shown = w.FindTabControls(w.TabSheet4).Button->text();
            } else if (auto* menu = w.findChild<QMenu*>(name)) {
                shown = menu->title();
            } else if (auto* action = w.findChild<QAction*>(name)) {
                shown = action->text();
            } else if (auto* label = w.findChild<QLabel*>(name)) {
                shown = label->text();
            } else if (auto* button = w.findChild<QToolButton*>(name)) {
                // sbSort carries its caption as text; the other tool buttons in the table are
                // checked by their hint.
                shown = name == "sbSort" ? button->text() : button->toolTip();
            } else {
                ADD_FAILURE() << row.name;
            }
            EXPECT_EQ(shown, QString::fromUtf8(row.texts[l])) << row.name << " " << languages[l];
        }
        // Print1 is hidden but shares the caption of Print2, which is row 1 of the table.
        EXPECT_EQ(w.Print1->text(), QString::fromUtf8(rows[1].texts[l]));
        window.reset();
    }
}

TEST_F(Window, TextsFollowTheMainLanguage) {
    PutInteger("Language", "MainLanguage", 7);
    TfrmMain& w = Open();
    EXPECT_EQ(w.TextSearch, QStringLiteral("Suchen"));
    EXPECT_EQ(w.lblSynonyms->text(), QStringLiteral("Synonyme:"));
    EXPECT_EQ(w.TextNoWords, QStringLiteral("Bedaure - Keine Wörter wurden gefunden."));
    EXPECT_EQ(w.Help1->title(), QStringLiteral("?"));
    EXPECT_EQ(w.GermanCrossWord1->text(), QStringLiteral("Vudididodozarivwörterbuch"));
    EXPECT_EQ(w.N200Words1->text(), QStringLiteral("200 Wörter"));
    EXPECT_EQ(w.TenWords->text(), QStringLiteral(" 10 Wörter"));
    EXPECT_EQ(w.spbtnSearch->toolTip(), QStringLiteral("Einfaches/Fortgeschrittenes Suchen"));
    EXPECT_EQ(w.ApplicationTitle(), QStringLiteral("Vader"));
    EXPECT_NE(shared::ApplicationHelpFile().find("Riredez.chm"), std::string::npos);
}

// --- Searching ------------------------------------------------------------------------

TEST_F(Window, ASearchListsTheFittingWordsAndMarksSynonyms) {
    TfrmMain& w = Open();
    // Typed in lower case, the mask becomes A?G*: an A, one free letter, a G and any ending. EAGLE
    // has an A and a G but does not begin with A.
    QTest::keyClicks(Edit(0), QStringLiteral("a?g*"));
    QTest::keyClick(Edit(0), Qt::Key_Enter);
    const QString memo = MemoText(0);
    // The mark (s) follows a word that has synonyms, and ANGER is also entered in the tab's
    // TabWordLinks.
    EXPECT_TRUE(memo.contains(QStringLiteral("ANGER (s)"))) << memo.toStdString();
    for (const char* word : {"ANGEL", "ANGLE", "ARGUE", "AUGUST"})
        EXPECT_TRUE(memo.contains(word)) << word;
    EXPECT_FALSE(memo.contains("EAGLE"));
    EXPECT_EQ(w.PageControl1->tabText(0), QStringLiteral("A?G*"));
    EXPECT_EQ(w.SearchMask, "A?G*");
    EXPECT_TRUE(w.TabWordLinks[0].Contains("ANGER"));
    // The run's aftermath: the 200 ms through the clock, beep, cursor, strip.
    EXPECT_EQ(clock.TotalSlept(), 200u);
    EXPECT_EQ(dialogs.beeps, 1);
    EXPECT_EQ(dialogs.cursor, platform::CursorShape::Default);
    EXPECT_TRUE(w.mmo2EscText->toPlainText().isEmpty());
    EXPECT_EQ(w.ProgressBar1->value(), 0);
    EXPECT_FALSE(w.SearchRunning());
}

// A clock that lets a test look at the window during the run's 200 ms wait.
class ProbeClock : public platform::ManualClock {
  public:
    std::function<void(uint32_t)> onSleep;
    void Sleep(uint32_t milliseconds) override {
        // The hook runs before the time is counted, so it sees the window in the middle of the
        // run. An empty hook is skipped, as a std::function without a target throws when called.
        if (onSleep) onSleep(milliseconds);
        ManualClock::Sleep(milliseconds);
    }
};

TEST_F(Window, DuringTheFinalWaitTheHintAndHourglassShowAndNoBeepYet) {
    struct Case {
        int language;
        const char* hint;
        bool demo;
    };
    // Danish and Spanish have a hint of their own, and German shows the English one. The last case
    // repeats English in demonstration mode, where the beep must stay out.
    const Case cases[] = {{9, "Press <escape> to stop the search...", false},
                          {6, "Tryk <escape> for at afbryde søgningen...", false},
                          {7, "Press <escape> to stop the search...", false},
                          {10, "Teclear <escape> para cancelar la búsqueda...", false},
                          {9, "Press <escape> to stop the search...", true}};
    ProbeClock probe;
    // Takes the place of the fixture's clock. As probe is local to this test, the fixture's clock
    // has to be put back before probe goes away.
    platform::SetClock(&probe);
    for (const Case& c : cases) {
        PutInteger("Language", "MainLanguage", c.language);
        shared::ResetLanguageCodes();
        SetDemoMode(c.demo);
        // The count runs on across windows, so each round starts it from zero.
        dialogs.beeps = 0;
        TfrmMain& w = Open();
        int waits = 0;
        // The checks are made from inside the wait. The hook holds references to w and waits, so
        // it is emptied after the search, before either of them is gone.
        probe.onSleep = [&](uint32_t ms) {
            ++waits;
            EXPECT_EQ(ms, 200u);
            EXPECT_EQ(w.mmo2EscText->toPlainText(), QString::fromUtf8(c.hint)) << c.language;
            EXPECT_EQ(dialogs.cursor, platform::CursorShape::Hourglass);
            EXPECT_EQ(w.cursor().shape(), Qt::WaitCursor);
            EXPECT_EQ(w.ProgressBar1->value(), w.ProgressBar1->maximum());
            EXPECT_EQ(dialogs.beeps, 0);
        };
        Search(QStringLiteral("A*"));
        probe.onSleep = nullptr;
        // Shows that the checks in the hook ran at all, and that the run sleeps once.
        EXPECT_EQ(waits, 1);
        EXPECT_TRUE(w.mmo2EscText->toPlainText().isEmpty());
        EXPECT_EQ(dialogs.cursor, platform::CursorShape::Default);
        EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(w.ProgressBar1->value(), w.ProgressBar1->minimum());
        // The demonstration searches in silence.
        EXPECT_EQ(dialogs.beeps, c.demo ? 0 : 1) << c.language;
        window.reset();
    }
    SetDemoMode(false);
    platform::SetClock(&clock);
}

TEST_F(Window, ColumnsFitTheMemosWholeWidth) {
    std::vector<std::string> words;
    // QAA to QAZ and QBA to QBZ make 52 words, two more than the limit of 50 chosen below.
    for (char a = 'A'; a <= 'B'; ++a)
        for (char b = 'A'; b <= 'Z'; ++b) words.push_back(std::string("Q") + a + b);
    // Takes the place of the fixture's English dictionary, so it must be done before Open loads
    // it.
    Compile(dictDir, {"us3", "uss3a", "uss3b"}, 9, words);
    TfrmMain& w = Open();
    ResizeClient(1000, 600);
    w.FiftyWords->trigger();
    ASSERT_EQ(w.WordLimit, 50);
    // A memo just wider than three samples of 20 x: its scroll bar and frame do
    // not cost the third column.
    // Measured as the run measures: character by character.
    const int sample = 20 * QFontMetrics(w.ResultFont()).horizontalAdvance(QStringLiteral("x"));
    const int target = 3 * sample + 3;
    w.panSplitterMouseDown(Qt::LeftButton);
    // The memo widens by as much as the splitter moves, so the difference between the wanted and
    // the present width is the distance to drag.
    w.panSplitterMouseMove(target - Memo(0)->width());
    w.panSplitterMouseUp(Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(Memo(0)->width(), target);
    // The test means something only when the whole memo holds three samples and the part inside
    // the frame and scroll bar does not. Counting by the viewport would give two columns.
    ASSERT_LT(Memo(0)->viewport()->width(), 3 * sample);
    Search(QStringLiteral("Q??"));
    const QStringList lines = MemoText(0).split('\n');
    ASSERT_GE(lines.size(), 17);
    // 50 words in three columns of 17 rows.
    EXPECT_EQ(lines[0].count('\t'), 2) << lines[0].toStdString();
    // Columns are filled downwards, 17 words each, so the third begins with word 35. The first 26
    // words have an A in the middle, which makes word 35 the ninth with a B: QBI.
    EXPECT_TRUE(lines[0].startsWith("QAA") && lines[0].endsWith("QBI")) << lines[0].toStdString();
}

TEST_F(Window, EndTextsAndColumns) {
    TfrmMain& w = Open();
    Search(QStringLiteral("ZZZ"));
    EXPECT_TRUE(MemoText(0).endsWith(QStringLiteral("\nSorry - No words were found...")));

    // Ten words per column at a page size of 20: the eleventh word starts column 1.
    std::vector<std::string> many;
    // QAQ to QYQ are 25 words, more than the page size of 20, so the list is cut and the closing
    // text must say so.
    for (char a = 'A'; a <= 'Y'; ++a) many.push_back(std::string("Q") + a + "Q");
    const std::string other = prefix.Scratch() + "/many";
    Compile(other, {"es3", "ess3a", "ess3b"}, 10, many);
    // Points the program at the new folder, in Windows form and with the closing backslash.
    PutString("InstallDir", "Path", *platform::HostToWindows(other) + "\\");
    w.SelectDictionary(5);
    Search(QStringLiteral("Q?Q"));
    // The search for ZZZ took tab 0, so this one lands in tab 1.
    const QStringList lines = MemoText(1).split('\n');
    ASSERT_EQ(lines.size(), 12) << MemoText(1).toStdString();
    EXPECT_TRUE(lines[0].startsWith("QAQ") && lines[0].endsWith("QKQ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains('\t'));
    // The tenth row pairs word 10 with word 20, the last one shown.
    EXPECT_TRUE(lines[9].startsWith("QJQ") && lines[9].endsWith("QTQ")) << lines[9].toStdString();
    EXPECT_EQ(lines[10], QString());
    EXPECT_EQ(lines[11], w.TextMoreWords);
}

TEST_F(Window, TheTabRingOpensSevenTabsThenReusesTheOldest) {
    TfrmMain& w = Open();
    const QStringList masks = {"A*", "B*", "C*", "D*", "E*", "F*", "R*", "AN*"};
    for (int i = 0; i < 7; ++i) {
        Search(masks[i]);
        EXPECT_EQ(w.PageControl1->currentIndex(), i);
        EXPECT_TRUE(w.PageControl1->isTabVisible(i));
        EXPECT_EQ(w.PageControl1->tabText(i), masks[i]);
    }
    EXPECT_EQ(w.TabsInUse, 7);
    EXPECT_TRUE(w.TabWordLinks[0].Contains("ANGER"));
    // The eighth search comes round to tab 0. The links from A* must go with the old words, or
    // ANGER would still count as a link there.
    Search(QStringLiteral("B*"));
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);
    EXPECT_EQ(w.CurrentTab, 0);
    EXPECT_EQ(w.PageControl1->tabText(0), QStringLiteral("B*"));
    EXPECT_EQ(w.TabWordLinks[0].Count(), 0);
    EXPECT_TRUE(MemoText(0).contains("BAG"));
    EXPECT_TRUE(MemoText(1).contains("BAG"));  // the older search stays
    // An empty mask searches as "*".
    Search(QString());
    // This was the ninth search, so it went into tab 1 and replaced the older B*.
    EXPECT_EQ(w.PageControl1->tabText(1), QStringLiteral("*"));
}

TEST_F(Window, SwitchingTabsPutsTheTabsMaskIntoItsInputLine) {
    TfrmMain& w = Open();
    Search(QStringLiteral("A*"));
    Search(QStringLiteral("B*"));
    // Sets up synonym paging by hand; the tab switch must clear it, back to offset -1 and a
    // disabled sbNext.
    w.SynonymGroupOffset = 12;
    w.sbNext->setEnabled(true);
    // Tab 1 is in front after two searches, so this changes a line out of view, and the switch has
    // to overwrite it with the tab's own mask.
    Edit(0)->setText(QStringLiteral("edited"));
    w.PageControl1->setCurrentIndex(0);
    EXPECT_EQ(Edit(0)->text(), QStringLiteral("A*"));
    EXPECT_EQ(w.SynonymGroupOffset, -1);
    EXPECT_FALSE(w.sbNext->isEnabled());
    // Switching by hand leaves the ring where it was.
    EXPECT_EQ(w.CurrentTab, 1);
}

TEST_F(Window, EnterKeepsTheSynonymPagingWhileTheSearchButtonResetsIt) {
    TfrmMain& w = Open();
    w.SynonymGroupOffset = 7;
    w.sbNext->setEnabled(true);
    Edit(0)->setText(QStringLiteral("BAG"));
    // Enter starts the search from the key handling and leaves offset 7 alone; the click further
    // down goes through the button, which puts it back to -1.
    QTest::keyClick(Edit(0), Qt::Key_Return);
    EXPECT_EQ(w.PageControl1->tabText(0), QStringLiteral("BAG"));
    EXPECT_EQ(w.SynonymGroupOffset, 7);
    EXPECT_TRUE(w.sbNext->isEnabled());

    Edit(0)->setText(QStringLiteral("CAT"));
    QTest::mouseClick(w.FindTabControls(w.TabSheet1).Button, Qt::LeftButton);
    EXPECT_EQ(w.PageControl1->tabText(1), QStringLiteral("CAT"));
    EXPECT_EQ(w.SynonymGroupOffset, -1);
    EXPECT_FALSE(w.sbNext->isEnabled());
    // The button searches its own tab's line, not the active one.
    Edit(0)->setText(QStringLiteral("DOG"));
    // By now tab 1 is in front, yet DOG is read from the line beside the first tab's button.
    w.TopButtonClickFrom(w.FindTabControls(w.TabSheet1).Button);
    EXPECT_EQ(w.PageControl1->tabText(2), QStringLiteral("DOG"));
    // Anything but a button is ignored.
    w.TopButtonClickFrom(Edit(0));
    // Three searches have taken tabs 0 to 2, so a fourth would have shown tab 3.
    EXPECT_FALSE(w.PageControl1->isTabVisible(3));
}

TEST_F(Window, TheInputLineUpperCasesAndFiltersByTheAlphabet) {
    TfrmMain& w = Open();
    QLineEdit* edit = Edit(0);
    // The digit, the æ, the # and the - are dropped, while the wildcards ? and * pass as they are.
    QTest::keyClicks(edit, QStringLiteral("a1?*gæ#-"));
    EXPECT_EQ(edit->text(), QStringLiteral("A?*G"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("A?*"));
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), QStringLiteral("?*"));
    // EditKeyPress gives back the character to enter, or 0 to swallow it. The control codes 8 for
    // Backspace and 27 for Escape pass unchanged, although they are in no alphabet.
    EXPECT_EQ(w.EditKeyPress('x'), 'X');
    EXPECT_EQ(w.EditKeyPress(0xE6), 0);  // æ: not in this alphabet
    EXPECT_EQ(w.EditKeyPress(8), 8);
    EXPECT_EQ(w.EditKeyPress(27), 27);
    // 46 is the code of Delete, the last real key above; calling EditKeyPress directly does not
    // touch LastKeyDown.
    EXPECT_EQ(LastKeyDown, 46);
}

TEST_F(Window, ASearchIntoTheNextTabTakesTheFocusStraightToItsInputLine) {
    // Hiding the focused line with its page must not pass the focus through the
    // synonyms memo: every such pass paints the memo twice.
    TfrmMain& w = Open();
    w.show();
    QApplication::setActiveWindow(&w);
    // Focus moves between widgets for real only in an active window, so the test stops here if the
    // window does not become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    struct FocusCount : QObject {
        int in = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::FocusIn) ++in;
            // Counts and lets the event through; true would swallow it and change the behaviour
            // under test.
            return false;
        }
    } memoFocus;
    w.Memo1->installEventFilter(&memoFocus);
    Edit(0)->setFocus();
    Search(QStringLiteral("A?G*"));
    // The first search fills tab 0, where the focus already is. This one moves on to tab 1 and
    // takes the focused line out of view, which is when the focus could stray.
    Search(QStringLiteral("RAGE"));
    EXPECT_EQ(memoFocus.in, 0);
    EXPECT_EQ(QApplication::focusWidget(), Edit(1));
}

TEST_F(Window, TheSameKeyTwiceIsFilteredTwice) {
    // Two key events in a row may share an address; the second is a key of its
    // own, not the first passed on to a parent.
    Open();
    // The two e's in the middle are the pair that matters: if the second were taken for the first,
    // it would miss the upper-casing.
    QTest::keyClicks(Edit(0), QStringLiteral("reed"));
    EXPECT_EQ(Edit(0)->text(), QStringLiteral("REED"));
}

TEST_F(Window, KeysThatReachTheWindowItselfGoToTheInputLine) {
    // As before the window is first activated: no control has the focus yet.
    TfrmMain& w = Open();
    // The keys go to the window itself and are still upper-cased and filtered: the 1 is dropped.
    QTest::keyClicks(&w, QStringLiteral("a1?g*"));
    EXPECT_EQ(Edit(0)->text(), QStringLiteral("A?G*"));
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_EQ(w.PageControl1->tabText(0), QStringLiteral("A?G*"));
    EXPECT_TRUE(MemoText(0).contains("ANGER"));
}

TEST_F(Window, ADanishAlphabetTakesItsLettersInUpperCase) {
    // The files are written with language 6, so the alphabet has the Danish letters; dictionary
    // number 3 is the one that reads them.
    Compile(dictDir, {"dk3", "dks3a", "dks3b"}, 6, {Ansi("ÆBLE"), Ansi("ØL"), Ansi("ÅL"), "ANGER"});
    PutInteger("Dictionary", "DictionaryNo", 3);
    Open();
    QTest::keyClicks(Edit(0), QStringLiteral("æøå"));
    EXPECT_EQ(Edit(0)->text(), QStringLiteral("ÆØÅ"));
}

TEST_F(Window, AdvancedModeRoutesKeysToTheLetterRow) {
    TfrmMain& w = Open();
    TLetInputScrollBox* row = w.FindTabControls(w.TabSheet1).Row;
    QTest::keyClick(Edit(0), Qt::Key_Right);  // simple mode: not the row's
    EXPECT_EQ(row->CurrentIndex(), 0);
    w.AdvancedSearch1Click();
    EXPECT_TRUE(w.AdvancedMode);
    EXPECT_TRUE(w.spbtnSearch->isChecked());
    EXPECT_FALSE(row->isHidden());
    // The row now holds B and A. Home goes to the first cell and Right to the second, so the ?
    // replaces the A and the cursor moves on to the third cell, where the g typed later lands.
    QTest::keyClicks(Edit(0), QStringLiteral("ba"));
    QTest::keyClick(Edit(0), Qt::Key_Home);
    QTest::keyClick(Edit(0), Qt::Key_Right);
    EXPECT_EQ(row->CurrentIndex(), 1);
    QTest::keyClicks(Edit(0), QStringLiteral("?"));
    engine::LetterSets sets{};
    EXPECT_EQ(row->GetMask(sets), "B?");
    // Typing over a memo reaches the row once, not once per parent.
    QTest::keyClicks(w.FindTabMemo(w.TabSheet1), QStringLiteral("g"));
    EXPECT_EQ(row->GetMask(sets), "B?G");
    QTest::keyClick(Edit(0), Qt::Key_Return);
    EXPECT_EQ(w.PageControl1->tabText(0), QStringLiteral("B?G"));
    EXPECT_TRUE(MemoText(0).contains("BAG"));
    w.spbtnSearchClick();
    EXPECT_FALSE(w.AdvancedMode);
    EXPECT_TRUE(row->isHidden());
    EXPECT_TRUE(w.SimpleSearch1->isChecked());
    EXPECT_FALSE(w.AdvancedSearch1->isChecked());
}

TEST_F(Window, PunctuationIsNoCursorKeyInTheLetterRow) {
    // '#' ... '(' have the codes of End, Home, Left, Up, Right and Down.
    TfrmMain& w = Open();
    TLetInputScrollBox* row = w.FindTabControls(w.TabSheet1).Row;
    w.AdvancedSearch1Click();
    QTest::keyClicks(Edit(0), QStringLiteral("bag"));
    QTest::keyClick(Edit(0), Qt::Key_Left);
    // Three letters leave the cursor behind the third cell, and Left takes it back onto the G at
    // index 2.
    ASSERT_EQ(row->CurrentIndex(), 2);
    // The full stop is included because its code, 46, is that of Delete, which would have removed
    // the G; % has the code of Left and would have moved the cursor to the A.
    QTest::keyClicks(Edit(0), QStringLiteral("#$%&'(."));
    EXPECT_EQ(row->CurrentIndex(), 2);
    engine::LetterSets sets{};
    EXPECT_EQ(row->GetMask(sets), "BAG");
}

TEST_F(Window, TheSearchRunFilterSwallowsKeysAndHoldsClicks) {
    TfrmMain& w = Open();
    QLineEdit* edit = Edit(0);
    bool abort = false;
    int clicks = 0;
    QPushButton* button = w.FindTabControls(w.TabSheet1).Button;
    QObject::connect(button, &QPushButton::pressed, [&clicks] { ++clicks; });
    {
        // The filter works for as long as this object lives, and reports Escape through the
        // reference to abort.
        SearchRunFilter filter(abort);
        QTest::keyClicks(edit, QStringLiteral("ab"));
        EXPECT_EQ(edit->text(), QString());
        EXPECT_FALSE(abort);
        QTest::mousePress(button, Qt::LeftButton);
        EXPECT_EQ(clicks, 0);
        EXPECT_GE(filter.HeldCount(), 1);
        QTest::keyClick(edit, Qt::Key_Escape);
        EXPECT_TRUE(abort);
    }
    // The held press is sent again once the filter is gone and arrives with this round of the
    // event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    // Completes the press, so the button is not left held down.
    QTest::mouseRelease(button, Qt::LeftButton);
    // And after the run keys reach the line again.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("ab"));
    EXPECT_EQ(edit->text(), QStringLiteral("AB"));
}

}  // namespace
