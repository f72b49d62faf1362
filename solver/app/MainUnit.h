// The solver's main window frmMain: up to seven result tabs, each with an input
// line, a row of letter cells and a Search button over a memo of the words found;
// the synonyms panel right of a draggable splitter; the toolbar, the status strip
// and the main menu.
//
// The window's parts that are concerns of their own are classes of their own,
// each owning its state; the window creates them, hands them the controls they
// work on and calls them, and they call nothing of the window:
//   AnagramPanel.h  the anagram search mode (its controls, the tabs' questions,
//                   the anagram index, its texts)
//   SynonymPanel.h  the synonyms panel (the pager and its rendering)
//   TabSearch.h     a search run into a tab (running, stopping, the event filter,
//                   the progress bar and the status strip while it runs)
//   Preferences.h   the preferences that outlive a session (words listed, the
//                   dictionary and its language tag, the quick start)
//   DemoMode.h      the demonstration, which sees the window only as a DemoTarget
//   ResultPage.h    the controls of one result tab, found on its sheet
// Where a part must reach back (a cursor to restore, a failure to show) it is
// handed callables, as DemoTarget is.
//
// The window itself is spread over files that call one way, down to MainUnit.cpp:
// MainWindowBuild.cpp (creation: the constructor, FormCreate, the controls),
// MainMenus.cpp (the main menu as a table: add a menu item there), MainTexts.cpp
// (texts by language), MainKeys.cpp (keyboard routing), MainSearch.cpp (what is
// searched and into which tab), MainSettings.cpp (preferences, the dictionary
// menu and dictionary loading), MainPrinting.cpp (the printer button) call into
// MainUnit.cpp (the geometry, the tabs, the search modes, the synonyms handlers
// and the demonstration's view), which calls only the parts above and never back
// into them. A handler that needs one of those files goes into that file.
// MainGlyphs.cpp draws the glyphs.
//
// Search modes: simple (the input line), advanced (the letter row) and anagram
// search, in which each tab's top panel holds the letters in the input line, the
// known letters, the word lengths and "use some letters" beside the Search button.
//
// Geometry follows fixed rules rather than Qt layouts (FormResize, TopPanelResize,
// the splitter drag), so the window behaves the same whatever the style.
//
// Keys: the window filters every key event addressed to itself or one of its
// controls before the control sees it (FormKeyDown, FormKeyPress), and then the
// input lines' own filter (EditKeyPress) upper-cases and checks typed characters
// against the open dictionary's alphabet.
//
// A search runs synchronously on the GUI thread (RunSearch, through TabSearch):
// the event queue keeps moving, keys are swallowed (Escape asks the scan to
// stop), mouse input is held back and delivered after the run.
//
// Synonyms: SynonymGroupOffset, SynonymNextOffset, SynonymWordLinks and
// UseSynonymFile1 are the fields of the synonyms panel's pager under the window's
// names, so there is one state. A double click on a result memo or on Memo1 runs
// MemoDblClick or Memo1DblClick on the word under the mouse.
#pragma once

#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "solver/app/AnagramPanel.h"
#include "solver/app/DemoMode.h"
#include "solver/app/Preferences.h"
#include "solver/app/Printing.h"
#include "solver/app/ResultPage.h"
#include "solver/app/Settings.h"
#include "solver/app/SynonymPanel.h"
#include "solver/app/TabSearch.h"
#include "solver/engine/AnagramIndex.h"
#include "solver/engine/Dictionary.h"
#include "solver/engine/Mask.h"
#include "solver/engine/SearchRun.h"
#include "solver/engine/SynonymPages.h"
#include "solver/engine/WordLinks.h"

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPrinter;
class QPoint;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;
class TLetInputScrollBox;

// The virtual key code of the last key-down event the main window saw.
extern int LastKeyDown;

// FontDialog1: the font dialog with the font it starts from and hands back.
class TFontDialog : public QObject {
    Q_OBJECT

  public:
    explicit TFontDialog(QObject* parent) : QObject(parent) {}
    app::FontSpec Font;
    // Runs the dialog (through app::CurrentAppDialogs); true when confirmed.
    bool Execute(QWidget* parent);
};

// PrintDialog1: the printer choice before printing the results.
class TPrintDialog : public QObject {
    Q_OBJECT

  public:
    explicit TPrintDialog(QObject* parent) : QObject(parent) {}
    // Runs the dialog (through app::CurrentAppDialogs) on printer; true when confirmed.
    bool Execute(QWidget* parent, QPrinter& printer);
};

class TfrmMain : public QMainWindow {
    Q_OBJECT

    // The engine state and the parts that own state the window names as its own
    // fields live as long as the window. Declared first: the synonym and preference
    // fields below refer into the pager and the preferences.
    std::unique_ptr<engine::Dictionary> FDictionary;
    SynonymPanel FSynonyms;
    Preferences FPreferences;

  public:
    static constexpr int kPageCount = 7;

    // The client size the window is built at before it is maximised.
    static constexpr int kDesignedClientWidth = 613;
    static constexpr int kDesignedClientHeight = 418;
    // The designed width of sbSort; a longer caption widens it.
    static constexpr int kSortButtonWidth = 35;

    // Builds the window at a client width (the designed one, or the screen's when
    // the program starts maximised) and the designed height, and runs FormCreate
    // (which loads the settings and opens the dictionary). The window is not shown.
    explicit TfrmMain(QWidget* parent = nullptr, int initialClientWidth = kDesignedClientWidth);
    // Runs FormDestroy unless it ran already.
    ~TfrmMain() override;

    // --- Controls ---------------------------------------------------------------
    QWidget* Panel5 = nullptr;
    QToolButton* spdbtnFont = nullptr;
    QToolButton* sbPrint = nullptr;
    QToolButton* sbSynonyms = nullptr;
    QToolButton* spbtnSearch = nullptr;
    QToolButton* sbHelp = nullptr;
    QToolButton* sbFirst = nullptr;
    QToolButton* sbPrev = nullptr;
    QToolButton* sbSort = nullptr;
    QToolButton* sbNext = nullptr;
    QToolButton* sbLast = nullptr;
    QWidget* panBig = nullptr;
    QWidget* panLeft = nullptr;
    QFrame* panSplitter = nullptr;
    QWidget* panRight = nullptr;
    QWidget* panSynonyms = nullptr;
    QLabel* lblSynonyms = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QFrame* pButtonPanel = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPlainTextEdit* mmo2EscText = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QWidget* TabSheet4 = nullptr;
    QWidget* TabSheet6 = nullptr;
    QWidget* TabSheet7 = nullptr;
    QWidget* TabSheet8 = nullptr;
    std::array<QWidget*, kPageCount> TabSheets{};  // in page order
    QPushButton* bitbtnSeachImage = nullptr;
    TFontDialog* FontDialog1 = nullptr;
    TPrintDialog* PrintDialog1 = nullptr;
    QTimer* Timer1 = nullptr;

    // MainMenu1: submenus as QMenu (their menu actions carry the same name), the
    // other items as QAction. Each item's Tag is its "tag" property.
    QMenu* File1 = nullptr;
    QAction* Print2 = nullptr;
    QAction* Exit1 = nullptr;
    QMenu* Language1 = nullptr;
    QAction* Dansk1 = nullptr;
    QAction* Engelsk1 = nullptr;
    QMenu* Tysk1 = nullptr;
    QAction* Crossworddictionary1 = nullptr;
    QAction* Normal1 = nullptr;
    QAction* Fransk1 = nullptr;
    QAction* Spansk1 = nullptr;
    QAction* Hollandsk1 = nullptr;
    QAction* Norsk1 = nullptr;
    QAction* Svensk1 = nullptr;
    QAction* GermanCrossWord1 = nullptr;
    QAction* Italiensk1 = nullptr;
    QAction* GermanNormal1 = nullptr;
    QAction* Svensk2 = nullptr;
    QMenu* Instilling1 = nullptr;
    QAction* Font1 = nullptr;
    QMenu* ChooseNumOfWords = nullptr;
    QAction* TenWords = nullptr;
    QAction* TwentyWords = nullptr;
    QAction* FiftyWords = nullptr;
    QAction* N100Words1 = nullptr;
    QAction* N200Words1 = nullptr;
    QAction* N400Words1 = nullptr;
    QMenu* Search1 = nullptr;
    QAction* SimpleSearch1 = nullptr;
    QAction* AdvancedSearch1 = nullptr;
    QAction* AnagramSearch1 = nullptr;
    QMenu* Synonyms1 = nullptr;
    QAction* On1 = nullptr;
    QAction* Off1 = nullptr;
    QAction* Print1 = nullptr;
    QMenu* Help1 = nullptr;
    QAction* HelpTopics1 = nullptr;
    QAction* N1 = nullptr;
    QAction* About1 = nullptr;

    // The controls BuildResultPages puts on a tab sheet (ResultPage.h).
    using TabControls = mainunit::TabControls;
    TabControls FindTabControls(QWidget* sheet) const { return mainunit::FindTabControls(sheet); }
    // The anagram controls on a sheet's top panel (built for every tab, shown in
    // anagram search); any may be absent.
    using AnagramControls = AnagramPanel::Controls;
    AnagramControls FindAnagramControls(QWidget* sheet) const;
    // The results memo of a sheet, or null.
    QPlainTextEdit* FindTabMemo(QWidget* sheet) const { return mainunit::FindTabMemo(sheet); }
    // The sheet of the active page.
    QWidget* ActiveSheet() const;

    // --- State ------------------------------------------------------------------
    bool AdvancedMode = false;
    bool AnagramMode = false;
    int TabsInUse = 1;
    int CurrentTab = 0;
    // The preferences (Preferences.h): its own fields, so there is one state.
    int& WordLimit;
    bool& QuickStartEnabled;
    int& DictionaryNumber;
    int& DictLanguageTag;
    bool FirstActivation = true;
    QString TextSearch, TextSynonyms, TextMoreWords, TextNoWords, TextAborted;
    std::string SearchMask, CellMask;  // Windows-1252
    engine::LetterSets SearchSets{}, CellSets{};
    std::array<engine::WordLinkList, kPageCount> TabWordLinks;
    // The synonym panel's state: the pager's own fields, so there is one state.
    engine::WordLinkList& SynonymWordLinks;
    int32_t& SynonymNextOffset;
    int32_t& SynonymGroupOffset;
    bool& UseSynonymFile1;

    engine::Dictionary& Dictionary() { return *FDictionary; }
    engine::SynonymPager& SynonymPages() { return FSynonyms.Pager(); }
    // The product title in the user-interface language (caption of the window and
    // of its message boxes) and the application title.
    const QString& ProductTitle() const { return FProductTitle; }
    const QString& ApplicationTitle() const { return FApplicationTitle; }
    // The result font as the search measures it (the window canvas's font).
    const QFont& ResultFont() const { return FResultFont; }
    const QColor& ResultColor() const { return FResultColor; }

    // Set when the not-found box was cancelled: the program ends (the message loop
    // stops as soon as it runs; main() does not start it).
    bool TerminateRequested() const { return FTerminateRequested; }
    // What ending the application does; main() and tests may replace it. The
    // default stops the running event loop (or the next one to start).
    static void SetTerminateHandler(std::function<void()> handler);
    // Called where the quick-start window opens at the first activation.
    std::function<void()> ShowQuickStart;

    bool SearchRunning() const { return FSearch.Running(); }

    // What sbPrintClick prints from the active tab and Memo1; none when the tab
    // has no results memo.
    std::optional<app::PrintContent> PrintContent() const;

    // --- Operations -------------------------------------------------------------
    void FormCreate();
    void FormActivate();
    void FormDestroy();
    void FormResize();
    void TopPanelResize();
    void BuildResultPages();

    // Keyboard routing; key is a Windows virtual key code, character Windows-1252.
    // FormKeyDown returns true when the key was consumed.
    bool FormKeyDown(int key);
    void FormKeyPress(unsigned char character);
    // The input lines' filter: the character to insert (upper-cased), or 0 to drop it.
    unsigned char EditKeyPress(unsigned char character) const;
    // The same for the anagram controls: the letters (letters, '?', blank and hyphen,
    // at most 30 letters), the known letters (letters, '?', blank) and the word
    // lengths (digits and separators).
    unsigned char AnagramKeyPress(const QLineEdit* edit, unsigned char character) const;

    void panSplitterMouseDown(Qt::MouseButton button);
    void panSplitterMouseMove(int x);
    void panSplitterMouseUp(Qt::MouseButton button);

    void RunSearch(bool beep, const std::string& mask, const engine::LetterSets& sets);
    // An anagram search from the active tab's anagram controls, into the next tab.
    void RunAnagramSearch(bool beep);
    // The anagram index of the open dictionary, built at the first need.
    const engine::AnagramIndex& AnagramIndex();
    void OpenDictionary(const std::string& wordBase, const std::string& synonymBase1,
                        const std::string& synonymBase2);
    void SelectDictionary(int number);

    void LoadSettings();
    void SaveSettings();
    void ApplyFont(const app::FontSpec& font);

    // The synonym panel. ShowSynonyms reads the page at offset (fresh: a group's
    // head entry, the page starts with its heading) and renders it.
    void ShowSynonyms(int32_t offset, bool fresh);
    // The double clicks, on the selection the sender (a memo) holds: a result memo
    // looks the word up in the TabWordLinks of the tab on show, Memo1 in
    // SynonymWordLinks. Anything but a memo is ignored.
    void MemoDblClick(QObject* sender);
    void Memo1DblClick(QObject* sender);
    // What a double click at pos (viewport coordinates) on a memo does: selects the
    // blank-delimited word under the mouse and runs the memo's handler.
    void MemoDoubleClickAt(QPlainTextEdit* memo, const QPoint& pos);

  public slots:
    void TopButtonClick();
    void PageControl1Change(int index);
    void sbSynonymsClick();
    void spbtnSearchClick();
    void On1Click();
    void Off1Click();
    void Timer1Timer();
    void Font1Click();
    void spdbtnFontClick();
    void HelpTopics1Click();
    void sbHelpClick();
    void TenWordsClick();
    void Dansk1Click();
    void Engelsk1Click();
    void Spansk1Click();
    void Svensk1Click();
    void Svensk2Click();
    void Crossworddictionary1Click();
    void Normal1Click();
    void AdvancedSearch1Click();
    void SimpleSearch1Click();
    void AnagramSearch1Click();
    void LetInputScrollBoxDblClick(QObject* sender);
    void Exit1Click();
    void sbFirstClick();
    void sbPrevClick();
    void sbNextClick();
    void sbLastClick();
    void sbSortClick();
    void sbPrintClick();
    void Print1Click();
    void About1Click();

    // Handlers called with an explicit sender (tests, and the slots above).
    void TopButtonClickFrom(QObject* sender);
    void TenWordsClickFrom(QObject* sender);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // What the demonstration does through the window (DemoMode.h): the active
    // tab's input line and Search button, and the synonyms panel.
    bool DemoBusy() const;
    bool DemoCanType() const;
    void DemoType(const std::string& text);
    void DemoSearch();
    bool DemoSynonymsOn() const;
    std::optional<int32_t> DemoFirstMarkedWord() const;
    void DemoShowSynonyms(int32_t link);
    // The demonstration's target: the members above.
    DemoTarget DemoTargetOfWindow();
    const DemoTarget FDemoTarget = DemoTargetOfWindow();

    void CreateControls(int clientWidth);
    void CreateMenu();
    void SetTexts();
    // The menu's captions in a language, from the menu's table.
    void SetMenuTexts(int language);
    void SetDefaultItem(QAction* item);
    bool HandleKeyEvent(QObject* watched, QKeyEvent* event);
    void LayoutStatusStrip();
    void ClearAllMemos();
    // Forgets every synonym link the window holds (the tabs', the page's and the
    // group on show) while the memos keep their text.
    void ForgetLinks();
    QString TabCaption(int index) const;
    void SetTabCaption(int index, const QString& caption);
    void ApplicationTerminate();
    void ShowLoadError(const std::string& text);
    void ShowPrintError();
    void StyleMemo(QPlainTextEdit* memo);
    // The result tab of the next search (the ring of seven), with its caption and
    // its word links emptied; returns its index.
    int OpenResultTab(const QString& caption);
    // The end of a run into tab: the columns measured in the result font, then the
    // run (TabSearch::Run) into the tab's memo and word links.
    engine::SearchOutcome RunInTab(bool beep, int tab, const TabSearch::Executor& execute,
                                   TabSearch::Display display = TabSearch::Display::EveryStep);
    // The result memo or Memo1 whose viewport watched is, or null.
    QPlainTextEdit* DoubleClickMemo(QObject* watched) const;

    QString FProductTitle, FApplicationTitle;
    QFont FResultFont;
    QColor FResultColor;
    std::vector<QFrame*> FTopPanels;
    std::vector<QLineEdit*> FInputLines;
    bool FFormDestroyed = false;
    bool FTerminateRequested = false;
    // The search run: whether one runs and whether it was asked to stop.
    TabSearch FSearch;
    bool FChangingPage = false;
    std::vector<QPlainTextEdit*> FResultMemos;
    // The anagram search mode: its controls, questions, index and texts.
    AnagramPanel FAnagrams;
    // Key events already routed, so that one passed on to a parent is not routed twice.
    const QEvent* FLastKeyEvent = nullptr;
    QPointer<QObject> FLastKeyReceiver;
    int FLastKeyType = 0;
    int FLastKeyCode = 0;
};

// The main window, created at start.
extern TfrmMain* frmMain;
