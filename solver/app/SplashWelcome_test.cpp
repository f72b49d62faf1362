// The splash and about window, and the quick-start window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <cmath>

#include "platform/Process.h"
#include "platform/Registry.h"
#include "solver/app/MainWindowTestSupport.h"
#include "solver/app/SplashUnit.h"
#include "solver/app/WelcomeUnit.h"
#include "solver/engine/DictionaryWriter.h"

namespace {

using windowtest::GetString;
using windowtest::PutInteger;

// Fixture for the splash, about and quick-start windows. Any process the program asks to start is
// recorded in starts instead of being run, so help can be "opened" without a viewer. The helpers
// prepare language, dictionary and viewer; they have to run before the window that depends on them
// is built.
class SplashAndWelcome : public windowtest::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The lambda captures this, so it may not outlive the fixture; TearDown replaces it first
        // of all. It answers kWinExecOk so that the caller sees a successful start.
        platform::SetProcessStarter(
            [this](const std::vector<std::string>& argv, platform::ShowWindow) {
                starts.push_back(argv);
                return platform::kWinExecOk;
            });
    }
    void TearDown() override {
        platform::SetProcessStarter({});
        // The help file is set for the whole application, so it is reset here and a path set by
        // one case does not reach the next.
        shared::SetApplicationHelpFile("");
        WindowTest::TearDown();
    }

    // The setting is written first, then the language codes are reset. Call it before constructing
    // a window: the texts are expected to be right as soon as the window exists.
    void UseLanguage(int language) {
        PutInteger("Language", "MainLanguage", language);
        shared::ResetLanguageCodes();
    }

    // Compiles three words without synonyms into the scratch directory and opens the main window
    // on them. The reference is to the window the fixture owns and dangles after window.reset().
    TfrmMain& OpenWithDictionary() {
        const std::string dir = prefix.Scratch() + "/dicts";
        engine::WriterOptions options;
        engine::CompileToDir(options, {"ANGEL", "ANGER", "BAG"}, {}, dir,
                             {"us3", "uss3a", "uss3b"});
        UseDictionaries(dir);
        return Open();
    }

    static void RegisterViewer() {
        // Two steps lead from a help file to its program: the extension names a file class, and
        // the class holds the command, where %1 stands for the document's path.
        for (auto [key, value] : {std::pair{".chm", "chm.file"},
                                  std::pair{"chm.file\\shell\\open\\command", "viewer \"%1\""}}) {
            platform::TRegistry reg(platform::RootKey::ClassesRoot);
            ASSERT_TRUE(reg.OpenKey(key, true));
            reg.WriteString("", value);
        }
    }

    // One entry per started process, the program first and its arguments after it.
    std::vector<std::vector<std::string>> starts;
};

// Runs check on the modal window that opens next, once it is on show.
void WhenModalOpens(std::function<void(QWidget*)> check) {
    // A zero timer fires only when an event loop runs, here the one of the modal window. So
    // WhenModalOpens has to be called before exec() or the click that opens the window, and check
    // has to close the window, or that call never returns. What check captures by reference must
    // live until then.
    QTimer::singleShot(0, [check] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        check(modal);
    });
}

// --- Splash and about -------------------------------------------------------------------

TEST_F(SplashAndWelcome, TheSplashTextsFollowTheMainLanguage) {
    struct Case {
        int language;
        const char* title;
        const char* version;
        const char* notice2;
        const char* ok;
    };
    // 9 and 29 share all their texts, 6 and 7 differ from them only in the title, and 10 has its
    // own version line, notice and button caption.
    const Case cases[] = {
        {9, "Tarvix Crossword Help", "Version 3.0", "All rights reserved.", "&OK"},
        {29, "Tarvix Crossword Help", "Version 3.0", "All rights reserved.", "&OK"},
        {6, "Tarvix Krydsordshjælp", "Version 3.0", "All rights reserved.", "&OK"},
        {7, "Tarvix Kreuzworthilfe", "Version 3.0", "All rights reserved.", "&OK"},
        {10, "Tarvix Ayuda para crucigramas", "Versión 20c", "Todos los derechos reservados.",
         "&Aceptar"},
    };
    for (const Case& c : cases) {
        // A new window for each language, so a text that SetTexts failed to set cannot pass as a
        // leftover of the previous row.
        TfrmSplash splash;
        splash.SetTexts(c.language);
        EXPECT_EQ(splash.windowTitle(), QString::fromUtf8(c.title)) << c.language;
        EXPECT_EQ(splash.Label1->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(splash.Label2->text(), QString::fromUtf8(c.version));
        EXPECT_TRUE(splash.Label3->text().contains(QStringLiteral("CrossWord Zemble")));
        EXPECT_EQ(splash.Label4->text(), QString::fromUtf8(c.notice2));
        EXPECT_EQ(splash.Button1->text(), QString::fromUtf8(c.ok));
    }
    // The title is a plain black 11-pixel label, and its width counts as such.
    TfrmSplash splash;
    // SetTexts is not called on this window, so the font comes from construction. pixelSize() is
    // -1 for a font sized in points; 11 therefore also shows that the size was given in pixels.
    EXPECT_EQ(splash.Label1->font().pixelSize(), 11);
    EXPECT_FALSE(splash.Label1->font().bold());
    EXPECT_EQ(splash.Label1->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(SplashAndWelcome, TheWidestLabelSetsTheWidthAndTheButtonTheHeight) {
    TfrmSplash splash;
    splash.SetTexts(9);
    // Measures the labels as they are at the time of the call, each in its own font, so the
    // expected width holds whatever fonts the machine has and can be taken again after a text
    // changes.
    auto widest = [&splash] {
        int w = 0;
        for (QLabel* l : {splash.Label1, splash.Label2, splash.Label3, splash.Label4})
            w = std::max(w, l->fontMetrics().horizontalAdvance(l->text()));
        return w;
    };
    splash.FitToTexts(true);
    // 1.6 times the widest label, rounded, plus the picture's 168. A widest label of 201 gives
    // 321.6, rounded to 322, and a width of 490; cutting off the fraction would give 489.
    const int width = static_cast<int>(std::nearbyint(widest() * 1.6)) + 168;
    EXPECT_EQ(splash.size(), QSize(width, 135 + 20 + 6));
    // The 73-pixel button is centred with integer division: at a width of 490 its x is 417 / 2 =
    // 208. It starts 5 pixels below the 135-pixel picture.
    EXPECT_EQ(splash.Button1->pos(), QPoint((width - 73) / 2, 140));
    // isHidden() and not isVisible(): the window itself is not shown, so isVisible() would be
    // false for the button either way.
    EXPECT_FALSE(splash.Button1->isHidden());
    for (QLabel* l : {splash.Label1, splash.Label2, splash.Label3, splash.Label4})
        EXPECT_EQ(l->x(), 178);

    // Without the button the window ends under the picture.
    splash.FitToTexts(false);
    EXPECT_EQ(splash.size(), QSize(width, 135));
    EXPECT_TRUE(splash.Button1->isHidden());

    // A longer title widens the window.
    splash.Label1->setText(QStringLiteral("A much longer product title than any of the others"));
    // The new text alone does not change the expected size; FitToTexts has to run again, and
    // widest() then measures the longer title.
    splash.FitToTexts(true);
    EXPECT_EQ(splash.width(), static_cast<int>(std::nearbyint(widest() * 1.6)) + 168);
    EXPECT_GT(splash.width(), width);
}

TEST_F(SplashAndWelcome, TheProductPictureIsCompiledIn) {
    const QImage picture =
        ProductPicture(QSize(TfrmSplash::kImageWidth, TfrmSplash::kImageHeight)).toImage();
    ASSERT_FALSE(picture.isNull());
    QSet<QRgb> colours;
    // Every third pixel both ways is enough: 56 columns by 45 rows, 2520 samples of the 168 by 135
    // picture.
    for (int y = 0; y < picture.height(); y += 3)
        for (int x = 0; x < picture.width(); x += 3) colours.insert(picture.pixel(x, y));
    // A blank or missing image has one colour; the grid, letters and glass many.
    EXPECT_GT(colours.size(), 20);
}

TEST_F(SplashAndWelcome, TheStartUpSplashHasNoButtonAndCloseSplashFreesIt) {
    ShowSplash(false, false);
    // A second pointer that follows the window itself. CloseSplash clears frmSplash at once while
    // the window lives on until its deferred deletion, and only this copy can tell the two moments
    // apart.
    QPointer<TfrmSplash> shown = frmSplash;
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(shown->Button1->isHidden());
    EXPECT_EQ(shown->height(), 135);
    CloseSplash();
    EXPECT_FALSE(frmSplash);
    // No event loop is running here, so the deferred deletion is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shown);

    // Closed by the user first: it freed itself and CloseSplash has nothing to do.
    ShowSplash(false, false);
    shown = frmSplash;
    shown->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(frmSplash);
    CloseSplash();
}

TEST_F(SplashAndWelcome, AboutShowsTheSplashModallyWithOk) {
    UseLanguage(10);
    TfrmMain& w = OpenWithDictionary();
    bool seen = false;
    WhenModalOpens([&seen](QWidget* modal) {
        auto* splash = qobject_cast<TfrmSplash*>(modal);
        ASSERT_NE(splash, nullptr);
        seen = true;
        EXPECT_FALSE(splash->Button1->isHidden());
        EXPECT_EQ(splash->Button1->text(), QStringLiteral("&Aceptar"));
        EXPECT_EQ(splash->Label2->text(), QStringLiteral("Versión 20c"));
        QTest::mouseClick(splash->Button1, Qt::LeftButton);
    });
    // Returns only after the about box has closed. seen then tells that the check really ran and
    // found a TfrmSplash; without it a box that never opened would go unnoticed.
    w.About1->trigger();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(frmSplash);  // freed when it closed
}

// --- Quick start ------------------------------------------------------------------------

TEST_F(SplashAndWelcome, TheLessonInEachLanguageWithItsExampleInBold) {
    struct Case {
        int language;
        int lines;
        const char* help;
        const char* cancel;
        bool scrolls;
    };
    const Case cases[] = {{9, 7, "More help", "OK", false},
                          {6, 7, "Mere hjælp", "&OK", false},
                          {7, 6, "Mehr Hilfe", "OK", false},
                          {10, 12, "&Mas ayuda", "&Aceptar", true}};
    for (const Case& c : cases) {
        UseLanguage(c.language);
        TfrmWelcome welcome(nullptr);
        EXPECT_EQ(welcome.btnHelp->text(), QString::fromUtf8(c.help)) << c.language;
        EXPECT_EQ(welcome.btnCancel->text(), QString::fromUtf8(c.cancel));
        EXPECT_TRUE(welcome.windowTitle().contains(QStringLiteral("Tarvix")));
        QTextDocument* doc = welcome.RichEdit1->document();
        ASSERT_EQ(doc->blockCount(), c.lines) << c.language;
        int boldLines = 0;
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            // An empty line has no fragment, so begin() equals end() and there is no format to
            // read; such a line counts as not bold. Only a line's first fragment is looked at.
            const bool bold = b.begin() != b.end() &&
                              b.begin().fragment().charFormat().fontWeight() == QFont::Bold;
            if (bold) {
                ++boldLines;
                EXPECT_TRUE(b.text().startsWith(QStringLiteral("    A"))) << b.text().toStdString();
            }
        }
        EXPECT_EQ(boldLines, c.language == 10 ? 2 : 1);
        // The window is not on show here, so the scroll bar's policy is compared rather than its
        // visibility.
        EXPECT_EQ(welcome.RichEdit1->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.scrolls);
        EXPECT_EQ(welcome.size(), QSize(534, 194));
    }
    UseLanguage(9);
    TfrmWelcome english(nullptr);
    EXPECT_EQ(english.CheckBox1->text(), QStringLiteral("Do not show this window again."));
    EXPECT_EQ(
        english.RichEdit1->document()->firstBlock().text(),
        QStringLiteral("In the box above, write the letters of the word you are looking for."));
}

TEST_F(SplashAndWelcome, OnlyTheSpanishLessonScrollsAndEveryButtonHoldsItsCaption) {
    for (int language : {9, 6, 7, 10}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        TfrmWelcome welcome(nullptr);
        welcome.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(welcome.RichEdit1->verticalScrollBar()->isVisible(), language == 10);
        // A caption with room on both sides, the right edge where it was designed.
        const std::pair<QPushButton*, int> rightEdges[] = {{welcome.btnHelp, 376 + 75},
                                                           {welcome.btnCancel, 456 + 75}};
        for (auto [button, right] : rightEdges) {
            QString caption = button->text();
            // The ampersand marks the shortcut letter and is not drawn, so it must not count in
            // the caption's width.
            caption.remove(QLatin1Char('&'));
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(caption) + 12)
                << caption.toStdString();
            EXPECT_EQ(button->x() + button->width(), right);
        }
        // With the edges fixed, widening btnCancel eats into the gap: its x must stay above 451,
        // which leaves it at most 79 pixels.
        EXPECT_LT(welcome.btnHelp->x() + welcome.btnHelp->width(), welcome.btnCancel->x());
    }
}

TEST_F(SplashAndWelcome, TheKeyboardScrollsTheSpanishLesson) {
    UseLanguage(10);
    TfrmWelcome welcome(nullptr);
    welcome.show();
    QApplication::setActiveWindow(&welcome);
    ASSERT_EQ(welcome.focusWidget(), welcome.btnCancel);
    QScrollBar* bar = welcome.RichEdit1->verticalScrollBar();
    // Without a scroll range the later comparison of value and maximum would hold at 0 without any
    // key having worked.
    ASSERT_GT(bar->maximum(), 0);
    // Tab from OK comes round to the lesson; the keys move through it there.
    for (int i = 0; i < 4 && welcome.focusWidget() != welcome.RichEdit1; ++i)
        QTest::keyClick(welcome.focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(welcome.focusWidget(), welcome.RichEdit1);
    QTest::keyClick(welcome.RichEdit1, Qt::Key_PageDown);
    QTest::keyClick(welcome.RichEdit1, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(bar->value(), bar->maximum());
    // Escape still closes the window from the lesson.
    QTest::keyClick(welcome.RichEdit1, Qt::Key_Escape);
    EXPECT_FALSE(welcome.isVisible());
}

TEST_F(SplashAndWelcome, TheQuickStartWindowOpensInTheMiddleOfTheScreen) {
    TfrmMain& w = OpenWithDictionary();
    w.setGeometry(0, 0, 300, 200);  // a main window off the screen's middle
    TfrmWelcome welcome(&w, &w);
    WhenModalOpens([&welcome](QWidget*) { welcome.btnCancel->click(); });
    QPoint shownAt;
    // The position is read inside exec's event loop, when the window has already been placed.
    QTimer::singleShot(0, [&] { shownAt = welcome.pos(); });
    welcome.exec();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // On a 1920 by 1080 area at the origin, center() is (959, 539) and the window belongs at (692,
    // 442). Centred on the small main window it would be near (-118, 2), so the two cannot be
    // confused.
    EXPECT_EQ(shownAt, area.center() - QPoint(534 / 2, 194 / 2));
}

TEST_F(SplashAndWelcome, TheSmallWindowsAreDialogsOfTheirWindowAndNeverStayMinimized) {
    TfrmMain& w = OpenWithDictionary();
    w.show();
    // A dialog without minimize or maximize button, transient for the main window;
    // minimized anyway (as openbox minimizes a dialog with its owner), it comes
    // back at once, and the main window with it.
    auto check = [&w](QWidget* dialog, QWidget* owner) {
        EXPECT_EQ(dialog->windowType(), Qt::Dialog);
        EXPECT_FALSE(dialog->windowFlags() &
                     (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        if (owner) {
            // The native window, and with it the transient parent, exists only once the dialog has
            // been shown; that is why check runs while the dialog is open.
            ASSERT_TRUE(dialog->windowHandle());
            EXPECT_EQ(dialog->windowHandle()->transientParent(), owner->windowHandle());
            w.setWindowState(Qt::WindowMinimized);
        }
        dialog->setWindowState(Qt::WindowMinimized);
        // The state changes are answered through events, so these have to be handled before the
        // outcome is read.
        QCoreApplication::processEvents();
        EXPECT_FALSE(dialog->isMinimized());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(w.isMinimized());
    };
    {
        SCOPED_TRACE("about box");
        WhenModalOpens([&](QWidget* modal) {
            check(modal, &w);
            modal->close();
        });
        w.About1Click();
    }
    {
        SCOPED_TRACE("quick start");
        TfrmWelcome welcome(&w, &w);
        WhenModalOpens([&](QWidget* modal) {
            check(modal, &w);
            welcome.btnCancel->click();
        });
        welcome.exec();
    }
    {
        SCOPED_TRACE("start-up splash");
        ShowSplash(false, false);
        ASSERT_TRUE(frmSplash);
        check(frmSplash, nullptr);
        CloseSplash();
    }
}

TEST_F(SplashAndWelcome, EveryWayOutHonoursTheCheckBox) {
    TfrmMain& w = OpenWithDictionary();
    enum Way { Ok, MoreHelp, Escape, CloseBox };
    for (const bool ticked : {false, true}) {
        for (const Way way : {Ok, MoreHelp, Escape, CloseBox}) {
            // Set again for each of the eight runs, since a ticked run leaves it false and the
            // next one would start from that.
            w.QuickStartEnabled = true;
            TfrmWelcome welcome(&w, &w);
            WhenModalOpens([&](QWidget* modal) {
                ASSERT_EQ(modal, &welcome);
                EXPECT_EQ(welcome.focusWidget(), welcome.btnCancel);
                welcome.CheckBox1->setChecked(ticked);
                switch (way) {
                    case Ok:
                        welcome.btnCancel->click();
                        break;
                    case MoreHelp:
                        welcome.btnHelp->click();
                        break;
                    case Escape:
                        QTest::keyClick(&welcome, Qt::Key_Escape);
                        break;
                    case CloseBox:
                        welcome.close();
                        break;
                }
            });
            welcome.exec();
            EXPECT_FALSE(welcome.isVisible());
            EXPECT_EQ(w.QuickStartEnabled, !ticked) << ticked << " way " << way;
        }
    }
}

TEST_F(SplashAndWelcome, MoreHelpOpensTheHelpFileOfTheLanguage) {
    RegisterViewer();
    UseLanguage(7);
    TfrmMain& w = OpenWithDictionary();
    TfrmWelcome welcome(&w, &w);
    WhenModalOpens([&welcome](QWidget*) { welcome.btnHelp->click(); });
    welcome.exec();
    ASSERT_EQ(starts.size(), 1u);
    // The quotes around %1 keep the path together as a single argument and are not part of it.
    ASSERT_EQ(starts[0].size(), 2u);
    EXPECT_EQ(starts[0][0], "viewer");
    EXPECT_TRUE(starts[0][1].ends_with("/Riredez.chm")) << starts[0][1];

    // No viewer registered: the window closes and nothing opens.
    platform::TRegistry reg(platform::RootKey::ClassesRoot);
    // Opened without creating: the key must be there already, from RegisterViewer.
    ASSERT_TRUE(reg.OpenKey("chm.file\\shell\\open\\command", false));
    reg.WriteString("", "");
    starts.clear();
    WhenModalOpens([&welcome](QWidget*) { welcome.btnHelp->click(); });
    welcome.exec();
    EXPECT_TRUE(starts.empty());
    EXPECT_FALSE(welcome.isVisible());
}

TEST_F(SplashAndWelcome, TheSwitchTurnedOffIsSavedAtACleanExit) {
    TfrmMain& w = OpenWithDictionary();
    // On the heap because the main window, as its parent, deletes it in window.reset(); a local
    // variable would be destroyed twice.
    auto* welcome = new TfrmWelcome(&w, &w);  // goes with the window
    WhenModalOpens([welcome](QWidget*) {
        welcome->CheckBox1->setChecked(true);
        welcome->btnCancel->click();
    });
    welcome->exec();
    // Destroying the main window is the exit that writes the setting, so the registry is read only
    // afterwards, and w may no longer be used.
    window.reset();
    EXPECT_EQ(GetString("Quickstart", "ShowQuickStart"), "No");
}

TEST_F(SplashAndWelcome, F1AndTheHelpButtonOpenTheHelp) {
    RegisterViewer();
    UseLanguage(6);
    TfrmMain& w = OpenWithDictionary();
    w.show();
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    // The key goes to the search field, not to the window, so F1 has to work from where the user
    // types.
    QTest::keyClick(w.FindTabControls(w.ActiveSheet()).Edit, Qt::Key_F1);
    w.sbHelp->click();
    ASSERT_EQ(starts.size(), 2u);
    for (const auto& argv : starts) EXPECT_TRUE(argv.back().ends_with("/Rizov.chm")) << argv.back();
}

}  // namespace
