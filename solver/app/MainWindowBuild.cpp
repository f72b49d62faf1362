// Creating the main window: the constructor, FormCreate, FormActivate and
// FormDestroy, the controls and the result pages. The class declaration
// (MainUnit.h) says what each control is; this file creates it, hands the window's
// parts (AnagramPanel, SynonymPanel, TabSearch) the controls they work on, and
// connects the controls to their handlers. Where a control stands and how big it is
// follows fixed rules in MainUnit.cpp (FormResize, TopPanelResize, the splitter).
//
// Why fixed rules and not Qt layouts: the window keeps its designed proportions
// (toolbar, status strip, splitter, input lines sized from the client area) and
// behaves the same whatever the style. A new control is created in CreateControls
// (one per tab: in BuildResultPages) and placed in FormResize or TopPanelResize; its
// texts go into MainTexts.cpp, and a menu item is a row of the table in MainMenus.cpp.
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "shared/CommonUnit.h"
#include "solver/app/LetImg.h"
#include "solver/app/MainGlyphs.h"
#include "solver/app/MainUnit.h"

namespace {

// The height of every button MakeSpeedButton makes, and the width of the icon buttons. Those stand
// 32 pixels apart (x = 8, 40, 72, 104, 136), which leaves a gap of 7.
constexpr int kSpeedButtonSize = 25;

// Returns a button owned by its parent, so no caller deletes it. It takes no focus, so a click on
// the toolbar leaves the caret in the input line.
QToolButton* MakeSpeedButton(QWidget* parent, const char* name, int x, int width) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(x, 0, width, kSpeedButtonSize);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(18, 18));
    return button;
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here.
// FDictionary must therefore be declared before FSynonyms, which dereferences it, and FSynonyms
// before the members taken from its Pager.
TfrmMain::TfrmMain(QWidget* parent, int initialClientWidth)
    : QMainWindow(parent),
      FDictionary(std::make_unique<engine::Dictionary>()),
      FSynonyms(*FDictionary),
      WordLimit(FPreferences.WordLimit),
      QuickStartEnabled(FPreferences.QuickStartEnabled),
      DictionaryNumber(FPreferences.DictionaryNumber),
      DictLanguageTag(FPreferences.DictLanguageTag),
      SynonymWordLinks(FSynonyms.Pager().SynonymWordLinks),
      SynonymNextOffset(FSynonyms.Pager().SynonymNextOffset),
      SynonymGroupOffset(FSynonyms.Pager().SynonymGroupOffset),
      UseSynonymFile1(FSynonyms.Pager().UseSynonymFile1) {
    setObjectName(QStringLiteral("frmMain"));
    // A width below the designed one, such as 0, is raised to kDesignedClientWidth. The controls
    // come first because FormCreate works on them.
    CreateControls(std::max(initialClientWidth, kDesignedClientWidth));
    CreateMenu();
    // Installed on the application, so the filter also sees events meant for other objects. By now
    // the controls exist, and the destructor takes the filter off again.
    qApp->installEventFilter(this);
    FormCreate();
}

// The filter goes first, so that events sent while the window is being torn down no longer reach
// it. FormDestroy guards itself, so an earlier call does no harm. The global pointer is cleared
// only if it still points to this window.
TfrmMain::~TfrmMain() {
    qApp->removeEventFilter(this);
    FormDestroy();
    if (frmMain == this) frmMain = nullptr;
}

// The order matters: texts, then pages, then defaults, then the stored settings, then the
// dictionary those settings name, and last the sizes that depend on the label's text and font.
void TfrmMain::FormCreate() {
    SynonymGroupOffset = -1;
    CellMask.clear();
    CellSets = {};

    // Runs before BuildResultPages, which puts TextSearch on each search button, and before the
    // label's text is measured for the splitter.
    SetTexts();

    FirstActivation = true;
    AdvancedMode = false;

    BuildResultPages();
    FAnagrams.SetTexts(shared::GetMainLanguage());

    // Matches CreateControls, which leaves only the tab with index 0 visible.
    TabsInUse = 1;
    CurrentTab = 0;
    // The default is set before LoadSettings; set after it, it would overwrite a stored limit.
    WordLimit = 20;

    LoadSettings();
    SelectDictionary(DictionaryNumber);

    // Cleared after the dictionary is selected, so each tab starts without word links whatever the
    // steps above have left there.
    for (auto& links : TabWordLinks) links.Clear();
    SynonymNextOffset = -1;
    SynonymWordLinks.Clear();

    // Rounded as the run-time rounds: a half goes to the even neighbour (nearbyint
    // in the default rounding mode), not away from zero.
    const QFontMetrics fm(lblSynonyms->font());
    // With a font height of 25 the product is 32.5 and the panel gets 32 pixels, where std::round
    // would give 33. A height of 15 gives 19.5 and so 20.
    panSynonyms->setFixedHeight(static_cast<int>(std::nearbyint(1.3 * fm.height())));
    // Leaves twice the width of the label's text to the right of the splitter's left edge: a
    // client width of 1000 and a text of 90 pixels give x = 820. The y position is kept.
    // FormResize has to follow, to lay out the window with the new position.
    panSplitter->move(
        centralWidget()->width() -
            static_cast<int>(std::nearbyint(2.0 * fm.horizontalAdvance(lblSynonyms->text()))),
        panSplitter->y());

    FormResize();
    // Started only now, when the pages, settings and dictionary are in place for the handler.
    // FormDestroy stops it.
    Timer1->start();
    // The idle handler: the event loop is about to wait for more events.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &DemoIdleHandler);
}

// Works on the first activation only. Later ones return at once and leave the focus where the user
// put it.
void TfrmMain::FormActivate() {
    if (!FirstActivation) return;
    // Cleared before the quick start is shown: a window opened there can cause this one to be
    // activated again, and that call must not start it a second time.
    FirstActivation = false;
    if (const TabControls c = FindTabControls(ActiveSheet()); c.Edit) c.Edit->setFocus();
    // ShowQuickStart is tested before it is called, so the step is skipped when nothing has been
    // assigned to it.
    if (QuickStartEnabled && !AdvancedMode && !DemoModeOn() && ShowQuickStart) ShowQuickStart();
}

// Can be called more than once: the flag lets only the first call stop the timer, close the
// dictionary and save.
void TfrmMain::FormDestroy() {
    if (FFormDestroyed) return;
    FFormDestroyed = true;
    Timer1->stop();
    // A file that was never opened cannot be closed cleanly either: after a load
    // that found no files nothing is saved.
    const bool closedCleanly = FDictionary->IsOpen() && FDictionary->CloseFiles();
    // CloseFiles is called only for an open dictionary. If it returns false, the settings are not
    // written either.
    if (closedCleanly) SaveSettings();
}

// Each control gets a parent, which deletes it, so the pointers kept in the class own nothing. The
// tab sheets stay empty here; BuildResultPages fills them once the texts are set.
void TfrmMain::CreateControls(int clientWidth) {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);

    const QFont baseFont = QApplication::font();
    QFont font12 = baseFont;
    font12.setPixelSize(12);

    // Toolbar.
    Panel5 = new QWidget(client);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    spdbtnFont = MakeSpeedButton(Panel5, "spdbtnFont", 8, kSpeedButtonSize);
    sbPrint = MakeSpeedButton(Panel5, "sbPrint", 40, kSpeedButtonSize);
    sbSynonyms = MakeSpeedButton(Panel5, "sbSynonyms", 72, kSpeedButtonSize);
    spbtnSearch = MakeSpeedButton(Panel5, "spbtnSearch", 104, kSpeedButtonSize);
    sbHelp = MakeSpeedButton(Panel5, "sbHelp", 136, kSpeedButtonSize);
    spdbtnFont->setIcon(mainunit::FontGlyph());
    sbPrint->setIcon(mainunit::PrintGlyph());
    sbSynonyms->setIcon(mainunit::SynonymsGlyph());
    sbSynonyms->setCheckable(true);
    sbSynonyms->setChecked(true);
    spbtnSearch->setIcon(mainunit::SearchTypeGlyph());
    spbtnSearch->setCheckable(true);
    spbtnSearch->setChecked(false);
    sbHelp->setIcon(mainunit::HelpGlyph());

    // Each row carries the address of a member pointer, so the loop can both create the button and
    // store it in its member. FSynonyms.Attach below reads these members, so they must be filled
    // by then.
    struct Nav {
        QToolButton** button;
        const char* name;
        const char* caption;
        int width;
    };
    for (const Nav& nav : {Nav{&sbFirst, "sbFirst", "<<", 25}, Nav{&sbPrev, "sbPrev", "<", 25},
                           Nav{&sbSort, "sbSort", "Sort", kSortButtonWidth},
                           Nav{&sbNext, "sbNext", ">", 25}, Nav{&sbLast, "sbLast", ">>", 25}}) {
        QToolButton* b = MakeSpeedButton(Panel5, nav.name, 0, nav.width);
        b->setText(QString::fromLatin1(nav.caption));
        b->setFont(font12);
        b->setAutoRaise(false);
        // The navigation buttons start disabled, as there are no synonyms to page through yet.
        // They are all created at x = 0 and get their places later.
        b->setEnabled(false);
        *nav.button = b;
    }

    // The signal is clicked, which setChecked does not emit, so setting a button's state from code
    // does not run its handler.
    connect(spdbtnFont, &QToolButton::clicked, this, &TfrmMain::spdbtnFontClick);
    connect(sbPrint, &QToolButton::clicked, this, &TfrmMain::sbPrintClick);
    connect(sbSynonyms, &QToolButton::clicked, this, &TfrmMain::sbSynonymsClick);
    connect(spbtnSearch, &QToolButton::clicked, this, &TfrmMain::spbtnSearchClick);
    connect(sbHelp, &QToolButton::clicked, this, &TfrmMain::sbHelpClick);
    connect(sbFirst, &QToolButton::clicked, this, &TfrmMain::sbFirstClick);
    connect(sbPrev, &QToolButton::clicked, this, &TfrmMain::sbPrevClick);
    connect(sbNext, &QToolButton::clicked, this, &TfrmMain::sbNextClick);
    connect(sbLast, &QToolButton::clicked, this, &TfrmMain::sbLastClick);
    connect(sbSort, &QToolButton::clicked, this, &TfrmMain::sbSortClick);

    // The tabs, the splitter and the synonyms panel.
    panBig = new QWidget(client);
    panBig->setObjectName(QStringLiteral("panBig"));

    panLeft = new QWidget(panBig);
    panLeft->setObjectName(QStringLiteral("panLeft"));
    auto* leftLayout = new QVBoxLayout(panLeft);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget(panLeft);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setFont(font12);
    PageControl1->setDocumentMode(false);
    PageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);
    leftLayout->addWidget(PageControl1);
    // The two tables run in parallel and need kPageCount entries each; a missing one would be a
    // null pointer used in the loop. The names skip TabSheet5, so index 4 is TabSheet6.
    const char* sheetNames[kPageCount] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4",
                                          "TabSheet6", "TabSheet7", "TabSheet8"};
    QWidget** sheetFields[kPageCount] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4,
                                         &TabSheet6, &TabSheet7, &TabSheet8};
    for (int i = 0; i < kPageCount; ++i) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QString::fromLatin1(sheetNames[i]));
        // addTab gives the sheet its parent, which is why it can be created without one.
        PageControl1->addTab(sheet, QString());
        *sheetFields[i] = sheet;
        TabSheets[static_cast<size_t>(i)] = sheet;
    }
    // The other sheets are hidden, not removed, so a tab's index stays the same as its index in
    // TabSheets.
    for (int i = 1; i < kPageCount; ++i) PageControl1->setTabVisible(i, false);
    // Connected after the sheets are added: the first addTab makes tab 0 current and emits
    // currentChanged, which would call the handler before the other controls exist.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TfrmMain::PageControl1Change);

    panSplitter = new QFrame(panBig);
    panSplitter->setObjectName(QStringLiteral("panSplitter"));
    panSplitter->setCursor(Qt::SizeHorCursor);
    panSplitter->setAutoFillBackground(true);
    panSplitter->setProperty("tag", 0);
    {
        QPalette pal = panSplitter->palette();
        // The automatic fill paints with the Window role, so that role is given the button colour
        // to make the bar visible.
        pal.setColor(QPalette::Window, pal.color(QPalette::Button));
        panSplitter->setPalette(pal);
    }

    panRight = new QWidget(panBig);
    panRight->setObjectName(QStringLiteral("panRight"));
    auto* rightLayout = new QVBoxLayout(panRight);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    panSynonyms = new QWidget(panRight);
    panSynonyms->setObjectName(QStringLiteral("panSynonyms"));
    auto* synLayout = new QVBoxLayout(panSynonyms);
    synLayout->setContentsMargins(0, 0, 0, 0);
    lblSynonyms = new QLabel(QStringLiteral("Synonyms:"), panSynonyms);
    lblSynonyms->setObjectName(QStringLiteral("lblSynonyms"));
    lblSynonyms->setAlignment(Qt::AlignCenter);
    {
        QFont f = baseFont;
        // FormCreate measures this font to set the panel's height and the splitter's position, so
        // a change here moves both.
        f.setPixelSize(15);
        f.setBold(true);
        lblSynonyms->setFont(f);
        QPalette pal = lblSynonyms->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        lblSynonyms->setPalette(pal);
    }
    synLayout->addWidget(lblSynonyms);
    rightLayout->addWidget(panSynonyms);
    Memo1 = new QPlainTextEdit(panRight);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The scroll bars are always shown, so the visible text area does not change size with the
    // text.
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->viewport()->setCursor(Qt::ArrowCursor);
    // In a scrolling text control the mouse events arrive at the viewport, so the filter has to
    // sit there and not on Memo1 itself.
    Memo1->viewport()->installEventFilter(this);
    // The stretch of 1 gives Memo1 all the height that panSynonyms, fixed in FormCreate, leaves
    // free.
    rightLayout->addWidget(Memo1, 1);

    // Status strip.
    pButtonPanel = new QFrame(client);
    pButtonPanel->setObjectName(QStringLiteral("pButtonPanel"));
    pButtonPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // A text control made to look like a label: no frame, scroll bars, focus or background of its
    // own, so the sunken panel shows through.
    mmo2EscText = new QPlainTextEdit(pButtonPanel);
    mmo2EscText->setObjectName(QStringLiteral("mmo2EscText"));
    mmo2EscText->setReadOnly(true);
    mmo2EscText->setFrameStyle(QFrame::NoFrame);
    mmo2EscText->setFont(font12);
    mmo2EscText->setFocusPolicy(Qt::NoFocus);
    mmo2EscText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmo2EscText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mmo2EscText->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmo2EscText->document()->setDocumentMargin(0);
    mmo2EscText->viewport()->setAutoFillBackground(false);
    mmo2EscText->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: transparent; padding-left: 4px; }"));
    ProgressBar1 = new QProgressBar(pButtonPanel);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    // Stays hidden here and serves as the holder of the search icon, which BuildResultPages copies
    // to the button of each tab.
    bitbtnSeachImage = new QPushButton(client);
    bitbtnSeachImage->setObjectName(QStringLiteral("bitbtnSeachImage"));
    bitbtnSeachImage->setIcon(mainunit::FindGlyph());
    bitbtnSeachImage->hide();

    FontDialog1 = new TFontDialog(this);
    FontDialog1->setObjectName(QStringLiteral("FontDialog1"));
    FontDialog1->Font = app::FromQFont(baseFont, 0);
    PrintDialog1 = new TPrintDialog(this);
    PrintDialog1->setObjectName(QStringLiteral("PrintDialog1"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TfrmMain::Timer1Timer);

    // The parts receive pointers to the controls, so this must come after all of them have been
    // created. The values are matched by position, so their order counts.
    FSynonyms.Attach({sbFirst, sbPrev, sbSort, sbNext, sbLast, Memo1, ProgressBar1});
    // The callbacks capture this window and do their work when called, so the title returned is
    // the one current at that moment.
    FSearch.Attach({ProgressBar1, mmo2EscText, [this] { return FProductTitle; },
                    [this] { unsetCursor(); },
                    [this](const std::string& text) { ShowLoadError(text); }});

    FResultFont = baseFont;
    FResultColor = palette().color(QPalette::Text);

    // The size the tabs are built at; the window is maximised later.
    client->resize(clientWidth, kDesignedClientHeight);
    // The window's height includes the menu bar, so the bar's height is added to keep the designed
    // height for the client area.
    resize(clientWidth, kDesignedClientHeight + menuBar()->sizeHint().height());
    // Gives panLeft the height from which BuildResultPages works out its sizes. FormCreate calls
    // it again once the splitter has been moved.
    FormResize();
}

// Meant to run once: each pass appends to FResultMemos, FTopPanels and FInputLines in tab order,
// so the same index means the same tab in all three. A second run would append a second set and
// put the indexes out of step.
void TfrmMain::BuildResultPages() {
    // PageControl1 fills panLeft; its own layout has not run while the window is hidden.
    const int topHeight = panLeft->height() / 8;
    const int inputWidth = centralWidget()->width() / 6;
    // Multiplied before dividing, since 2 / 3 alone is 0 in whole numbers. A panLeft height of 500
    // gives a top panel of 62 and an input line of 124 / 3 = 41.
    const int inputHeight = topHeight * 2 / 3;
    QFont inputFont = QApplication::font();
    inputFont.setPointSize(10);
    inputFont.setBold(true);
    QFont buttonFont = inputFont;
    buttonFont.setPointSize(8);

    for (QWidget* sheet : TabSheets) {
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);

        auto* top = new QFrame(sheet);
        top->setObjectName(QStringLiteral("TopPanel"));
        top->setFrameStyle(QFrame::NoFrame);
        top->setFixedHeight(topHeight);
        layout->addWidget(top);

        auto* memo = new QPlainTextEdit(sheet);
        memo->setObjectName(QStringLiteral("ResultMemo"));
        memo->setReadOnly(true);
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->viewport()->setCursor(Qt::ArrowCursor);
        memo->viewport()->installEventFilter(this);
        StyleMemo(memo);
        layout->addWidget(memo, 1);
        FResultMemos.push_back(memo);

        // The top panel has no layout, so the line, the letter row and the button only get
        // starting positions here, all at its corner.
        auto* edit = new QLineEdit(top);
        edit->setObjectName(QStringLiteral("InputEdit"));
        edit->setFont(inputFont);
        edit->setGeometry(0, 0, inputWidth, inputHeight);

        auto* row = new TLetInputScrollBox(top);
        row->setObjectName(QStringLiteral("LetterRow"));
        row->setGeometry(0, 0, 300, 30);
        // The row is given the address of the dictionary's own letter list, and before
        // CreateCells, so that the list is in place when the cells are made.
        row->SetLetterList(&FDictionary->Letters());
        row->CreateCells();
        connect(row, &TLetInputScrollBox::DblClick, this, &TfrmMain::LetInputScrollBoxDblClick);

        auto* button = new QPushButton(top);
        button->setObjectName(QStringLiteral("SearchButton"));
        button->setFont(buttonFont);
        button->setIcon(bitbtnSeachImage->icon());
        button->setText(TextSearch);
        button->setGeometry(0, 0, inputWidth, inputHeight);
        button->setProperty("tag", 0);
        button->setFocusPolicy(Qt::NoFocus);
        // The buttons of all tabs share this handler, so it has to find out for itself which tab
        // is meant.
        connect(button, &QPushButton::clicked, this, &TfrmMain::TopButtonClick);

        FAnagrams.Build(top, edit, button, inputWidth);
        FTopPanels.push_back(top);
        FInputLines.push_back(edit);
    }
    // Called once after the loop, when the controls of every tab exist, to replace the starting
    // positions.
    TopPanelResize();
}
