#include "solver/app/MainUnit.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "shared/ComRegUnit.h"
#include "shared/CommonUnit.h"
#include "solver/app/AnsiText.h"
#include "solver/app/DictionarySelection.h"
#include "solver/app/LetImg.h"
#include "solver/app/QtDialogs.h"
#include "solver/app/Unit2.h"
#include "solver/engine/ResultTabs.h"
#include "solver/engine/SearchRun.h"
#include "solver/engine/SearchTexts.h"
#include "solver/engine/SynonymLookup.h"

int LastKeyDown = 0;
TfrmMain* frmMain = nullptr;

namespace {

bool gDemoMode = false;
std::function<void()> gTerminateHandler;

constexpr int kToolbarHeight = 25;
constexpr int kSpeedButtonSize = 25;
constexpr int kSplitterWidth = 4;
constexpr int kSplitterMargin = 10;
// The event queue is looked at no more often than this while a search runs.
constexpr int kPollIntervalMs = 20;

// Windows virtual key codes the window acts on.
constexpr int VkBack = 8;
constexpr int VkTab = 9;
constexpr int VkReturn = 13;
constexpr int VkEscape = 27;
constexpr int VkSpace = 32;
constexpr int VkEnd = 35;
constexpr int VkDown = 40;
constexpr int VkDelete = 46;

// The virtual key of the OEM keys, for characters without a key code of their own.
constexpr int kVkOem = 0xDE;

// The Windows virtual key code of a Qt key.
int VirtualKeyOf(const QKeyEvent* event) {
    const int key = event->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return key;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 112 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace:
            return VkBack;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VkTab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VkReturn;
        case Qt::Key_Shift:
            return 16;
        case Qt::Key_Control:
            return 17;
        case Qt::Key_Alt:
            return 18;
        case Qt::Key_Pause:
            return 19;
        case Qt::Key_CapsLock:
            return 20;
        case Qt::Key_Escape:
            return VkEscape;
        case Qt::Key_Space:
            return VkSpace;
        case Qt::Key_PageUp:
            return 33;
        case Qt::Key_PageDown:
            return 34;
        case Qt::Key_End:
            return 35;
        case Qt::Key_Home:
            return 36;
        case Qt::Key_Left:
            return 37;
        case Qt::Key_Up:
            return 38;
        case Qt::Key_Right:
            return 39;
        case Qt::Key_Down:
            return 40;
        case Qt::Key_Insert:
            return 45;
        case Qt::Key_Delete:
            return VkDelete;
        case Qt::Key_Asterisk:
            return 106;
        case Qt::Key_Plus:
            return 187;
        case Qt::Key_Comma:
            return 188;
        case Qt::Key_Minus:
            return 189;
        case Qt::Key_Period:
            return 190;
        case Qt::Key_Question:
        case Qt::Key_Slash:
            return 191;
        default:
            // Other characters (#, $, %, &, ', (, Æ ...) sit on the keyboard's OEM keys.
            // Their Qt codes must not pass for virtual keys: '#' is 35, which is End.
            return key > 0x20 && key < 0x100 ? kVkOem : 0;
    }
}

// One icon in the sizes a toolbar needs, drawn by paint(painter, side).
QIcon DrawnIcon(const std::function<void(QPainter&, int)>& paint) {
    QIcon icon;
    for (int side : {16, 24, 32, 48}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter, side);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The desktop theme's icon when it has one, else the drawn glyph.
QIcon ThemeIcon(const char* name, const std::function<void(QPainter&, int)>& fallback) {
    const QString themeName = QString::fromLatin1(name);
    if (QIcon::hasThemeIcon(themeName)) return QIcon::fromTheme(themeName);
    return DrawnIcon(fallback);
}

const QColor kGlyphInk(0x30, 0x30, 0x30);
const QColor kGlyphAccent(0x2a, 0x6f, 0xc9);

void PaintFontGlyph(QPainter& p, int s) {
    QFont f(QStringLiteral("Serif"));
    f.setPixelSize(s * 3 / 4);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kGlyphInk);
    p.drawText(QRect(0, 0, s * 2 / 3, s), Qt::AlignCenter, QStringLiteral("A"));
    f.setPixelSize(s / 2);
    p.setFont(f);
    p.setPen(kGlyphAccent);
    p.drawText(QRect(s / 2, s / 4, s / 2, s * 3 / 4), Qt::AlignCenter, QStringLiteral("a"));
}

void PaintPrintGlyph(QPainter& p, int s) {
    const qreal u = s / 16.0;
    p.setPen(QPen(kGlyphInk, u));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4 * u, 1.5 * u, 8 * u, 5 * u));
    p.setBrush(QColor(0xd0, 0xd0, 0xd0));
    p.drawRoundedRect(QRectF(1.5 * u, 6 * u, 13 * u, 6 * u), u, u);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4 * u, 10 * u, 8 * u, 4.5 * u));
    p.setPen(QPen(kGlyphAccent, u));
    p.drawLine(QPointF(5.5 * u, 12 * u), QPointF(10.5 * u, 12 * u));
}

void PaintPanesGlyph(QPainter& p, int s, bool on) {
    const qreal u = s / 16.0;
    p.setPen(QPen(kGlyphInk, u));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5 * u, 2.5 * u, 13 * u, 11 * u));
    p.drawLine(QPointF(9.5 * u, 2.5 * u), QPointF(9.5 * u, 13.5 * u));
    if (on) {
        p.setBrush(kGlyphAccent);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(10.2 * u, 3.2 * u, 3.6 * u, 9.6 * u));
        p.setPen(QPen(kGlyphInk, u * 0.8));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(3 * u, (5 + 2.5 * i) * u), QPointF(8 * u, (5 + 2.5 * i) * u));
    } else {
        p.setPen(QPen(kGlyphInk, u * 0.8));
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(3 * u, (5 + 2.5 * i) * u), QPointF(8 * u, (5 + 2.5 * i) * u));
        p.setPen(QPen(QColor(0xc0, 0x30, 0x30), 1.3 * u));
        p.drawLine(QPointF(10.5 * u, 4 * u), QPointF(13.5 * u, 12 * u));
    }
}

void PaintCellsGlyph(QPainter& p, int s) {
    const qreal u = s / 16.0;
    p.setPen(QPen(kGlyphInk, u * 0.8));
    for (int i = 0; i < 3; ++i) {
        p.setBrush(i == 1 ? QColor(0xff, 0xe0, 0x40) : QColor(Qt::white));
        p.drawRoundedRect(QRectF((0.8 + 5 * i) * u, 5 * u, 4.4 * u, 6 * u), u, u);
    }
    QFont f;
    f.setPixelSize(static_cast<int>(4.5 * u));
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(0.8 * u, 5 * u, 4.4 * u, 6 * u), Qt::AlignCenter, QStringLiteral("A"));
    p.drawText(QRectF(5.8 * u, 5 * u, 4.4 * u, 6 * u), Qt::AlignCenter, QStringLiteral("#"));
    p.drawText(QRectF(10.8 * u, 5 * u, 4.4 * u, 6 * u), Qt::AlignCenter, QStringLiteral("?"));
}

void PaintFindGlyph(QPainter& p, int s) {
    const qreal u = s / 16.0;
    p.setPen(QPen(kGlyphInk, 1.6 * u));
    p.setBrush(QColor(0xe8, 0xf1, 0xfb));
    p.drawEllipse(QRectF(2 * u, 2 * u, 8 * u, 8 * u));
    p.setPen(QPen(kGlyphInk, 2.6 * u, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9.2 * u, 9.2 * u), QPointF(14 * u, 14 * u));
}

void PaintHelpGlyph(QPainter& p, int s) {
    const qreal u = s / 16.0;
    p.setPen(Qt::NoPen);
    p.setBrush(kGlyphAccent);
    p.drawEllipse(QRectF(1 * u, 1 * u, 14 * u, 14 * u));
    QFont f;
    f.setPixelSize(static_cast<int>(11 * u));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("?"));
}

QString NotFoundText(int language) {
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

bool DemoModeOn() { return gDemoMode; }
void SetDemoMode(bool on) { gDemoMode = on; }

bool TFontDialog::Execute(QWidget* parent) {
    app::FontSpec chosen = Font;
    if (!app::CurrentAppDialogs().ExecuteFontDialog(parent, chosen)) return false;
    Font = chosen;
    return true;
}

bool TPrintDialog::Execute(QWidget* parent) {
    return app::CurrentAppDialogs().ExecutePrintDialog(parent);
}

// --- The search run's event filter ---------------------------------------------

SearchRunFilter::SearchRunFilter(bool& abort) : FAbort(abort) { qApp->installEventFilter(this); }

SearchRunFilter::~SearchRunFilter() {
    qApp->removeEventFilter(this);
    for (auto& held : FHeld)
        if (held.receiver) QCoreApplication::postEvent(held.receiver, held.event.release());
}

bool SearchRunFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) FAbort = true;
            return true;
        case QEvent::ShortcutOverride:
            // Accepted, so that no menu shortcut fires; the key press that follows is
            // swallowed above.
            event->accept();
            return true;
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
            FHeld.push_back({QPointer<QObject>(watched), std::unique_ptr<QEvent>(event->clone())});
            return true;
        default:
            return false;
    }
}

// The result memo of the chosen tab as the scan's sink. Lines are kept here and
// shown at every poll and at the end: a memo edit per word would cost more than the
// scan itself.
class TfrmMain::MemoSink : public engine::SearchSink {
  public:
    MemoSink(TfrmMain& form, QPlainTextEdit* memo) : FForm(form), FMemo(memo) {
        FPollClock.start();
    }

    void ClearLines() override {
        FLines.clear();
        FDirty = false;
        if (FMemo) {
            FMemo->clear();
            FMemo->repaint();
        }
    }
    void AddLine(const std::string& line) override {
        FLines.push_back(line);
        FDirty = true;
    }
    std::string Line(int row) const override {
        if (row < 0 || static_cast<size_t>(row) >= FLines.size()) return {};
        return FLines[static_cast<size_t>(row)];
    }
    void SetLine(int row, const std::string& line) override {
        if (row < 0) return;
        if (static_cast<size_t>(row) >= FLines.size()) FLines.resize(static_cast<size_t>(row) + 1);
        FLines[static_cast<size_t>(row)] = line;
        FDirty = true;
    }
    void SetProgress(int position) override {
        if (FForm.ProgressBar1->value() != position) FForm.ProgressBar1->setValue(position);
    }
    bool AbortRequested() override {
        if (FForm.FAbortSearch) return true;
        // A clock read per record would cost more than the record.
        if (++FCalls < 2048) return false;
        FCalls = 0;
        if (FPollClock.elapsed() < kPollIntervalMs) return false;
        Flush();
        QCoreApplication::processEvents(QEventLoop::AllEvents, kPollIntervalMs / 2);
        FPollClock.restart();
        return FForm.FAbortSearch;
    }
    bool HasMemo() const override { return FMemo != nullptr; }
    void ShowInternalError(const std::string& text) override {
        platform::CurrentDialogs().MessageBox(FForm.FProductTitle.toStdString(),
                                              platform::AnsiToUtf8(text), platform::MsgButtons::Ok,
                                              platform::MsgIcon::Error);
    }

    void Flush() {
        if (!FDirty || !FMemo) return;
        FDirty = false;
        std::string all;
        for (size_t i = 0; i < FLines.size(); ++i) {
            if (i) all += '\n';
            all += FLines[i];
        }
        FMemo->setPlainText(AnsiToQString(all));
    }

  private:
    TfrmMain& FForm;
    QPlainTextEdit* FMemo;
    std::vector<std::string> FLines;
    bool FDirty = false;
    int FCalls = 0;
    QElapsedTimer FPollClock;
};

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
    spdbtnFont->setIcon(ThemeIcon("preferences-desktop-font", PaintFontGlyph));
    sbPrint->setIcon(ThemeIcon("document-print", PaintPrintGlyph));
    {
        // Two glyphs: the panel shown (down) and hidden (up).
        QIcon synonyms;
        const QIcon on = DrawnIcon([](QPainter& p, int s) { PaintPanesGlyph(p, s, true); });
        const QIcon off = DrawnIcon([](QPainter& p, int s) { PaintPanesGlyph(p, s, false); });
        for (int side : {16, 24, 32, 48}) {
            synonyms.addPixmap(on.pixmap(side, side), QIcon::Normal, QIcon::On);
            synonyms.addPixmap(off.pixmap(side, side), QIcon::Normal, QIcon::Off);
        }
        sbSynonyms->setIcon(synonyms);
    }
    sbSynonyms->setCheckable(true);
    sbSynonyms->setChecked(true);
    spbtnSearch->setIcon(DrawnIcon(PaintCellsGlyph));
    spbtnSearch->setCheckable(true);
    spbtnSearch->setChecked(false);
    sbHelp->setIcon(ThemeIcon("help-browser", PaintHelpGlyph));

    struct Nav {
        QToolButton** button;
        const char* name;
        const char* caption;
        int width;
    };
    for (const Nav& nav : {Nav{&sbFirst, "sbFirst", "<<", 25}, Nav{&sbPrev, "sbPrev", "<", 25},
                           Nav{&sbSort, "sbSort", "Sort", 35}, Nav{&sbNext, "sbNext", ">", 25},
                           Nav{&sbLast, "sbLast", ">>", 25}}) {
        QToolButton* b = MakeSpeedButton(Panel5, nav.name, 0, nav.width);
        b->setText(QString::fromLatin1(nav.caption));
        b->setFont(font12);
        b->setAutoRaise(false);
        b->setEnabled(false);
        *nav.button = b;
    }

    connect(spdbtnFont, &QToolButton::clicked, this, &TfrmMain::spdbtnFontClick);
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
    bitbtnSeachImage->setIcon(ThemeIcon("edit-find", PaintFindGlyph));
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
    connect(On1, &QAction::triggered, this, &TfrmMain::On1Click);
    connect(Off1, &QAction::triggered, this, &TfrmMain::Off1Click);
    connect(HelpTopics1, &QAction::triggered, this, &TfrmMain::HelpTopics1Click);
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

// --- Texts --------------------------------------------------------------------------

void TfrmMain::SetTexts() {
    TextSearch = QStringLiteral("Search");
    TextSynonyms = QStringLiteral("Synonyms");
    const int language = shared::GetMainLanguage();
    const engine::SearchEndTexts endTexts = engine::SearchEndTextsFor(language);
    TextMoreWords = AnsiToQString(endTexts.TextMoreWords);
    TextNoWords = AnsiToQString(endTexts.TextNoWords);
    TextAborted = AnsiToQString(endTexts.TextAborted);

    struct MenuTexts {
        const char *file, *print, *exit, *dictionary, *danish, *english, *spanish, *germanCrossword,
            *germanNormal, *swedish, *setup, *font, *numWords, *words, *search, *simple, *advanced,
            *synonyms, *on, *off, *help, *helpTopics, *about;
    };
    struct Hints {
        const char *font, *print, *synonyms, *searchType, *help, *sort;
    };
    MenuTexts m{"&File",           "&Print",      "E&xit",   "Dictionary",
                "Danish",          "English",     "Spanish", "GermanCrossWord",
                "GermanNormal",    "Svensk",      "&Setup",  "Font",
                "No of Words",     "Words",       "Search",  "Simple Search",
                "Advanced Search", "Synonyms",    "On",      "Off",
                "&Help",           "Help Topics", "About..."};
    Hints h{"Change font",           "Print",     "Synonyms on/off",
            "Change type of search", "Show Help", "Sort"};
    const char* search = "Search";
    const char* synonyms = "Synonyms";
    switch (language) {
        case shared::kLangDanish:
            FApplicationTitle = QStringLiteral("Rizar");
            FProductTitle = QStringLiteral("Rizar - Krydsordshjælp");
            m = {"&Filer",          "&Udskriv",      "&Afslut",    "Ordbog",
                 "Dansk",           "Engelsk",       "Spansk",     "Tysk Deriz iz Iviza",
                 "Tysk Normal",     "Svensk",        "&Opsætning", "Skrifttype",
                 "Antal ord",       "ord",           "Søg",        "Simpel Søgning",
                 "Udvidet Søgning", "Synonymer",     "Til",        "Fra",
                 "&Hjælp",          "Emner i hjælp", "Om..."};
            h = {"Skift skrifttype",  "Udskriv",
                 "Synonymer til/fra", "Skift mellem udvidet og simpel søgning",
                 "Vis hjælp",         "Sort"};
            search = "Søg";
            synonyms = "Synonymer";
            break;
        case shared::kLangGerman:
            FApplicationTitle = QStringLiteral("Vader");
            FProductTitle = QStringLiteral("Vader - Kreuzworthilfe");
            m = {"&Datei",
                 "&Drucken",
                 "&Beenden",
                 "Wörterbuch",
                 "Dänisch",
                 "Englisch",
                 "Spanisch",
                 "Vudididodozarivwörterbuch",
                 "Normales Wörterbuch",
                 "Schwedisch",
                 "Voreinstellungen",
                 "Schrift",
                 "Wortanzahl",
                 "Wörter",
                 "Suchentyp",
                 "Einfaches Suchen",
                 "Fortgeschrittenes Suchen",
                 "Synonyme",
                 "Ein",
                 "Aus",
                 "?",
                 "Hilfsthemen",
                 "Info..."};
            h = {"Change schrift",   "Drucken",
                 "Synonyme ein/aus", "Einfaches/Fortgeschrittenes Suchen",
                 "Hilfsthemen",      "Sort"};
            search = "Suchen";
            synonyms = "Synonyme";
            break;
        case shared::kLangSpanish:
            FApplicationTitle = QStringLiteral("Tarvix");
            FProductTitle = QStringLiteral("Tarvix - Ayuda para crucigramas");
            m = {"&Files",
                 "&Copiar",
                 "Cerrar",
                 "Diccionario",
                 "Danés",
                 "Inglés",
                 "Español",
                 "Alman de crucigramas",
                 "Alman",
                 "Sueco",
                 "&Opciones",
                 "Fuente",
                 "Numero de palabras",
                 "palabras",
                 "Buscar",
                 "Búsqueda simple",
                 "Búsqueda ampliada",
                 "Sinónimos",
                 "Con",
                 "Sin",
                 "&Ayuda",
                 "Tema de ayuda",
                 "Acerca de Buscador"};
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
    QCoreApplication::setApplicationName(FApplicationTitle);
    setWindowTitle(FProductTitle);
    shared::SetApplicationHelpFile(shared::GetProgramDir() + shared::HelpFileName(language));

    auto u = [](const char* s) { return QString::fromUtf8(s); };
    File1->setTitle(u(m.file));
    Print2->setText(u(m.print));
    Print1->setText(u(m.print));
    Exit1->setText(u(m.exit));
    Language1->setTitle(u(m.dictionary));
    Dansk1->setText(u(m.danish));
    Engelsk1->setText(u(m.english));
    Spansk1->setText(u(m.spanish));
    GermanCrossWord1->setText(u(m.germanCrossword));
    GermanNormal1->setText(u(m.germanNormal));
    Svensk2->setText(u(m.swedish));
    Instilling1->setTitle(u(m.setup));
    Font1->setText(u(m.font));
    ChooseNumOfWords->setTitle(u(m.numWords));
    for (QAction* a : {TenWords, TwentyWords, FiftyWords, N100Words1, N200Words1, N400Words1}) {
        const int tag = a->property("tag").toInt();
        // " 10 Words": the blank keeps the two-digit sizes in line with the others.
        a->setText(QStringLiteral("%1 %2").arg(tag, 3).arg(u(m.words)));
    }
    Search1->setTitle(u(m.search));
    SimpleSearch1->setText(u(m.simple));
    AdvancedSearch1->setText(u(m.advanced));
    Synonyms1->setTitle(u(m.synonyms));
    On1->setText(u(m.on));
    Off1->setText(u(m.off));
    Help1->setTitle(u(m.help));
    HelpTopics1->setText(u(m.helpTopics));
    About1->setText(u(m.about));

    spdbtnFont->setToolTip(u(h.font));
    sbPrint->setToolTip(u(h.print));
    sbSynonyms->setToolTip(u(h.synonyms));
    spbtnSearch->setToolTip(u(h.searchType));
    sbHelp->setToolTip(u(h.help));
    sbSort->setText(u(h.sort));
    lblSynonyms->setText(TextSynonyms + QStringLiteral(":"));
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
}

void TfrmMain::BuildResultPages() {
    // PageControl1 fills panLeft; its own layout has not run while the window is hidden.
    const int topHeight = panLeft->height() / 8;
    const int inputWidth = centralWidget()->width() / 6;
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

void TfrmMain::sbSynonymsClick() {
    const bool visible = panSplitter->isHidden();
    panSplitter->setVisible(visible);
    panRight->setVisible(visible);
    if (visible) {
        panSplitter->setProperty("tag", 1);
        panSplitterMouseMove(0);
        panSplitterMouseUp(Qt::LeftButton);
    } else {
        panLeft->resize(centralWidget()->width(), panLeft->height());
    }
    sbSynonyms->setChecked(visible);
    On1->setChecked(visible);
    Off1->setChecked(!visible);
    if (sbHelp->x() + sbHelp->width() + 10 < sbFirst->x()) {
        for (QToolButton* b : {sbFirst, sbPrev, sbSort, sbNext, sbLast})
            b->setVisible(sbSynonyms->isChecked());
    }
}

void TfrmMain::On1Click() {
    if (!sbSynonyms->isChecked()) sbSynonymsClick();
    On1->setChecked(sbSynonyms->isChecked());
}

void TfrmMain::Off1Click() {
    if (sbSynonyms->isChecked()) sbSynonymsClick();
    Off1->setChecked(!sbSynonyms->isChecked());
}

// --- Keys -----------------------------------------------------------------------------

bool TfrmMain::FormKeyDown(int key) {
    LastKeyDown = key;
    if (key == VkReturn) {
        const TabControls c = FindTabControls(ActiveSheet());
        engine::LetterSets sets{};
        std::string mask;
        if (AdvancedMode) {
            if (!c.Row) return true;
            mask = c.Row->GetMask(sets);
        } else {
            if (!c.Edit) return true;
            mask = QStringToAnsi(c.Edit->text());
        }
        RunSearch(true, mask, sets);
        return true;
    }
    if (AdvancedMode && ((key >= VkEnd && key <= VkDown) || key == VkDelete)) {
        if (const TabControls c = FindTabControls(ActiveSheet()); c.Row) c.Row->HandleKey(key, 0);
        return true;
    }
    return false;
}

void TfrmMain::FormKeyPress(unsigned char character) {
    if (!AdvancedMode) return;
    if (const TabControls c = FindTabControls(ActiveSheet()); c.Row)
        c.Row->HandleKey(LastKeyDown, character);
}

unsigned char TfrmMain::EditKeyPress(unsigned char character) const {
    const unsigned char upper = platform::AnsiUpper(character);
    if (upper <= 31) return upper;
    if (upper == '*' || upper == '?' || FDictionary->Letters().HasLetter(upper)) return upper;
    return 0;
}

bool TfrmMain::HandleKeyEvent(QObject* watched, QKeyEvent* event) {
    // A key the control ignored travels on to its parents; it was routed already.
    if (event == FLastKeyEvent && FLastKeyType == event->type() && FLastKeyCode == event->key() &&
        FLastKeyReceiver && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isAncestorOf(
            qobject_cast<QWidget*>(FLastKeyReceiver.data())))
        return false;
    FLastKeyEvent = event;
    FLastKeyType = event->type();
    FLastKeyCode = event->key();
    FLastKeyReceiver = watched;

    if (FormKeyDown(VirtualKeyOf(event))) return true;

    // Characters as a typed character reaches a control: printable text and the
    // control characters; Delete and the like are keys, not characters.
    const QString text = event->text();
    if (text.isEmpty() || event->key() == Qt::Key_Delete) return false;
    std::string characters;
    std::vector<bool> representable;
    for (char32_t cp : text.toUcs4()) {
        if (cp == 0x7F) return false;
        const int ansi = platform::CodePointToAnsi(cp);
        characters.push_back(static_cast<char>(ansi < 0 ? 0 : ansi));
        representable.push_back(ansi >= 0);
    }

    for (size_t i = 0; i < characters.size(); ++i)
        if (representable[i]) FormKeyPress(static_cast<unsigned char>(characters[i]));

    auto* edit = qobject_cast<QLineEdit*>(watched);
    const bool isInputLine =
        edit && std::find(FInputLines.begin(), FInputLines.end(), edit) != FInputLines.end();
    if (!isInputLine) {
        // In advanced mode the letter row took the characters; nothing else here
        // wants them.
        if (AdvancedMode) return true;
        // A key that reaches the window itself found no focused control (it came
        // before the window was activated): it was meant for the input line.
        if (watched == this) {
            if (const TabControls c = FindTabControls(ActiveSheet()); c.Edit) {
                c.Edit->setFocus();
                QKeyEvent forwarded(event->type(), event->key(), event->modifiers(), event->text(),
                                    event->isAutoRepeat(), static_cast<ushort>(event->count()));
                QCoreApplication::sendEvent(c.Edit, &forwarded);
                return true;
            }
        }
        return false;
    }
    std::string accepted;
    bool changed = false;
    for (size_t i = 0; i < characters.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(characters[i]);
        const unsigned char result = representable[i] ? EditKeyPress(c) : 0;
        if (result != c || !representable[i]) changed = true;
        if (result) accepted.push_back(static_cast<char>(result));
    }
    if (!changed) return false;
    // Control characters reach here only together with printable ones (input
    // methods); the line edits them itself otherwise.
    std::string printable;
    for (char c : accepted)
        if (static_cast<unsigned char>(c) > 31) printable.push_back(c);
    if (!printable.empty()) edit->insert(AnsiToQString(printable));
    return true;
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            if (!watched->isWidgetType()) return false;
            auto* widget = static_cast<QWidget*>(watched);
            if (widget != this && !isAncestorOf(widget)) return false;
            if (FSearching) return false;
            return HandleKeyEvent(watched, static_cast<QKeyEvent*>(event));
        }
        case QEvent::Resize:
            if (watched == centralWidget()) {
                FormResize();
            } else if (watched == pButtonPanel) {
                LayoutStatusStrip();
            } else if (auto* frame = qobject_cast<QFrame*>(watched);
                       frame &&
                       std::find(FTopPanels.begin(), FTopPanels.end(), frame) != FTopPanels.end()) {
                TopPanelResize();
            }
            return false;
        case QEvent::MouseButtonPress:
            if (watched == panSplitter) {
                panSplitterMouseDown(static_cast<QMouseEvent*>(event)->button());
                return true;
            }
            return false;
        case QEvent::MouseMove:
            if (watched == panSplitter) {
                panSplitterMouseMove(
                    static_cast<int>(static_cast<QMouseEvent*>(event)->position().x()));
                return true;
            }
            return false;
        case QEvent::MouseButtonRelease:
            if (watched == panSplitter) {
                panSplitterMouseUp(static_cast<QMouseEvent*>(event)->button());
                return true;
            }
            return false;
        case QEvent::MouseButtonDblClick:
            // Instead of the text widget's own word selection: the handlers want the
            // blank-delimited word, "(s)" and punctuation included.
            if (QPlainTextEdit* memo = DoubleClickMemo(watched)) {
                auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() != Qt::LeftButton) return false;
                MemoDoubleClickAt(memo, mouse->position().toPoint());
                return true;
            }
            return false;
        default:
            return false;
    }
}

void TfrmMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
    QMainWindow::changeEvent(event);
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (FSearching) {
        // The run ends first; the window closes right after it.
        event->ignore();
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    QMainWindow::closeEvent(event);
}

// --- Handlers -------------------------------------------------------------------------

void TfrmMain::TopButtonClick() { TopButtonClickFrom(sender()); }

void TfrmMain::TopButtonClickFrom(QObject* sender) {
    auto* button = qobject_cast<QPushButton*>(sender);
    if (!button) return;
    FSynonymPager->ForgetGroup();
    RenderSynonyms(false);
    QWidget* panel = button->parentWidget();
    if (!panel) return;
    QLineEdit* edit = panel->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    auto* row = panel->findChild<TLetInputScrollBox*>(QString(), Qt::FindDirectChildrenOnly);
    if (!edit || !row) return;
    engine::LetterSets sets{};
    const std::string mask = AdvancedMode ? row->GetMask(sets) : QStringToAnsi(edit->text());
    RunSearch(true, mask, sets);
}

void TfrmMain::PageControl1Change(int index) {
    if (FChangingPage) return;
    FSynonymPager->ForgetGroup();
    RenderSynonyms(false);
    const TabControls c = FindTabControls(PageControl1->widget(index));
    if (c.Edit && c.Row) {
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
    AdvancedMode = true;
    for (QWidget* sheet : TabSheets)
        if (const TabControls c = FindTabControls(sheet); c.Row) c.Row->show();
    TopPanelResize();
    spbtnSearch->setChecked(true);
}

void TfrmMain::SimpleSearch1Click() {
    SimpleSearch1->setChecked(true);
    AdvancedSearch1->setChecked(false);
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

// --- Settings ---------------------------------------------------------------------------

void TfrmMain::ApplyFont(const app::FontSpec& font) {
    FResultFont = app::ToQFont(font);
    FResultColor = app::ColorFromValue(font.Color);
    for (QWidget* sheet : TabSheets)
        if (QPlainTextEdit* memo = FindTabMemo(sheet)) StyleMemo(memo);
    StyleMemo(Memo1);
    FontDialog1->Font = font;
}

void TfrmMain::StyleMemo(QPlainTextEdit* memo) {
    memo->setFont(FResultFont);
    QPalette pal = memo->palette();
    pal.setColor(QPalette::Text, FResultColor);
    memo->setPalette(pal);
    // Columns are padded to equal widths and then aligned by one tab; short tab
    // stops keep the gaps between columns narrow.
    const QFontMetricsF fm(FResultFont);
    memo->setTabStopDistance(4 * fm.averageCharWidth());
}

void TfrmMain::LoadSettings() {
    const app::StoredSettings s = app::ReadSettings();
    DictLanguageTag = s.DictLanguageTag;
    if (s.Font) ApplyFont(*s.Font);

    WordLimit = s.WordLimit;
    for (QAction* a : {TenWords, TwentyWords, FiftyWords, N100Words1, N200Words1, N400Words1})
        if (a->property("tag").toInt() == WordLimit) SetDefaultItem(a);

    SimpleSearch1Click();
    if (s.AdvancedMode && !DemoModeOn()) AdvancedSearch1Click();

    QuickStartEnabled = s.QuickStartEnabled;
    DictionaryNumber = s.DictionaryNumber;
}

void TfrmMain::SaveSettings() {
    app::StoredSettings s;
    s.DictLanguageTag = DictLanguageTag;
    s.WordLimit = WordLimit;
    s.AdvancedMode = AdvancedMode;
    s.QuickStartEnabled = QuickStartEnabled;
    s.DictionaryNumber = DictionaryNumber;
    app::WriteSettings(s, FontDialog1->Font);
}

// --- Dictionaries -----------------------------------------------------------------------

void TfrmMain::ClearAllMemos() {
    // Memo1 goes with the pager's page, its group and its links: their offsets
    // belong to the files just closed.
    FSynonymPager->DictionaryLoaded();
    RenderSynonyms(true);
    for (QWidget* sheet : TabSheets)
        if (QPlainTextEdit* memo = FindTabMemo(sheet)) memo->clear();
}

void TfrmMain::ShowLoadError(const std::string& text) {
    platform::CurrentDialogs().MessageBox(FApplicationTitle.toStdString(),
                                          platform::AnsiToUtf8(text), platform::MsgButtons::Ok,
                                          platform::MsgIcon::Error);
}

void TfrmMain::OpenDictionary(const std::string& wordBase, const std::string& synonymBase1,
                              const std::string& synonymBase2) {
    platform::Dialogs& dialogs = platform::CurrentDialogs();
    for (;;) {
        dialogs.SetScreenCursor(platform::CursorShape::Hourglass);
        engine::Dictionary::OpenResult result;
        try {
            result = FDictionary->Open(wordBase, synonymBase1, synonymBase2,
                                       shared::GetDictionaryLanguage(), shared::GetProgramDir(),
                                       shared::ReadProductString("Tarvix", "InstallDir", "Path"));
        } catch (const std::exception& error) {
            // The load ends here; what was read of the alphabet and index stays, and
            // the window goes on with it. The memos keep their text, but no link in
            // them may lead into the files now open: those are another dictionary's.
            ForgetLinks();
            dialogs.SetScreenCursor(platform::CursorShape::Default);
            ShowLoadError(error.what());
            return;
        }
        if (result == engine::Dictionary::OpenResult::Ok) break;
        const platform::MsgResult answer = dialogs.MessageBox(
            FProductTitle.toStdString(), NotFoundText(shared::GetMainLanguage()).toStdString(),
            platform::MsgButtons::OkCancel, platform::MsgIcon::Error);
        if (answer != platform::MsgResult::Ok) {
            ApplicationTerminate();
            dialogs.SetScreenCursor(platform::CursorShape::Default);
            return;
        }
    }
    ClearAllMemos();
    dialogs.SetScreenCursor(platform::CursorShape::Default);
}

void TfrmMain::SelectDictionary(int number) {
    DictionaryNumber = number;
    const app::DictionaryInfo& info = app::DictionaryByNumber(number);
    shared::SetDictionaryLanguage(info.LanguageCode);
    struct Item {
        QAction* item;
        QAction* hidden;
        int number;
    };
    const Item items[] = {{GermanCrossWord1, Crossworddictionary1, 1},
                          {GermanNormal1, Normal1, 2},
                          {Dansk1, nullptr, 3},
                          {Engelsk1, nullptr, 4},
                          {Spansk1, nullptr, 5},
                          {Svensk2, nullptr, 6}};
    for (const Item& i : items) {
        i.item->setChecked(i.number == info.Number);
        if (i.hidden) i.hidden->setChecked(i.number == info.Number);
    }
    UseSynonymFile1 = true;
    OpenDictionary(info.WordBase, info.SynonymBase1, info.SynonymBase2);
    LetterGridBuilt = false;
    for (const Item& i : items) i.item->setEnabled(app::WordFileAvailable(i.number));
}

// --- The search -----------------------------------------------------------------------

void TfrmMain::RunSearch(bool beep, const std::string& mask, const engine::LetterSets& sets) {
    // One run at a time: keys are swallowed during a run, but the timer's
    // demonstration step and nested handlers must not start a second one.
    if (FSearching) return;
    FSearching = true;
    FAbortSearch = false;
    platform::Dialogs& dialogs = platform::CurrentDialogs();
    const int language = shared::GetMainLanguage();

    dialogs.SetScreenCursor(platform::CursorShape::Hourglass);
    mmo2EscText->appendPlainText(AnsiToQString(engine::EscapeHint(language)));

    const engine::PreparedSearch prepared = engine::PrepareSearch(mask, sets, AdvancedMode);

    const TabControls active = FindTabControls(ActiveSheet());
    if (!AdvancedMode) {
        SearchMask = prepared.mask;
        SearchSets = {};
    } else if (active.Row) {
        SearchMask = prepared.mask;
        SearchSets = prepared.sets;
        active.Row->SetMask(CellMask, CellSets);
    }

    setCursor(Qt::WaitCursor);

    engine::ResultTabs ring;
    ring.TabsInUse = TabsInUse;
    ring.CurrentTab = CurrentTab;
    const engine::ResultTabs::Choice choice = ring.ChooseTab(PageControl1->tabText(0).isEmpty());
    TabsInUse = ring.TabsInUse;
    CurrentTab = ring.CurrentTab;
    FChangingPage = true;
    if (choice.opened) PageControl1->setTabVisible(choice.tab, true);
    SetTabCaption(choice.tab, AnsiToQString(prepared.mask));
    PageControl1->setCurrentIndex(choice.tab);
    FChangingPage = false;

    TabWordLinks[static_cast<size_t>(choice.tab)].Clear();

    QWidget* sheet = TabSheets[static_cast<size_t>(choice.tab)];
    const TabControls target = FindTabControls(sheet);
    TopPanelResize();
    if (target.Button) target.Button->update();
    if (target.Edit) {
        target.Edit->setText(AnsiToQString(prepared.mask));
        target.Edit->setFocus();
    }
    if (target.Row) {
        target.Row->SetMask(SearchMask, SearchSets);
        CellMask = target.Row->GetMask(CellSets);
        target.Row->Repaint();
    }

    QPlainTextEdit* memo = FindTabMemo(sheet);
    std::array<int, 256> advance{};
    {
        const QFontMetrics fm(FResultFont);
        for (int c = 0; c < 256; ++c)
            advance[static_cast<size_t>(c)] = fm.horizontalAdvance(QString(QChar(
                static_cast<char16_t>(platform::AnsiToCodePoint(static_cast<unsigned char>(c))))));
        // A TAB is measured as the blank it starts with; the memo's tab stops
        // align the columns after the padding.
        advance['\t'] = advance[' '];
    }
    engine::SearchOptions options;
    options.wordLimit = WordLimit;
    options.synonymsOn = sbSynonyms->isChecked();
    options.layoutColumns = true;
    // The columns are fitted to the memo's whole width, frame and scroll bars
    // included, as the page sizes were designed against.
    options.memoWidth = memo ? memo->width() : 0;
    options.measure = [&advance](std::string_view text) {
        int width = 0;
        for (unsigned char c : text) width += advance[c];
        return width;
    };
    options.texts = {QStringToAnsi(TextMoreWords), QStringToAnsi(TextNoWords),
                     QStringToAnsi(TextAborted)};
    options.internalErrorText = engine::InternalErrorText(language);

    std::string failure;
    {
        MemoSink sink(*this, memo);
        SearchRunFilter filter(FAbortSearch);
        try {
            engine::ExecuteSearch(*FDictionary, prepared, options,
                                  TabWordLinks[static_cast<size_t>(choice.tab)], sink);
        } catch (const std::exception& error) {
            failure = error.what();
        }
        sink.Flush();
        if (memo) memo->repaint();
        ProgressBar1->repaint();

        platform::Sleep(200);
        unsetCursor();
        mmo2EscText->clear();
        if (beep && !DemoModeOn()) dialogs.Beep();
        ProgressBar1->setValue(ProgressBar1->minimum());
        dialogs.SetScreenCursor(platform::CursorShape::Default);
        // Held mouse input is delivered when the filter goes.
    }
    FSearching = false;
    if (!failure.empty()) ShowLoadError(failure);
}

// --- Synonyms ---------------------------------------------------------------------------

namespace {

// A memo's text as Windows-1252, one byte per QChar, so that positions in it are
// the widget's cursor positions (toPlainText joins lines with '\n').
std::string MemoAnsiText(const QPlainTextEdit* memo) {
    const QString text = memo->toPlainText();
    std::string ansi;
    ansi.reserve(static_cast<size_t>(text.size()));
    for (const QChar ch : text) {
        const int c = platform::CodePointToAnsi(ch.unicode());
        ansi.push_back(c < 0 ? '?' : static_cast<char>(c));
    }
    return ansi;
}

// The index of the character under pos (viewport coordinates), or -1 over empty
// space. cursorForPosition gives the nearest gap between characters: the character
// is the one before it when the mouse lies left of the gap, else the one after.
int CharacterUnderMouse(const QPlainTextEdit* memo, const QPoint& pos) {
    const QTextCursor gap = memo->cursorForPosition(pos);
    const QRect rect = memo->cursorRect(gap);
    if (pos.y() < rect.top() || pos.y() > rect.bottom()) return -1;  // below the text
    if (pos.x() < rect.x()) return gap.atBlockStart() ? -1 : gap.position() - 1;
    return gap.atBlockEnd() ? -1 : gap.position();
}

// sbLastClick's feedback while it reads a long group without pumping messages.
class ScanProgressBar : public engine::SynonymScanProgress {
  public:
    explicit ScanProgressBar(QProgressBar* bar) : FBar(bar) {}
    void Begin() override {
        platform::CurrentDialogs().SetScreenCursor(platform::CursorShape::Hourglass);
        FPaintClock.start();
    }
    void Step() override {
        FBar->setValue(engine::StepProgress(FBar->value()));
        // Nothing repaints during the scan unless asked; a repaint per step would
        // cost more than the steps.
        if (FPaintClock.elapsed() >= kPollIntervalMs) {
            FBar->repaint();
            FPaintClock.restart();
        }
    }
    void End() override {
        FBar->setValue(FBar->minimum());
        platform::CurrentDialogs().SetScreenCursor(platform::CursorShape::Default);
    }

  private:
    QProgressBar* FBar;
    QElapsedTimer FPaintClock;
};

}  // namespace

void TfrmMain::RenderSynonyms(bool scrollToTop) {
    const engine::SynonymButtons& b = FSynonymPager->Buttons();
    sbFirst->setEnabled(b.sbFirst);
    sbPrev->setEnabled(b.sbPrev);
    sbNext->setEnabled(b.sbNext);
    sbLast->setEnabled(b.sbLast);
    sbSort->setEnabled(b.sbSort);
    if (FSynonymPager->PageRevision() != FRenderedSynonymRevision) {
        FRenderedSynonymRevision = FSynonymPager->PageRevision();
        Memo1->setPlainText(AnsiToQString(FSynonymPager->MemoText()));
    }
    if (scrollToTop) {
        Memo1->moveCursor(QTextCursor::Start);
        Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->minimum());
        Memo1->horizontalScrollBar()->setValue(Memo1->horizontalScrollBar()->minimum());
    }
}

void TfrmMain::ShowSynonyms(int32_t offset, bool fresh) {
    FSynonymPager->ShowSynonyms(offset, fresh);
    RenderSynonyms(true);
}

void TfrmMain::sbFirstClick() {
    FSynonymPager->sbFirstClick();
    RenderSynonyms(true);
}

void TfrmMain::sbPrevClick() {
    FSynonymPager->sbPrevClick();
    RenderSynonyms(true);
}

void TfrmMain::sbNextClick() {
    FSynonymPager->sbNextClick();
    RenderSynonyms(true);
}

void TfrmMain::sbLastClick() {
    ScanProgressBar progress(ProgressBar1);
    FSynonymPager->sbLastClick(&progress);
    RenderSynonyms(true);
}

void TfrmMain::sbSortClick() {
    FSynonymPager->sbSortClick();
    RenderSynonyms(true);
}

void TfrmMain::MemoDblClick(QObject* sender) {
    auto* memo = qobject_cast<QPlainTextEdit*>(sender);
    const int page = PageControl1->currentIndex();
    if (!memo || page < 0 || page >= kPageCount) return;
    const QTextCursor selection = memo->textCursor();
    const int32_t link = engine::MemoDblClickLink(
        TabWordLinks[static_cast<size_t>(page)], MemoAnsiText(memo), selection.selectionStart(),
        selection.selectionEnd() - selection.selectionStart());
    if (link >= 0) ShowSynonyms(link, true);
}

void TfrmMain::Memo1DblClick(QObject* sender) {
    auto* memo = qobject_cast<QPlainTextEdit*>(sender);
    if (!memo) return;
    const QTextCursor selection = memo->textCursor();
    const int32_t link = engine::Memo1DblClickLink(
        FSynonymPager->SynonymWordLinks, MemoAnsiText(memo), selection.selectionStart(),
        selection.selectionEnd() - selection.selectionStart());
    if (link >= 0) ShowSynonyms(link, true);
}

QPlainTextEdit* TfrmMain::DoubleClickMemo(QObject* watched) const {
    if (watched == Memo1->viewport()) return Memo1;
    for (QPlainTextEdit* memo : FResultMemos)
        if (watched == memo->viewport()) return memo;
    return nullptr;
}

void TfrmMain::MemoDoubleClickAt(QPlainTextEdit* memo, const QPoint& pos) {
    const int position = CharacterUnderMouse(memo, pos);
    const engine::TextSelection selected =
        engine::DoubleClickSelection(MemoAnsiText(memo), position);
    // Shown to the user as well: this is the word the handler takes. Over empty
    // space the caret stays where the click put it, so the memo does not scroll.
    QTextCursor cursor = memo->cursorForPosition(pos);
    if (selected.length > 0) {
        cursor.setPosition(selected.start);
        cursor.setPosition(selected.start + selected.length, QTextCursor::KeepAnchor);
    }
    memo->setTextCursor(cursor);
    if (memo == Memo1)
        Memo1DblClick(memo);
    else
        MemoDblClick(memo);
}

void TfrmMain::ForgetLinks() {
    for (auto& links : TabWordLinks) links.Clear();
    FSynonymPager->ForgetGroup();
    FSynonymPager->SynonymWordLinks.Clear();
    RenderSynonyms(false);
}
