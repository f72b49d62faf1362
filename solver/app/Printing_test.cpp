// Printing the results: columns, the closing message, the synonyms, and the
// window's part (mask, dialog, PDF output).
#include "solver/app/Printing.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <map>
#include <vector>

#include "solver/app/LetImg.h"
#include "solver/app/MainWindowTestSupport.h"
#include "solver/engine/DictionaryWriter.h"

namespace {

// Records what is drawn where; every character is 10 pixels wide, every line 20 high.
class RecordingCanvas : public app::PrintCanvas {
  public:
    // One TextOut call, with the page it fell on; pages count from 0.
    struct Out {
        int x, y;
        QString text;
        int page;
    };
    std::vector<Out> outs;
    int pageHeight = 0;  // none: one endless page
    int page = 0;

    int TextWidth(const QString& text) override { return 10 * static_cast<int>(text.size()); }
    int TextHeight(const QString&) override { return 20; }
    void TextOut(int x, int y, const QString& text) override { outs.push_back({x, y, text, page}); }
    int PageHeight() override { return pageHeight; }
    void NewPage() override { ++page; }

    // Gives the first output whose whole text matches, or null. The pointer goes into outs, so
    // drawing more on this canvas may invalidate it.
    const Out* Find(const QString& text) const {
        for (const Out& o : outs)
            if (o.text == text) return &o;
        return nullptr;
    }
};

// The cases cover a line without TABs, padded entries, an empty column in the middle, more than
// eight columns, control characters around a word, and an empty line.
TEST(PrintColumns, SplitAtTabsTrimmedAndTheRestInTheEighth) {
    struct Case {
        const char* line;
        std::vector<const char*> columns;  // the non-empty leading ones; the rest empty
    };
    const Case cases[] = {
        {"ANGEL", {"ANGEL"}},
        {"ANGEL   \tANGER (s)   \tANGLE", {"ANGEL", "ANGER (s)", "ANGLE"}},
        {"  A \t\t C", {"A", "", "C"}},
        {"1\t2\t3\t4\t5\t6\t7\t8\t9\t10", {"1", "2", "3", "4", "5", "6", "7", "8\t9\t10"}},
        {"\x01word\x02\t", {"word"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        const auto columns = app::SplitPrintColumns(QString::fromLatin1(c.line));
        for (size_t i = 0; i < columns.size(); ++i) {
            // Columns beyond those listed in the case must be empty, so the check also catches
            // text that lands too far right.
            const QString expected =
                i < c.columns.size() ? QString::fromLatin1(c.columns[i]) : QString();
            EXPECT_EQ(columns[i], expected) << c.line << " column " << i + 1;
        }
    }
}

TEST(PrintLayout, ColumnsAtCommonPlacesAndTheClosingMessageApart) {
    app::PrintContent content;
    content.Mask = QStringLiteral("A*");
    // The empty fourth line ends the word list; what follows it is printed but not measured.
    content.ResultLines = {QStringLiteral("ANT   \tAPE   \tAUK"),
                           QStringLiteral("ANTELOPE\t\tAARDVARK"),  // the second column empty
                           QStringLiteral("ASP"), QString(),
                           QStringLiteral("More words were found...")};
    content.SynonymsHeading = QStringLiteral("Synonyms");
    RecordingCanvas canvas;
    app::PrintResults(canvas, content);

    ASSERT_GE(canvas.outs.size(), 2u);
    EXPECT_EQ(canvas.outs[0].text, QStringLiteral("'A*'"));
    EXPECT_EQ(canvas.outs[0].y, 0);
    EXPECT_EQ(canvas.outs[1].text, QStringLiteral(" "));
    EXPECT_EQ(canvas.outs[1].y, 20);

    // Column 1 is as wide as "ANTELOPE" (80), column 2 as "APE" (30); the closing
    // message (240) widens nothing.
    const int col2 = 80 + 40;
    // That gives 120 for the second column and 190 for the third.
    const int col3 = col2 + 30 + 40;
    struct Expect {
        const char* text;
        int x, y;
    };
    // The mask and the blank line take 0 to 40, so the words start at 40. AARDVARK stands at 190
    // although the column before it is empty, because the widths apply to each line alike. The
    // message follows ASP at 100, as the empty line between them is skipped.
    for (const Expect& e : {Expect{"ANT", 0, 40}, Expect{"APE", col2, 40}, Expect{"AUK", col3, 40},
                            Expect{"ANTELOPE", 0, 60}, Expect{"AARDVARK", col3, 60},
                            Expect{"ASP", 0, 80}, Expect{"More words were found...", 0, 100}}) {
        const RecordingCanvas::Out* o = canvas.Find(QString::fromLatin1(e.text));
        ASSERT_NE(o, nullptr) << e.text;
        EXPECT_EQ(o->x, e.x) << e.text;
        EXPECT_EQ(o->y, e.y) << e.text;
    }
    // Empty columns after the first are not drawn; the empty line takes no room.
    for (const auto& o : canvas.outs) EXPECT_FALSE(o.text.isEmpty() && o.x > 0);
    // No synonyms: no heading.
    EXPECT_EQ(canvas.Find(QStringLiteral("Synonyms")), nullptr);
    // Without synonyms the three blank lines at the end move y but draw nothing, so the message
    // stays the last output.
    EXPECT_EQ(canvas.outs.back().text, QStringLiteral("More words were found..."));
}

TEST(PrintLayout, TheSynonymsFollowThreeBlankLinesUnderTheirHeading) {
    app::PrintContent content;
    content.Mask = QStringLiteral("RAGE");
    content.ResultLines = {QStringLiteral("RAGE (s)")};
    content.SynonymsHeading = QStringLiteral("Synonyme");
    content.SynonymLines = {QStringLiteral("RAGE:"), QString(), QStringLiteral("ANGER"),
                            QStringLiteral("FURY")};
    RecordingCanvas canvas;
    app::PrintResults(canvas, content);
    // Mask 0, blank 20, the word 40; three blank lines to 120.
    const RecordingCanvas::Out* heading = canvas.Find(QStringLiteral("Synonyme"));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->y, 120);
    std::vector<std::pair<QString, int>> after;
    for (const auto& o : canvas.outs)
        if (o.y > heading->y) after.emplace_back(o.text, o.y);
    // The heading at 120 and the blank line below it take 40, which puts the first synonym line at
    // 160. The empty line is drawn as a single blank and, unlike one in the results, keeps its
    // height.
    const std::vector<std::pair<QString, int>> expected = {{QStringLiteral("RAGE:"), 160},
                                                           {QStringLiteral(" "), 180},
                                                           {QStringLiteral("ANGER"), 200},
                                                           {QStringLiteral("FURY"), 220}};
    EXPECT_EQ(after, expected);
}

// The words start at 40, so WORD0 to WORD2 fill the first page to exactly 100 and WORD3 opens the
// next. On the last page the heading is at 0, a blank line at 20, BAU: at 40, the empty line at 60
// and GEBAEUDE at 80, which just fits.
TEST(PrintLayout, ALongListGoesOnFromTheTopOfTheNextPage) {
    app::PrintContent content;
    content.Mask = QStringLiteral("B*");
    for (int i = 0; i < 6; ++i) content.ResultLines << QStringLiteral("WORD%1\tMORE%1").arg(i);
    content.SynonymsHeading = QStringLiteral("Synonyms");
    content.SynonymLines = {QStringLiteral("BAU:"), QString(), QStringLiteral("GEBAEUDE")};
    RecordingCanvas canvas;
    canvas.pageHeight = 100;  // five lines
    app::PrintResults(canvas, content);
    // Page and y of a text, or -1 for both when it was not drawn, so a missing text fails its
    // comparison instead of dereferencing null.
    auto at = [&canvas](const char* text) {
        const RecordingCanvas::Out* o = canvas.Find(QString::fromLatin1(text));
        return o ? std::pair{o->page, o->y} : std::pair{-1, -1};
    };
    EXPECT_EQ(at("'B*'"), std::pair(0, 0));
    EXPECT_EQ(at("WORD2"), std::pair(0, 80));
    EXPECT_EQ(at("WORD3"), std::pair(1, 0));
    EXPECT_EQ(at("MORE3"), std::pair(1, 0));  // a line stays together
    EXPECT_EQ(at("WORD5"), std::pair(1, 40));
    // Three blank lines fill page 2 to 120: the heading opens page 3.
    EXPECT_EQ(at("Synonyms"), std::pair(2, 0));
    EXPECT_EQ(at("GEBAEUDE"), std::pair(2, 80));
}

// Compiles a dictionary whose AN words are too many for one result list, with a single synonym
// group, and leaves opening the window to each test. A test that needs a certain language calls
// UseLanguage before Open.
class PrintFromWindow : public windowtest::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        const std::string dir = prefix.Scratch() + "/dicts";
        engine::Thesaurus thesaurus;
        thesaurus.groups.push_back({"ANGER", {"RAGE", "FURY"}});
        engine::WriterOptions options;
        std::vector<std::string> words = {"ANGEL", "ANGER", "RAGE", "FURY"};
        // Adds 36 words from ANAAZZ to ANFFZZ. With ANGEL and ANGER, 38 words match AN*, well
        // above the 20 that the first test expects to be listed, so the message about more words
        // has to appear.
        for (char a = 'A'; a <= 'F'; ++a)
            for (char b = 'A'; b <= 'F'; ++b) words.push_back(std::string("AN") + a + b + "ZZ");
        engine::CompileToDir(options, words, thesaurus, dir, {"us3", "uss3a", "uss3b"});
        UseDictionaries(dir);
    }
    void UseLanguage(int language) {
        windowtest::PutInteger("Language", "MainLanguage", language);
        // The codes are reset after the registry write, so that the new value is in place when
        // they are next needed.
        shared::ResetLanguageCodes();
    }
};

// Takes the print content from a real window and lays it out on a recording canvas, once in
// English and once in German. Each pass prints a long list with synonyms first, then a search that
// finds nothing.
TEST_F(PrintFromWindow, TheActiveTabsWordsAndTheSynonymsOnShowInTwoLanguages) {
    struct Case {
        int language;
        const char* heading;
        const char* noWords;
    };
    for (const Case& c : {Case{9, "Synonyms", "Sorry - No words were found..."},
                          Case{7, "Synonyme", "Bedaure - Keine Wörter wurden gefunden."}}) {
        UseLanguage(c.language);
        TfrmMain& w = Open();
        ResizeClient(1000, 600);  // room for several columns
        Search(QStringLiteral("AN*"));
        // This check also guards the next line, which uses the first link of the tab.
        ASSERT_EQ(w.TabWordLinks[0].Count(), 1) << "ANGER, the only word with synonyms";
        w.ShowSynonyms(w.TabWordLinks[0].Objects(0)->SynonymLink, true);
        std::optional<app::PrintContent> content = w.PrintContent();
        ASSERT_TRUE(content);
        RecordingCanvas canvas;
        app::PrintResults(canvas, *content);
        EXPECT_EQ(canvas.outs[0].text, QStringLiteral("'AN*'"));
        // The memo's columns: the words stand at a few common x positions, each
        // further column right of the widest entry of the one before.
        std::map<int, int> wordsAtX;
        // The message closes the word list, so its y serves below as the lower limit of the word
        // lines.
        const RecordingCanvas::Out* more = canvas.Find(w.TextMoreWords);
        ASSERT_NE(more, nullptr);
        EXPECT_EQ(more->x, 0);
        // Counts the entries per x position, from y 40, below the mask and the blank line, down to
        // the message. Empty later columns are not drawn, so each output counted is a word.
        for (const auto& o : canvas.outs)
            if (o.y >= 40 && o.y < more->y) ++wordsAtX[o.x];
        // Two positions or more show that the memo's columns survived into the printout; a single
        // one would mean a plain list.
        ASSERT_GE(wordsAtX.size(), 2u) << c.language;
        EXPECT_EQ(wordsAtX.begin()->first, 0);
        int listed = 0;
        for (const auto& [x, count] : wordsAtX) listed += count;
        // The sum over all columns is the number of words listed, however the window width spread
        // them.
        EXPECT_EQ(listed, 20);
        ASSERT_NE(canvas.Find(QStringLiteral("ANGER (s)")), nullptr);
        const RecordingCanvas::Out* heading = canvas.Find(QString::fromUtf8(c.heading));
        ASSERT_NE(heading, nullptr) << c.language;
        ASSERT_NE(canvas.Find(QStringLiteral("FURY")), nullptr);
        EXPECT_GT(canvas.Find(QStringLiteral("FURY"))->y, heading->y);

        // No words: the mask, a blank line and the message in column 1; the
        // synonyms panel was emptied by the new search's button.
        w.FindTabControls(w.ActiveSheet()).Edit->setText(QStringLiteral("ZZ*"));
        w.TopButtonClickFrom(w.FindTabControls(w.ActiveSheet()).Button);
        // Clearing the memo makes sure no synonyms are printed, which the count of three outputs
        // below depends on.
        w.Memo1->clear();
        // The earlier content holds the lines of the first search, so it has to be fetched again.
        content = w.PrintContent();
        RecordingCanvas empty;
        app::PrintResults(empty, *content);
        ASSERT_EQ(empty.outs.size(), 3u) << c.language;
        EXPECT_EQ(empty.outs[0].text, QStringLiteral("'ZZ*'"));
        EXPECT_EQ(empty.outs[2].text, QString::fromUtf8(c.noWords));
        EXPECT_EQ(empty.outs[2].x, 0);
        EXPECT_EQ(empty.outs[2].y, 40);
        // Closes this window before the next pass changes the language. Open alone would construct
        // the new window before destroying the old one. The reference w is dangling from here on.
        window.reset();
    }
}

TEST_F(PrintFromWindow, SynonymsSwitchedOffAreNotPrinted) {
    TfrmMain& w = Open();
    Search(QStringLiteral("AN*"));
    w.ShowSynonyms(w.TabWordLinks[0].Objects(0)->SynonymLink, true);
    // Shows that there is text to print, so that its absence below comes from the switch and not
    // from an empty panel.
    ASSERT_FALSE(w.Memo1->toPlainText().isEmpty());
    w.sbSynonymsClick();  // off: the panel and its page are out of sight
    RecordingCanvas canvas;
    app::PrintResults(canvas, *w.PrintContent());
    EXPECT_EQ(canvas.Find(QStringLiteral("Synonyms")), nullptr);
    EXPECT_EQ(canvas.Find(QStringLiteral("FURY")), nullptr);
    w.sbSynonymsClick();  // on again: the same page prints under its heading
    // A second canvas is needed because the first keeps its outputs, and Find would search those
    // too.
    RecordingCanvas shown;
    app::PrintResults(shown, *w.PrintContent());
    EXPECT_NE(shown.Find(QStringLiteral("Synonyms")), nullptr);
    EXPECT_NE(shown.Find(QStringLiteral("FURY")), nullptr);
}

// The edit gets a text of its own after the row is set, so the test fails if the mask is taken
// from the wrong control.
TEST_F(PrintFromWindow, InAdvancedModeTheMaskComesFromTheLetterRow) {
    TfrmMain& w = Open();
    w.AdvancedSearch1Click();
    TLetInputScrollBox* row = w.FindTabControls(w.ActiveSheet()).Row;
    row->SetMask("A?G", {});
    w.FindTabControls(w.ActiveSheet()).Edit->setText(QStringLiteral("IGNORED"));
    EXPECT_EQ(w.PrintContent()->Mask, QStringLiteral("A?G"));
}

// Prints through the click handler, the button and the menu action in turn. The scripted dialog
// counts as cancelled until printToPdf is set, and from then on directs the printer to that file.
TEST_F(PrintFromWindow, TheDialogChoosesAPdfFileAndCancellingPrintsNothing) {
    TfrmMain& w = Open();
    Search(QStringLiteral("A*"));
    const QString pdf = QString::fromStdString(prefix.Scratch() + "/printout.pdf");
    w.sbPrintClick();  // cancelled
    EXPECT_FALSE(QFile::exists(pdf));

    appDialogs.printToPdf = pdf;
    w.sbPrint->click();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("/Count 1")) << "one page";
    // Removes the first printout, so that the file found after Print2 must come from the menu
    // action.
    file.remove();
    w.Print2->trigger();
    EXPECT_TRUE(QFile::exists(pdf));

    // A file that cannot be written: the run ends with a message.
    appDialogs.printToPdf = QString::fromStdString(prefix.Scratch() + "/no/such/folder/out.pdf");
    // Drops earlier messages, so that the count of one below belongs to this print run alone.
    dialogs.texts.clear();
    w.sbPrintClick();
    ASSERT_EQ(dialogs.texts.size(), 1u);
    EXPECT_NE(dialogs.texts[0].find("could not be made"), std::string::npos);
}

}  // namespace
