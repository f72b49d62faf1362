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
#include "platform/testsupport/TempPrefix.h"
#include "shared/CommonUnit.h"
#include "solver/app/LetImg.h"
#include "solver/app/MainWindowTestSupport.h"
#include "solver/app/QtDialogs.h"
#include "platform/qt/QtTestApp.h"
#include "solver/app/Unit2.h"
#include "tools/mkdict/Mkdict.h"

namespace {

using windowtest::GetString;
using windowtest::kTarvix;
using windowtest::PutInteger;
using windowtest::PutString;

std::string Ansi(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

const std::vector<std::string> kEnglishWords = {"ANGEL", "ANGER", "ANGLE", "ARGUE", "AUGUST", "BAG",
                                                "CAT",   "DOG",   "EAGLE", "RAGE",  "FURY"};

class Window : public windowtest::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        dictDir = prefix.Scratch() + "/dicts";
        Compile(dictDir, {"us3", "uss3a", "uss3b"});
        UseDictionaries(dictDir);
    }

    static mkdict::CompileResult Compile(const std::string& dir, const mkdict::Bases& bases,
                                         int language = 9,
                                         const std::vector<std::string>& words = kEnglishWords) {
        mkdict::Thesaurus thesaurus;
        thesaurus.groups.push_back({"ANGER", {"RAGE", "FURY"}});
        thesaurus.groups.push_back({"RAGE", {"ANGER"}});
        mkdict::Options options;
        options.language = language;
        return mkdict::CompileToDir(options, words, thesaurus, dir, bases);
    }

    std::string dictDir;
};

// --- Start ----------------------------------------------------------------------------

TEST_F(Window, StartsWithOneEmptyTabAndTheDesignedMenu) {
    TfrmMain& w = Open();
    EXPECT_TRUE(dialogs.texts.empty());
    EXPECT_EQ(w.PageControl1->count(), 7);
    EXPECT_TRUE(w.PageControl1->isTabVisible(0));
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
    const int languages[4] = {9, 6, 7, 10};
    for (int l = 0; l < 4; ++l) {
        PutInteger("Language", "MainLanguage", languages[l]);
        shared::ResetLanguageCodes();
        TfrmMain& w = Open();
        for (const Row& row : rows) {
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
                shown = QString::fromStdString(file.substr(file.rfind('\\') + 1));
            } else if (name == "SearchButton") {
                shown = w.FindTabControls(w.TabSheet4).Button->text();
            } else if (auto* menu = w.findChild<QMenu*>(name)) {
                shown = menu->title();
            } else if (auto* action = w.findChild<QAction*>(name)) {
                shown = action->text();
            } else if (auto* label = w.findChild<QLabel*>(name)) {
                shown = label->text();
            } else if (auto* button = w.findChild<QToolButton*>(name)) {
                shown = name == "sbSort" ? button->text() : button->toolTip();
            } else {
                ADD_FAILURE() << row.name;
            }
            EXPECT_EQ(shown, QString::fromUtf8(row.texts[l])) << row.name << " " << languages[l];
        }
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
    QTest::keyClicks(Edit(0), QStringLiteral("a?g*"));
    QTest::keyClick(Edit(0), Qt::Key_Enter);
    const QString memo = MemoText(0);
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
    const Case cases[] = {{9, "Press <escape> to stop the search...", false},
                          {6, "Tryk <escape> for at afbryde søgningen...", false},
                          {7, "Press <escape> to stop the search...", false},
                          {10, "Teclear <escape> para cancelar la búsqueda...", false},
                          {9, "Press <escape> to stop the search...", true}};
    ProbeClock probe;
    platform::SetClock(&probe);
    for (const Case& c : cases) {
        PutInteger("Language", "MainLanguage", c.language);
        shared::ResetLanguageCodes();
        SetDemoMode(c.demo);
        dialogs.beeps = 0;
        TfrmMain& w = Open();
        int waits = 0;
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
    for (char a = 'A'; a <= 'B'; ++a)
        for (char b = 'A'; b <= 'Z'; ++b) words.push_back(std::string("Q") + a + b);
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
    w.panSplitterMouseMove(target - Memo(0)->width());
    w.panSplitterMouseUp(Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(Memo(0)->width(), target);
    ASSERT_LT(Memo(0)->viewport()->width(), 3 * sample);
    Search(QStringLiteral("Q??"));
    const QStringList lines = MemoText(0).split('\n');
    ASSERT_GE(lines.size(), 17);
    // 50 words in three columns of 17 rows.
    EXPECT_EQ(lines[0].count('\t'), 2) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].startsWith("QAA") && lines[0].endsWith("QBI")) << lines[0].toStdString();
}

TEST_F(Window, EndTextsAndColumns) {
    TfrmMain& w = Open();
    Search(QStringLiteral("ZZZ"));
    EXPECT_TRUE(MemoText(0).endsWith(QStringLiteral("\nSorry - No words were found...")));

    // Ten words per column at a page size of 20: the eleventh word starts column 1.
    std::vector<std::string> many;
    for (char a = 'A'; a <= 'Y'; ++a) many.push_back(std::string("Q") + a + "Q");
    const std::string other = prefix.Scratch() + "/many";
    Compile(other, {"es3", "ess3a", "ess3b"}, 10, many);
    PutString("InstallDir", "Path", *platform::HostToWindows(other) + "\\");
    w.SelectDictionary(5);
    Search(QStringLiteral("Q?Q"));
    const QStringList lines = MemoText(1).split('\n');
    ASSERT_EQ(lines.size(), 12) << MemoText(1).toStdString();
    EXPECT_TRUE(lines[0].startsWith("QAQ") && lines[0].endsWith("QKQ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains('\t'));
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
    Search(QStringLiteral("B*"));
    EXPECT_EQ(w.PageControl1->currentIndex(), 0);
    EXPECT_EQ(w.CurrentTab, 0);
    EXPECT_EQ(w.PageControl1->tabText(0), QStringLiteral("B*"));
    EXPECT_EQ(w.TabWordLinks[0].Count(), 0);
    EXPECT_TRUE(MemoText(0).contains("BAG"));
    EXPECT_TRUE(MemoText(1).contains("BAG"));  // the older search stays
    // An empty mask searches as "*".
    Search(QString());
    EXPECT_EQ(w.PageControl1->tabText(1), QStringLiteral("*"));
}

TEST_F(Window, SwitchingTabsPutsTheTabsMaskIntoItsInputLine) {
    TfrmMain& w = Open();
    Search(QStringLiteral("A*"));
    Search(QStringLiteral("B*"));
    w.SynonymGroupOffset = 12;
    w.sbNext->setEnabled(true);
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
    w.TopButtonClickFrom(w.FindTabControls(w.TabSheet1).Button);
    EXPECT_EQ(w.PageControl1->tabText(2), QStringLiteral("DOG"));
    // Anything but a button is ignored.
    w.TopButtonClickFrom(Edit(0));
    EXPECT_FALSE(w.PageControl1->isTabVisible(3));
}

TEST_F(Window, TheInputLineUpperCasesAndFiltersByTheAlphabet) {
    TfrmMain& w = Open();
    QLineEdit* edit = Edit(0);
    QTest::keyClicks(edit, QStringLiteral("a1?*gæ#-"));
    EXPECT_EQ(edit->text(), QStringLiteral("A?*G"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("A?*"));
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), QStringLiteral("?*"));
    EXPECT_EQ(w.EditKeyPress('x'), 'X');
    EXPECT_EQ(w.EditKeyPress(0xE6), 0);  // æ: not in this alphabet
    EXPECT_EQ(w.EditKeyPress(8), 8);
    EXPECT_EQ(w.EditKeyPress(27), 27);
    EXPECT_EQ(LastKeyDown, 46);
}

TEST_F(Window, KeysThatReachTheWindowItselfGoToTheInputLine) {
    // As before the window is first activated: no control has the focus yet.
    TfrmMain& w = Open();
    QTest::keyClicks(&w, QStringLiteral("a1?g*"));
    EXPECT_EQ(Edit(0)->text(), QStringLiteral("A?G*"));
    QTest::keyClick(&w, Qt::Key_Return);
    EXPECT_EQ(w.PageControl1->tabText(0), QStringLiteral("A?G*"));
    EXPECT_TRUE(MemoText(0).contains("ANGER"));
}

TEST_F(Window, ADanishAlphabetTakesItsLettersInUpperCase) {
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
    ASSERT_EQ(row->CurrentIndex(), 2);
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
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks, 1);
    QTest::mouseRelease(button, Qt::LeftButton);
    // And after the run keys reach the line again.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("ab"));
    EXPECT_EQ(edit->text(), QStringLiteral("AB"));
}

// --- Layout ---------------------------------------------------------------------------

TEST_F(Window, TheStatusStripIsADivTwentySeventhButAtLeastFifteenPixels) {
    TfrmMain& w = Open();
    const std::pair<int, int> cases[] = {{300, 15}, {431, 15}, {432, 16}, {810, 30}};
    for (auto [height, strip] : cases) {
        ResizeClient(800, height);
        EXPECT_EQ(w.pButtonPanel->height(), strip) << height;
        EXPECT_EQ(w.pButtonPanel->y(), height - strip);
        EXPECT_EQ(w.mmo2EscText->width(), 400);
        EXPECT_EQ(w.ProgressBar1->width(), 400);
        EXPECT_EQ(w.panSplitter->height(), height - strip);
    }
}

TEST_F(Window, TheSplitterStopsTenPixelsFromEitherEdge) {
    TfrmMain& w = Open();
    ResizeClient(800, 600);
    QFrame* splitter = w.panSplitter;
    QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(2, 50));
    QMouseEvent farRight(QEvent::MouseMove, QPointF(5000, 50),
                         splitter->mapToGlobal(QPointF(5000, 50)), Qt::NoButton, Qt::LeftButton,
                         {});
    QCoreApplication::sendEvent(splitter, &farRight);
    EXPECT_EQ(splitter->x(), 790);
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(0, 50));
    EXPECT_EQ(w.panLeft->width(), 790);
    EXPECT_EQ(w.panRight->x(), 794);
    EXPECT_EQ(w.panRight->width(), 6);

    // Dark while dragged, the button face again when let go.
    EXPECT_EQ(splitter->palette().color(QPalette::Window),
              splitter->palette().color(QPalette::Button));
    w.panSplitterMouseDown(Qt::LeftButton);
    EXPECT_EQ(splitter->palette().color(QPalette::Window),
              splitter->palette().color(QPalette::Dark));
    w.panSplitterMouseMove(-5000);
    EXPECT_EQ(splitter->x(), 10);
    w.panSplitterMouseUp(Qt::RightButton);  // other buttons are ignored
    EXPECT_EQ(w.panLeft->width(), 790);
    w.panSplitterMouseUp(Qt::LeftButton);
    EXPECT_EQ(w.panLeft->width(), 10);
    EXPECT_EQ(w.panRight->width(), 800 - 14);

    // Without a press the mouse moves nothing.
    w.panSplitterMouseMove(300);
    EXPECT_EQ(splitter->x(), 10);
    // A narrower window pulls the splitter in.
    w.panSplitterMouseDown(Qt::LeftButton);
    w.panSplitterMouseMove(600);
    w.panSplitterMouseUp(Qt::LeftButton);
    ResizeClient(400, 600);
    EXPECT_EQ(splitter->x(), 390);
    EXPECT_EQ(w.panRight->x() + w.panRight->width(), 400);
}

TEST_F(Window, NavigationButtonsHideWhenTheToolbarIsTooNarrow) {
    TfrmMain& w = Open();
    ResizeClient(800, 600);
    EXPECT_FALSE(w.sbFirst->isHidden());
    EXPECT_EQ(w.sbLast->x() + w.sbLast->width(), 798);
    EXPECT_EQ(w.sbSort->width(), 35);
    EXPECT_LT(w.sbFirst->x(), w.sbPrev->x());
    // sbFirst left = width - 2 - 135; hidden once that is below 136 + 25 + 10.
    ResizeClient(308, 600);
    EXPECT_FALSE(w.sbFirst->isHidden());
    ResizeClient(307, 600);
    for (QToolButton* b : {w.sbFirst, w.sbPrev, w.sbSort, w.sbNext, w.sbLast})
        EXPECT_TRUE(b->isHidden());
    w.sbSynonymsClick();  // off
    ResizeClient(800, 600);
    EXPECT_TRUE(w.sbFirst->isHidden());
    w.sbSynonymsClick();  // on
    EXPECT_FALSE(w.sbFirst->isHidden());
}

TEST_F(Window, SynonymsOffGivesTheTabsTheWholeWidth) {
    TfrmMain& w = Open();
    ResizeClient(800, 600);
    w.panSplitterMouseDown(Qt::LeftButton);
    w.panSplitterMouseMove(500 - w.panSplitter->x());
    w.panSplitterMouseUp(Qt::LeftButton);
    w.Off1->trigger();
    EXPECT_TRUE(w.panSplitter->isHidden());
    EXPECT_TRUE(w.panRight->isHidden());
    EXPECT_TRUE(w.sbFirst->isHidden());
    EXPECT_EQ(w.panLeft->width(), 800);
    EXPECT_FALSE(w.sbSynonyms->isChecked());
    EXPECT_TRUE(w.Off1->isChecked());
    EXPECT_FALSE(w.On1->isChecked());
    w.Off1->trigger();  // already off: nothing changes
    EXPECT_TRUE(w.panSplitter->isHidden());
    EXPECT_TRUE(w.Off1->isChecked());
    ResizeClient(450, 600);
    EXPECT_EQ(w.panLeft->width(), 450);
    w.On1->trigger();
    EXPECT_FALSE(w.panSplitter->isHidden());
    EXPECT_EQ(w.panSplitter->x(), 440);  // the last place, clamped
    EXPECT_EQ(w.panLeft->width(), 440);
    EXPECT_TRUE(w.sbSynonyms->isChecked());
    EXPECT_TRUE(w.On1->isChecked());
    EXPECT_FALSE(w.Off1->isChecked());
}

// --- Activation, timer, shutdown --------------------------------------------------------

TEST_F(Window, TheQuickStartWindowOpensAtTheFirstActivationOnly) {
    struct Case {
        const char* searchId;
        const char* quickStart;
        bool demo;
        int expected;
    };
    const Case cases[] = {{"Simple", "Yes", false, 1},
                          {"Advanced", "Yes", false, 0},
                          {"Simple", "No", false, 0},
                          {"Simple", "Yes", true, 0}};
    for (const Case& c : cases) {
        PutString("SearchType", "SearchId", c.searchId);
        PutString("Quickstart", "ShowQuickStart", c.quickStart);
        SetDemoMode(c.demo);
        TfrmMain& w = Open();
        int shown = 0;
        w.ShowQuickStart = [&shown] { ++shown; };
        w.FormActivate();
        w.FormActivate();
        EXPECT_EQ(shown, c.expected) << c.searchId << " " << c.quickStart << " " << c.demo;
        EXPECT_FALSE(w.FirstActivation);
        window.reset();
    }
    SetDemoMode(false);
}

TEST_F(Window, TheTimerBlinksTheActiveRowsCursor) {
    TfrmMain& w = Open();
    TLetInputScrollBox* row = w.FindTabControls(w.TabSheet1).Row;
    const bool before = row->CurrentCell()->TimerStrVisible;
    w.Timer1Timer();
    EXPECT_NE(row->CurrentCell()->TimerStrVisible, before);
    EXPECT_EQ(w.Timer1->interval(), 500);
}

TEST_F(Window, ACleanExitSavesThePreferences) {
    TfrmMain& w = Open();
    appDialogs.fontAnswer = app::FontSpec{};
    appDialogs.fontAnswer->Name = "DejaVu Sans";
    appDialogs.fontAnswer->Size = 14;
    appDialogs.fontAnswer->Bold = appDialogs.fontAnswer->Italic = true;
    w.Font1Click();
    EXPECT_EQ(w.FindTabMemo(w.TabSheet3)->font().pointSize(), 14);
    EXPECT_EQ(w.Memo1->font().pointSize(), 14);
    EXPECT_NE(Edit(0)->font().pointSize(), 14);  // the input lines keep theirs
    w.N100Words1->trigger();
    EXPECT_EQ(w.WordLimit, 100);
    EXPECT_TRUE(w.N100Words1->font().bold());
    EXPECT_FALSE(w.TwentyWords->font().bold());
    w.AdvancedSearch1Click();
    w.QuickStartEnabled = false;
    EXPECT_EQ(GetString("NumOfWords", "NumOfWords"), "<missing>");  // nothing before the exit
    window.reset();
    EXPECT_EQ(GetString("NumOfWords", "NumOfWords"), "100");
    EXPECT_EQ(GetString("Font", "Name"), "DejaVu Sans");
    EXPECT_EQ(GetString("Font", "Size"), "14");
    EXPECT_EQ(GetString("Font", "Style"), "01");
    EXPECT_EQ(GetString("SearchType", "SearchId"), "Advanced");
    EXPECT_EQ(GetString("Quickstart", "ShowQuickStart"), "No");
    EXPECT_EQ(GetString("Language", "DictLanguage"), "UK");
    platform::TRegistry reg(platform::RootKey::LocalMachine, platform::RegAccess::Read);
    ASSERT_TRUE(reg.OpenKey(std::string(kTarvix) + "Dictionary", false));
    EXPECT_EQ(reg.ReadInteger("DictionaryNo"), 4);
}

TEST_F(Window, SavedPreferencesComeBackAtTheNextStart) {
    PutString("Font", "Name", "DejaVu Sans Mono");
    PutString("Font", "Size", "13");
    PutString("Font", "Color", "255");
    PutString("NumOfWords", "NumOfWords", "50");
    PutString("SearchType", "SearchId", "Advanced");
    TfrmMain& w = Open();
    EXPECT_EQ(w.FindTabMemo(w.TabSheet1)->font().family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(w.FindTabMemo(w.TabSheet1)->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(w.WordLimit, 50);
    EXPECT_TRUE(w.FiftyWords->font().bold());
    EXPECT_TRUE(w.AdvancedMode);
    EXPECT_TRUE(w.spbtnSearch->isChecked());
    EXPECT_FALSE(w.FindTabControls(w.TabSheet4).Row->isHidden());
}

TEST_F(Window, AFontOfTheWrongTypeKeepsTheDesignedFontAndSavesIt) {
    PutInteger("Font", "Size", 12);
    TfrmMain& w = Open();
    EXPECT_EQ(w.FontDialog1->Font.Name,
              platform::Utf8ToAnsi(QApplication::font().family().toStdString()));
    window.reset();
    EXPECT_EQ(GetString("Font", "Name"),
              platform::Utf8ToAnsi(QApplication::font().family().toStdString()));
    EXPECT_NE(GetString("Font", "Name"), "Courier");
}

TEST_F(Window, InDemonstrationModeASavedAdvancedModeStaysSimple) {
    PutString("SearchType", "SearchId", "Advanced");
    SetDemoMode(true);
    TfrmMain& w = Open();
    EXPECT_FALSE(w.AdvancedMode);
    w.spbtnSearchClick();
    EXPECT_FALSE(w.AdvancedMode);
    EXPECT_FALSE(w.spbtnSearch->isChecked());
    SetDemoMode(false);
}

// --- Dictionaries ---------------------------------------------------------------------

TEST_F(Window, TheNotFoundBoxRetriesOnOkAndEndsTheProgramOnCancel) {
    PutInteger("Dictionary", "DictionaryNo", 6);
    dialogs.answers = {platform::MsgResult::Ok, platform::MsgResult::Ok};
    int boxes = 0;
    dialogs.beforeAnswer = [&] {
        // The second box: the files are there now, so OK loads them.
        if (++boxes == 2) Compile(dictDir, {"SV3", "SVs3a", "SVs3b"}, 6);
    };
    TfrmMain& w = Open();
    ASSERT_EQ(dialogs.texts.size(), 2u);
    EXPECT_EQ(
        dialogs.texts[0],
        "The program cannot find the diccionaries - You need to install the program ones moere");
    EXPECT_EQ(terminations, 0);
    EXPECT_TRUE(w.Dictionary().IsOpen());
    // Swedish takes the Danish letters.
    EXPECT_TRUE(w.Dictionary().Letters().HasLetter(0xC6));
    EXPECT_TRUE(w.Svensk2->isChecked());
    EXPECT_EQ(w.Dictionary().Letters().LetterCount(), 29);
}

TEST_F(Window, CancellingTheNotFoundBoxEndsTheProgramWithoutSaving) {
    PutInteger("Dictionary", "DictionaryNo", 2);
    dialogs.answers = {platform::MsgResult::Cancel};
    TfrmMain& w = Open();
    EXPECT_EQ(dialogs.texts.size(), 1u);
    EXPECT_EQ(terminations, 1);
    EXPECT_TRUE(w.TerminateRequested());
    EXPECT_EQ(dialogs.cursor, platform::CursorShape::Default);
    window.reset();
    EXPECT_EQ(GetString("SearchType", "SearchId"), "<missing>");
}

TEST_F(Window, OutOfRangeNumbersOpenTheGermanCrosswordDictionary) {
    Compile(dictDir, {"d_kss", "d_cs1", "d_cs2"}, 7);
    for (int number : {0, 7}) {
        PutInteger("Dictionary", "DictionaryNo", number);
        TfrmMain& w = Open();
        EXPECT_TRUE(dialogs.texts.empty()) << number;
        EXPECT_TRUE(w.GermanCrossWord1->isChecked());
        EXPECT_TRUE(w.Crossworddictionary1->isChecked());
        EXPECT_FALSE(w.Engelsk1->isChecked());
        EXPECT_EQ(shared::GetDictionaryLanguage(), 7);
        window.reset();
    }
}

TEST_F(Window, TheMenuChecksOneDictionaryAndGreysThoseMissingHere) {
    Compile(dictDir, {"SV3", "SVs3a", "SVs3b"}, 6);
    const std::string oldDir = std::filesystem::current_path().string();
    TfrmMain& w = Open();
    // Started elsewhere: every item is greyed, while the dictionary loaded.
    for (QAction* a :
         {w.Dansk1, w.Engelsk1, w.Spansk1, w.GermanCrossWord1, w.GermanNormal1, w.Svensk2})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(w.Dictionary().IsOpen());

    w.Svensk2->trigger();  // greyed: cannot be chosen
    EXPECT_EQ(w.DictionaryNumber, 4);

    ASSERT_EQ(chdir(dictDir.c_str()), 0);
    Search(QStringLiteral("A*"));
    w.Svensk2Click();
    ASSERT_EQ(chdir(oldDir.c_str()), 0);
    EXPECT_TRUE(w.Svensk2->isChecked());
    int checked = 0;
    for (QAction* a :
         {w.Dansk1, w.Engelsk1, w.Spansk1, w.GermanCrossWord1, w.GermanNormal1, w.Svensk2})
        checked += a->isChecked();
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(w.Engelsk1->isEnabled());
    EXPECT_TRUE(w.Svensk2->isEnabled());
    EXPECT_FALSE(w.Dansk1->isEnabled());
    EXPECT_EQ(w.DictionaryNumber, 6);
    EXPECT_TRUE(w.UseSynonymFile1);
    EXPECT_FALSE(LetterGridBuilt);
    // The load empties the memos; the tabs keep their captions.
    EXPECT_TRUE(MemoText(0).isEmpty());
    EXPECT_EQ(w.PageControl1->tabText(0), QStringLiteral("A*"));
}

TEST_F(Window, ADamagedDictionaryIsReportedWithTheLoadersText) {
    // The word file cut inside its index.
    const std::string path = dictDir + "/us3.cff";
    std::string bytes = testsupport::ReadHostFile(path);
    testsupport::WriteHostFile(path, bytes.substr(0, 40));
    TfrmMain& w = Open();
    ASSERT_EQ(dialogs.texts.size(), 1u);
    EXPECT_EQ(dialogs.texts[0], "Fejl i MyBlockRead 1");
    EXPECT_EQ(dialogs.cursor, platform::CursorShape::Default);
    EXPECT_EQ(terminations, 0);
    // The window goes on.
    Search(QStringLiteral("A*"));
    EXPECT_EQ(w.PageControl1->tabText(0), QStringLiteral("A*"));
}

}  // namespace
