#include "solver/app/MainUnit.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "platform/qt/AnsiText.h"
#include "shared/ComRegUnit.h"
#include "shared/CommonUnit.h"
#include "solver/app/DictionarySelection.h"
#include "solver/app/LetImg.h"
#include "solver/app/MainGlyphs.h"
#include "solver/app/MainUnitParts.h"
#include "solver/app/QtDialogs.h"
#include "solver/app/SplashUnit.h"
#include "solver/app/Unit2.h"
#include "solver/engine/ResultTabs.h"
#include "solver/engine/SearchRun.h"
#include "solver/engine/SearchTexts.h"
#include "solver/engine/SynonymLookup.h"

TfrmMain* frmMain = nullptr;

namespace {

std::function<void()> gTerminateHandler;

constexpr int kToolbarHeight = 25;
constexpr int kSpeedButtonSize = 25;
constexpr int kSplitterWidth = 4;
constexpr int kSplitterMargin = 10;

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

bool TFontDialog::Execute(QWidget* parent) {
    app::FontSpec chosen = Font;
    if (!app::CurrentAppDialogs().ExecuteFontDialog(parent, chosen)) return false;
    Font = chosen;
    return true;
}

bool TPrintDialog::Execute(QWidget* parent, QPrinter& printer) {
    return app::CurrentAppDialogs().ExecutePrintDialog(parent, printer);
}

// --- Construction ----------------------------------------------------------------

TfrmMain::TfrmMain(QWidget* parent, int initialClientWidth)
    : QMainWindow(parent),
      FDictionary(std::make_unique<engine::Dictionary>()),
      FSynonymPager(std::make_unique<engine::SynonymPager>(*FDictionary)),
      SynonymWordLinks(FSynonymPager->SynonymWordLinks),
      SynonymNextOffset(FSynonymPager->SynonymNextOffset),
      SynonymGroupOffset(FSynonymPager->SynonymGroupOffset),
      UseSynonymFile1(FSynonymPager->UseSynonymFile1) {
    setObjectName(QStringLiteral("frmMain"));
    CreateControls(std::max(initialClientWidth, kDesignedClientWidth));
    CreateMenu();
    qApp->installEventFilter(this);
    FormCreate();
}

TfrmMain::~TfrmMain() {
    qApp->removeEventFilter(this);
    FormDestroy();
    if (frmMain == this) frmMain = nullptr;
}

void TfrmMain::SetTerminateHandler(std::function<void()> handler) {
    gTerminateHandler = std::move(handler);
}

void TfrmMain::ApplicationTerminate() {
    FTerminateRequested = true;
    if (gTerminateHandler) {
        gTerminateHandler();
        return;
    }
    // Like a quit message: ends the message loop that is running, or the next one
    // to start.
    QMetaObject::invokeMethod(
        qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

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
        b->setEnabled(false);
        *nav.button = b;
    }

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
    const char* sheetNames[kPageCount] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4",
                                          "TabSheet6", "TabSheet7", "TabSheet8"};
    QWidget** sheetFields[kPageCount] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4,
                                         &TabSheet6, &TabSheet7, &TabSheet8};
    for (int i = 0; i < kPageCount; ++i) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QString::fromLatin1(sheetNames[i]));
        PageControl1->addTab(sheet, QString());
        *sheetFields[i] = sheet;
        TabSheets[static_cast<size_t>(i)] = sheet;
    }
    for (int i = 1; i < kPageCount; ++i) PageControl1->setTabVisible(i, false);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TfrmMain::PageControl1Change);

    panSplitter = new QFrame(panBig);
    panSplitter->setObjectName(QStringLiteral("panSplitter"));
    panSplitter->setCursor(Qt::SizeHorCursor);
    panSplitter->setAutoFillBackground(true);
    panSplitter->setProperty("tag", 0);
    {
        QPalette pal = panSplitter->palette();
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
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->viewport()->setCursor(Qt::ArrowCursor);
    Memo1->viewport()->installEventFilter(this);
    rightLayout->addWidget(Memo1, 1);

    // Status strip.
    pButtonPanel = new QFrame(client);
    pButtonPanel->setObjectName(QStringLiteral("pButtonPanel"));
    pButtonPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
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

    FResultFont = baseFont;
    FResultColor = palette().color(QPalette::Text);

    // The size the tabs are built at; the window is maximised later.
    client->resize(clientWidth, kDesignedClientHeight);
    resize(clientWidth, kDesignedClientHeight + menuBar()->sizeHint().height());
    FormResize();
}

void TfrmMain::CreateMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->setFont(QApplication::font());

    auto submenu = [](QMenu* owner, QMenuBar* barOwner, const char* name, const char* caption) {
        QMenu* menu = owner ? owner->addMenu(QString::fromUtf8(caption))
                            : barOwner->addMenu(QString::fromUtf8(caption));
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        menu->setFont(QApplication::font());
        return menu;
    };
    auto item = [](QMenu* owner, const char* name, const char* caption, int tag = 0) {
        QAction* action = owner->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(name));
        action->setProperty("tag", tag);
        action->setData(tag);
        return action;
    };

    File1 = submenu(nullptr, bar, "File1", "&File");
    Print2 = item(File1, "Print2", "&Print");
    Exit1 = item(File1, "Exit1", "E&xit");

    Language1 = submenu(nullptr, bar, "Language1", "Dictionary");
    Dansk1 = item(Language1, "Dansk1", "Danish", 1000);
    Engelsk1 = item(Language1, "Engelsk1", "English", 1001);
    Tysk1 = submenu(Language1, nullptr, "Tysk1", "German");
    Tysk1->menuAction()->setProperty("tag", 1002);
    Tysk1->menuAction()->setData(1002);
    Tysk1->menuAction()->setCheckable(true);
    Tysk1->menuAction()->setVisible(false);
    Crossworddictionary1 = item(Tysk1, "Crossworddictionary1", "Crossword");
    Normal1 = item(Tysk1, "Normal1", "Normal");
    Fransk1 = item(Language1, "Fransk1", "French", 1003);
    Spansk1 = item(Language1, "Spansk1", "Spanish", 1004);
    Hollandsk1 = item(Language1, "Hollandsk1", "Dutch", 1005);
    Norsk1 = item(Language1, "Norsk1", "Norwegian", 1006);
    Svensk1 = item(Language1, "Svensk1", "Swedish", 1007);
    GermanCrossWord1 = item(Language1, "GermanCrossWord1", "GermanCrossWord");
    Italiensk1 = item(Language1, "Italiensk1", "Italien", 1008);
    GermanNormal1 = item(Language1, "GermanNormal1", "GermanNormal");
    Svensk2 = item(Language1, "Svensk2", "Svensk");
    for (QAction* a : {Dansk1, Engelsk1, Crossworddictionary1, Normal1, Spansk1, Svensk1,
                       GermanCrossWord1, GermanNormal1, Svensk2})
        a->setCheckable(true);
    Crossworddictionary1->setChecked(true);
    for (QAction* a : {Fransk1, Hollandsk1, Norsk1, Italiensk1}) {
        a->setVisible(false);
        a->setEnabled(false);
    }
    Svensk1->setVisible(false);
    // The radio items show a bullet and exclude each other when checked; none
    // need be checked (Danish and the German and Swedish items are not radio
    // items), so the group is optional.
    auto* radioItems = new QActionGroup(Language1);
    radioItems->setObjectName(QStringLiteral("Language1RadioItems"));
    radioItems->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (QAction* a : {Engelsk1, Tysk1->menuAction(), Spansk1, Svensk1}) {
        radioItems->addAction(a);
        a->setProperty("radioItem", true);
    }
    SetDefaultItem(Spansk1);

    Instilling1 = submenu(nullptr, bar, "Instilling1", "&Setup");
    Font1 = item(Instilling1, "Font1", "Font");
    ChooseNumOfWords = submenu(Instilling1, nullptr, "ChooseNumOfWords", "No of Words");
    TenWords = item(ChooseNumOfWords, "TenWords", " 10 Words", 10);
    TwentyWords = item(ChooseNumOfWords, "TwentyWords", " 20 Words", 20);
    FiftyWords = item(ChooseNumOfWords, "FiftyWords", " 50 Words", 50);
    N100Words1 = item(ChooseNumOfWords, "N100Words1", "100 Words", 100);
    N200Words1 = item(ChooseNumOfWords, "N200Words1", "200 Words", 200);
    N400Words1 = item(ChooseNumOfWords, "N400Words1", "400 Words", 400);
    SetDefaultItem(TwentyWords);
    Search1 = submenu(Instilling1, nullptr, "Search1", "Search");
    SimpleSearch1 = item(Search1, "SimpleSearch1", "Simple Search");
    AdvancedSearch1 = item(Search1, "AdvancedSearch1", "Advanced Search");
    SimpleSearch1->setCheckable(true);
    SimpleSearch1->setChecked(true);
    AdvancedSearch1->setCheckable(true);
    AnagramSearch1 = item(Search1, "AnagramSearch1", "&Anagram Search");
    AnagramSearch1->setCheckable(true);
    Synonyms1 = submenu(Instilling1, nullptr, "Synonyms1", "Synonyms");
    On1 = item(Synonyms1, "On1", "On");
    Off1 = item(Synonyms1, "Off1", "Off");
    On1->setCheckable(true);
    On1->setChecked(true);
    Off1->setCheckable(true);

    Print1 = bar->addAction(QStringLiteral("&Print"));
    Print1->setObjectName(QStringLiteral("Print1"));
    Print1->setVisible(false);

    Help1 = submenu(nullptr, bar, "Help1", "&Help");
    HelpTopics1 = item(Help1, "HelpTopics1", "Help Topics");
    N1 = Help1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    About1 = item(Help1, "About1", "About...");

    connect(Exit1, &QAction::triggered, this, &TfrmMain::Exit1Click);
    connect(Dansk1, &QAction::triggered, this, &TfrmMain::Dansk1Click);
    connect(Engelsk1, &QAction::triggered, this, &TfrmMain::Engelsk1Click);
    connect(Spansk1, &QAction::triggered, this, &TfrmMain::Spansk1Click);
    connect(Svensk1, &QAction::triggered, this, &TfrmMain::Svensk1Click);
    connect(Svensk2, &QAction::triggered, this, &TfrmMain::Svensk2Click);
    connect(GermanCrossWord1, &QAction::triggered, this, &TfrmMain::Crossworddictionary1Click);
    connect(Crossworddictionary1, &QAction::triggered, this, &TfrmMain::Crossworddictionary1Click);
    connect(GermanNormal1, &QAction::triggered, this, &TfrmMain::Normal1Click);
    connect(Normal1, &QAction::triggered, this, &TfrmMain::Normal1Click);
    for (QAction* a : {Fransk1, Hollandsk1, Norsk1, Italiensk1, TenWords, TwentyWords, FiftyWords,
                       N100Words1, N200Words1, N400Words1})
        connect(a, &QAction::triggered, this, &TfrmMain::TenWordsClick);
    connect(Font1, &QAction::triggered, this, &TfrmMain::Font1Click);
    connect(SimpleSearch1, &QAction::triggered, this, &TfrmMain::SimpleSearch1Click);
    connect(AdvancedSearch1, &QAction::triggered, this, &TfrmMain::AdvancedSearch1Click);
    connect(AnagramSearch1, &QAction::triggered, this, &TfrmMain::AnagramSearch1Click);
    connect(On1, &QAction::triggered, this, &TfrmMain::On1Click);
    connect(Off1, &QAction::triggered, this, &TfrmMain::Off1Click);
    connect(HelpTopics1, &QAction::triggered, this, &TfrmMain::HelpTopics1Click);
    // F1 opens the help wherever the keyboard is in the window.
    HelpTopics1->setShortcut(QKeySequence(Qt::Key_F1));
    HelpTopics1->setShortcutContext(Qt::WindowShortcut);
    connect(About1, &QAction::triggered, this, &TfrmMain::About1Click);
    connect(Print1, &QAction::triggered, this, &TfrmMain::Print1Click);
    connect(Print2, &QAction::triggered, this, &TfrmMain::Print1Click);
}

void TfrmMain::SetDefaultItem(QAction* item) {
    auto* menu = qobject_cast<QMenu*>(item->parent());
    if (!menu) return;
    for (QAction* a : menu->actions()) {
        const bool isDefault = a == item;
        QFont f = a->font();
        f.setBold(isDefault);
        a->setFont(f);
        a->setProperty("default", isDefault);
    }
}

// --- FormCreate and the result pages --------------------------------------------------

void TfrmMain::FormCreate() {
    SynonymGroupOffset = -1;
    CellMask.clear();
    CellSets = {};

    SetTexts();

    FirstActivation = true;
    AdvancedMode = false;

    BuildResultPages();
    SetAnagramTexts(shared::GetMainLanguage());

    TabsInUse = 1;
    CurrentTab = 0;
    WordLimit = 20;

    LoadSettings();
    SelectDictionary(DictionaryNumber);

    for (auto& links : TabWordLinks) links.Clear();
    SynonymNextOffset = -1;
    SynonymWordLinks.Clear();

    // Rounded as the run-time rounds: a half goes to the even neighbour (nearbyint
    // in the default rounding mode), not away from zero.
    const QFontMetrics fm(lblSynonyms->font());
    panSynonyms->setFixedHeight(static_cast<int>(std::nearbyint(1.3 * fm.height())));
    panSplitter->move(
        centralWidget()->width() -
            static_cast<int>(std::nearbyint(2.0 * fm.horizontalAdvance(lblSynonyms->text()))),
        panSplitter->y());

    FormResize();
    Timer1->start();
    // The idle handler: the event loop is about to wait for more events.
    if (auto* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &DemoIdleHandler);
}

void TfrmMain::BuildResultPages() {
    // PageControl1 fills panLeft; its own layout has not run while the window is hidden.
    const int topHeight = panLeft->height() / 8;
    const int inputWidth = centralWidget()->width() / 6;
    const int inputHeight = topHeight * 2 / 3;
    FInputWidth = inputWidth;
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

        auto* edit = new QLineEdit(top);
        edit->setObjectName(QStringLiteral("InputEdit"));
        edit->setFont(inputFont);
        edit->setGeometry(0, 0, inputWidth, inputHeight);

        auto* row = new TLetInputScrollBox(top);
        row->setObjectName(QStringLiteral("LetterRow"));
        row->setGeometry(0, 0, 300, 30);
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
        connect(button, &QPushButton::clicked, this, &TfrmMain::TopButtonClick);

        BuildAnagramControls(top, edit);
        FTopPanels.push_back(top);
        FInputLines.push_back(edit);
    }
    TopPanelResize();
}

TfrmMain::TabControls TfrmMain::FindTabControls(QWidget* sheet) const {
    TabControls c;
    if (!sheet) return c;
    for (QObject* child : sheet->children()) {
        if (auto* frame = qobject_cast<QFrame*>(child);
            frame && !qobject_cast<QPlainTextEdit*>(child)) {
            c.TopPanel = frame;
            break;
        }
    }
    if (!c.TopPanel) return c;
    for (QObject* child : c.TopPanel->children()) {
        if (!c.Edit) c.Edit = qobject_cast<QLineEdit*>(child);
        if (!c.Row) c.Row = qobject_cast<TLetInputScrollBox*>(child);
        if (auto* button = qobject_cast<QPushButton*>(child); button && !c.Button) {
            if (button->property("tag").toInt() == 0) c.Button = button;
        }
    }
    return c;
}

QPlainTextEdit* TfrmMain::FindTabMemo(QWidget* sheet) const {
    if (!sheet) return nullptr;
    return sheet->findChild<QPlainTextEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

QWidget* TfrmMain::ActiveSheet() const { return PageControl1->currentWidget(); }

QString TfrmMain::TabCaption(int index) const {
    QString text = PageControl1->tabText(index);
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return text;
}

void TfrmMain::SetTabCaption(int index, const QString& caption) {
    QString text = caption;
    text.replace(QStringLiteral("&"), QStringLiteral("&&"));
    PageControl1->setTabText(index, text);
}

// --- Layout ---------------------------------------------------------------------------

void TfrmMain::TopPanelResize() {
    const TabControls c = FindTabControls(ActiveSheet());
    if (!c.TopPanel || !c.Edit || !c.Row || !c.Button) return;
    if (AnagramMode) {
        LayoutAnagramPanel(c);
        return;
    }
    const int panelWidth = c.TopPanel->width();
    const int panelHeight = c.TopPanel->height();
    if (AdvancedMode) {
        const int rowLeft = (panelWidth - (c.Row->width() + c.Button->width())) / 2;
        c.Row->move(rowLeft, (panelHeight - c.Row->height()) / 2);
        c.Button->move(rowLeft + c.Row->width() + 5, c.Button->y());
        c.Edit->move((panelWidth - 2 * c.Edit->width()) / 2, c.Edit->y());
    } else {
        c.Edit->move((panelWidth - 2 * c.Edit->width()) / 2, c.Edit->y());
        c.Button->move(c.Edit->x() + c.Edit->width() + 10, c.Button->y());
    }
    const int editTop = (panelHeight - c.Edit->height()) / 2;
    c.Edit->move(c.Edit->x(), editTop);
    c.Button->move(c.Button->x(), editTop);
}

void TfrmMain::FormResize() {
    QWidget* client = centralWidget();
    const int clientWidth = client->width();
    const int clientHeight = client->height();

    const int stripHeight = std::max(15, clientHeight / 27);
    Panel5->setGeometry(0, 0, clientWidth, kToolbarHeight);
    pButtonPanel->setGeometry(0, clientHeight - stripHeight, clientWidth, stripHeight);
    panBig->setGeometry(0, kToolbarHeight, clientWidth,
                        std::max(0, clientHeight - kToolbarHeight - stripHeight));
    LayoutStatusStrip();

    panSplitter->setGeometry(panSplitter->x(), 0, kSplitterWidth, clientHeight - stripHeight);
    panLeft->setGeometry(0, 0, panLeft->width(), panBig->height());
    panRight->setGeometry(panRight->x(), 0, panRight->width(), panBig->height());

    panSplitter->setProperty("tag", 1);
    panSplitterMouseMove(0);
    panSplitterMouseUp(Qt::LeftButton);

    if (panSplitter->isHidden()) panLeft->resize(clientWidth, panLeft->height());

    int x = Panel5->width() - sbLast->width() - 2;
    for (QToolButton* b : {sbLast, sbNext, sbSort, sbPrev, sbFirst}) {
        if (b != sbLast) x -= b->width();
        b->move(x, 0);
    }

    const bool tooNarrow = sbFirst->x() < sbHelp->x() + sbHelp->width() + 10;
    for (QToolButton* b : {sbFirst, sbPrev, sbSort, sbNext, sbLast})
        b->setVisible(!tooNarrow && sbSynonyms->isChecked());
}

void TfrmMain::LayoutStatusStrip() {
    const int clientWidth = centralWidget()->width();
    const int frame = pButtonPanel->frameWidth();
    const int inner = std::max(0, pButtonPanel->height() - 2 * frame);
    const int half = clientWidth / 2;
    mmo2EscText->setGeometry(frame, frame, half, inner);
    ProgressBar1->setGeometry(pButtonPanel->width() - frame - half, frame, half, inner);
}

void TfrmMain::panSplitterMouseDown(Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    QPalette pal = panSplitter->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Dark));
    panSplitter->setPalette(pal);
    panSplitter->setProperty("tag", 1);
    panSplitter->raise();
}

void TfrmMain::panSplitterMouseMove(int x) {
    if (panSplitter->property("tag").toInt() <= 0) return;
    const int clientWidth = centralWidget()->width();
    int left = panSplitter->x() + x;
    left = std::min(left, clientWidth - kSplitterMargin);
    left = std::max(left, kSplitterMargin);
    panSplitter->move(left, panSplitter->y());
}

void TfrmMain::panSplitterMouseUp(Qt::MouseButton button) {
    if (button != Qt::LeftButton) return;
    QPalette pal = panSplitter->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    panSplitter->setPalette(pal);
    panSplitter->setProperty("tag", 0);
    const int clientWidth = centralWidget()->width();
    const int left = panSplitter->x();
    panLeft->resize(std::max(0, left - panLeft->x()), panLeft->height());
    panRight->move(left + panSplitter->width(), panRight->y());
    panRight->resize(std::max(0, clientWidth - panRight->x()), panRight->height());
}

void TfrmMain::PageControl1Change(int index) {
    if (FChangingPage) return;
    FSynonymPager->ForgetGroup();
    RenderSynonyms(false);
    const TabControls c = FindTabControls(PageControl1->widget(index));
    // A tab that holds an anagram search shows its question; its caption is no mask.
    const bool anagrams = AnagramMode && index >= 0 && index < kPageCount &&
                          FTabQuestions[static_cast<size_t>(index)];
    if (c.Edit && c.Row) {
        if (anagrams)
            ShowAnagramQuestion(index);
        else
            c.Edit->setText(TabCaption(index));
        c.Edit->setFocus();
        CellMask = c.Row->GetMask(CellSets);
    }
    TopPanelResize();
}

void TfrmMain::spbtnSearchClick() {
    if (AdvancedMode)
        SimpleSearch1Click();
    else
        AdvancedSearch1Click();
    // In demonstration mode the switch is refused; the button shows the mode in force.
    spbtnSearch->setChecked(AdvancedMode);
}

void TfrmMain::AdvancedSearch1Click() {
    if (DemoModeOn()) {
        AdvancedSearch1->setChecked(AdvancedMode);
        return;
    }
    AdvancedSearch1->setChecked(true);
    SimpleSearch1->setChecked(false);
    AnagramSearch1->setChecked(false);
    AnagramMode = false;
    ShowAnagramControls(false);
    AdvancedMode = true;
    for (QWidget* sheet : TabSheets)
        if (const TabControls c = FindTabControls(sheet); c.Row) c.Row->show();
    TopPanelResize();
    spbtnSearch->setChecked(true);
}

void TfrmMain::SimpleSearch1Click() {
    SimpleSearch1->setChecked(true);
    AdvancedSearch1->setChecked(false);
    AnagramSearch1->setChecked(false);
    AnagramMode = false;
    ShowAnagramControls(false);
    AdvancedMode = false;
    for (QWidget* sheet : TabSheets)
        if (const TabControls c = FindTabControls(sheet); c.Row) c.Row->hide();
    TopPanelResize();
    spbtnSearch->setChecked(false);
}

void TfrmMain::LetInputScrollBoxDblClick(QObject* sender) {
    auto* cell = qobject_cast<TLetImage*>(sender);
    if (!cell || !Form2) return;
    QString text = cell->AdvancedSearchStrForChar;
    engine::LetterSet set;
    Form2->EditLetterSet(text, set);
    cell->TakeEditedSet(text, set);
    // Typing goes on in the row: the keys must reach this window again, also where
    // no window manager hands the activation back when the dialog closes.
    activateWindow();
    if (const TabControls c = FindTabControls(ActiveSheet()); c.Edit) c.Edit->setFocus();
}

void TfrmMain::Timer1Timer() {
    if (const TabControls c = FindTabControls(ActiveSheet()); c.Row) c.Row->BlinkCursor();
    DemoStep(*this);
}

void TfrmMain::Font1Click() {
    if (FontDialog1->Execute(this)) ApplyFont(FontDialog1->Font);
}

void TfrmMain::spdbtnFontClick() { Font1Click(); }

void TfrmMain::HelpTopics1Click() { shared::ShowHelp(); }

void TfrmMain::sbHelpClick() { shared::ShowHelp(); }

void TfrmMain::TenWordsClick() { TenWordsClickFrom(sender()); }

void TfrmMain::TenWordsClickFrom(QObject* sender) {
    auto* item = qobject_cast<QAction*>(sender);
    if (!item) return;
    SetDefaultItem(item);
    const int tag = item->property("tag").toInt();
    if (tag >= 1 && tag <= 999)
        WordLimit = tag;
    else if (tag >= 1000)
        DictLanguageTag = tag;
}

void TfrmMain::Dansk1Click() { SelectDictionary(3); }
void TfrmMain::Engelsk1Click() { SelectDictionary(4); }
void TfrmMain::Spansk1Click() { SelectDictionary(5); }
void TfrmMain::Svensk1Click() { SelectDictionary(6); }
void TfrmMain::Svensk2Click() { SelectDictionary(6); }
void TfrmMain::Crossworddictionary1Click() { SelectDictionary(1); }
void TfrmMain::Normal1Click() { SelectDictionary(2); }

void TfrmMain::Exit1Click() { close(); }

void TfrmMain::About1Click() { ShowSplash(true, true, this); }

void TfrmMain::FormActivate() {
    if (!FirstActivation) return;
    FirstActivation = false;
    if (const TabControls c = FindTabControls(ActiveSheet()); c.Edit) c.Edit->setFocus();
    if (QuickStartEnabled && !AdvancedMode && !DemoModeOn() && ShowQuickStart) ShowQuickStart();
}

void TfrmMain::FormDestroy() {
    if (FFormDestroyed) return;
    FFormDestroyed = true;
    Timer1->stop();
    // A file that was never opened cannot be closed cleanly either: after a load
    // that found no files nothing is saved.
    const bool closedCleanly = FDictionary->IsOpen() && FDictionary->CloseFiles();
    if (closedCleanly) SaveSettings();
}
