/*
 * Builds and drives the wizard's welcome page, which also serves as a base class for pages, and
 * holds the termination state and widget helpers shared by the windows. ShowModal gives a page a
 * nested event loop and records it twice: in the page, where closeEvent ends it, and in a shared
 * list, where ApplicationTerminate ends whatever is pending. Next and Cancel go to a navigator, so
 * the welcome page does not decide itself which window follows. The language has to stand in
 * SetupState before FormCreate runs, because the texts are chosen at that moment and not again.
 */
#include "setup/wizard/MainUnit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QValidator>
#include <vector>

#include "platform/Text.h"
#include "platform/qt/KeepFromMinimizing.h"
#include "setup/wizard/SetupState.h"
#include "shared/Language.h"

// Set by CreateForm; the destructor resets it when the page it points to goes.
TfrmMain* frmMain = nullptr;

namespace {

// State shared by ApplicationTerminate, ShowModal and the title functions. The loops are not
// owned: each pointer refers to a local variable of a running ShowModal, which removes it before
// returning.
struct TerminateState {
    bool terminated = false;
    std::function<void()> handler;
    std::vector<QEventLoop*> loops;  // pending ShowModal loops, innermost last
    QString title = QStringLiteral("SETUP");
};

// A function-local static exists from the first call on, so callers do not depend on the order in
// which globals are initialised.
TerminateState& Terminate() {
    static TerminateState state;
    return state;
}

}  // namespace

// Ends the nesting from the outside: the loops are told to exit, the visible dialogs are hidden,
// and the handler or the application's own exit comes last. The ShowModal calls return only after
// this function has handed control back to them.
void ApplicationTerminate() {
    TerminateState& t = Terminate();
    // Set before anything is ended, so that a ShowModal reached from here on returns at once. It
    // also covers a page that is registered but has not entered its loop yet: exec would forget an
    // earlier exit, so ShowModal tests this flag first.
    t.terminated = true;
    // exit only marks a loop as finished. The list does not change during this pass, since each
    // ShowModal removes its own entry once its exec has returned.
    for (QEventLoop* loop : t.loops) loop->exit(0);
    // Dialogs run by QDialog::exec (the exit confirmation, the Yes/No window,
    // message boxes) end when they are hidden; the pages go with them.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        if (dialog && dialog->isVisible()) dialog->hide();
    }
    if (t.handler)
        t.handler();
    else
        QCoreApplication::exit(0);
}

bool ApplicationTerminated() { return Terminate().terminated; }

// Clears the terminated flag whatever the handler is, so pages can be shown modally again after an
// earlier termination.
void SetTerminateHandler(std::function<void()> handler) {
    Terminate().handler = std::move(handler);
    Terminate().terminated = false;
}

// Retitles a background window that already exists, found by its object name; the stored title is
// what ApplicationTitle returns later.
void SetApplicationTitle(const QString& title) {
    Terminate().title = title;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmBackground")) w->setWindowTitle(title);
}

QString ApplicationTitle() { return Terminate().title; }

// ---- helpers shared by the windows ----

namespace setupui {

// Reads the language at each call and returns a finished string, so a later change of
// SetupLanguage leaves texts already set as they are. The arguments must be UTF-8; a language
// other than the three cases gets the English text.
QString Lang(const char* da, const char* de, const char* es, const char* en) {
    switch (shared::LanguageOf(setup::SetupState.SetupLanguage)) {
        case shared::Language::Danish:
            return QString::fromUtf8(da);
        case shared::Language::German:
            return QString::fromUtf8(de);
        case shared::Language::Spanish:
            return QString::fromUtf8(es);
        default:
            return QString::fromUtf8(en);
    }
}

// A size in pixels keeps the text in proportion to the pages, whose controls are placed at fixed
// pixel positions whatever the screen's resolution.
QFont PageFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    return font;
}

// Makes an edit control behave like a label that wraps: it takes no focus, so Tab and Enter stay
// with the buttons, and it shows no scroll bars, so text that is too long is cut off at the
// bottom.
QPlainTextEdit* NewPageMemo(QWidget* parent, int x, int y, int w, int h) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setGeometry(x, y, w, h);
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setFocusPolicy(Qt::NoFocus);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setContextMenuPolicy(Qt::NoContextMenu);
    memo->viewport()->setCursor(Qt::ArrowCursor);
    memo->document()->setDocumentMargin(0);
    QPalette palette = memo->palette();
    // Base is the role an edit fills its background with; giving it the window colour makes the
    // memo blend into the page.
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    memo->setPalette(palette);
    memo->setPlainText(QString());
    return memo;
}

QPushButton* NewButton(QWidget* parent, int x, int y, int w, int h) {
    auto* button = new QPushButton(parent);
    button->setGeometry(x, y, w, h);
    return button;
}

QLabel* NewLabel(QWidget* parent, int x, int y, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->move(x, y);
    return label;
}

void SetLines(QPlainTextEdit* memo, const QStringList& lines) {
    memo->setPlainText(lines.join(QLatin1Char('\n')));
}

// Gives 2n lines for n paragraphs: {A, B} becomes "", A, "", B. An empty paragraph keeps its place
// and so widens the gap to three empty lines; an empty list leaves a single empty line.
void SetParagraphs(QPlainTextEdit* memo, const QStringList& paragraphs) {
    QStringList lines{QString()};
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        lines << paragraphs[i];
        if (i + 1 < paragraphs.size()) lines << QString();
    }
    SetLines(memo, lines);
}

namespace {

// Checks the whole text after each edit, so pasted text with one unsupported character is refused
// entirely. There is no Intermediate result, and empty text is acceptable. Going through UCS-4
// tests a surrogate pair as one code point, not as two halves.
class AnsiValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        for (char32_t cp : input.toUcs4())
            if (platform::CodePointToAnsi(cp) < 0) return Invalid;
        return Acceptable;
    }
};

}  // namespace

// setValidator does not take ownership; the edit is passed as the parent so that the validator is
// deleted with it.
void RefuseNonAnsiCharacters(QLineEdit* edit) { edit->setValidator(new AnsiValidator(edit)); }

// Uses the available area, which leaves out space reserved for panels and taskbars. The window
// needs its final size beforehand, and without a screen it stays where it is.
void CentreOnScreen(QWidget* window) {
    if (const QScreen* s = window->screen()) {
        const QRect area = s->availableGeometry();
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
}

QPixmap SidePicture(int width, int height) {
    QPixmap picture(width, height);
    QPainter p(&picture);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0, 0, 96));
    sky.setColorAt(1, QColor(40, 90, 190));
    // The gradient has to cover the whole picture first, because a new QPixmap starts with
    // undefined content.
    p.fillRect(picture.rect(), sky);
    // A corner of a crossword grid: white cells with a few black ones and letters.
    const int cell = std::max(8, width / 7);
    const int cols = 5, rows = 9;
    // For 105 x 233 the cell is 105 / 7 = 15, left is (105 - 75) / 2 = 15 and top is 233 / 6 = 38,
    // so the grid ends at 38 + 9 * 15 = 173, inside the picture.
    const int left = (width - cols * cell) / 2, top = height / 6;
    // Must keep to rows and cols, nine strings of five characters, since the loops index it
    // without a check; '#' is a black cell.
    static const char* kGrid[] = {"CROSS", "#A#O#", "WORDS", "#E#L#", "H#K#V",
                                  "ZEMBL", "#A#E#", "GRIDS", "#S#T#"};
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(cell * 2 / 3);
    font.setBold(true);
    p.setFont(font);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const QRect box(left + c * cell, top + r * cell, cell, cell);
            const char ch = kGrid[r][c];
            p.fillRect(box, ch == '#' ? QColor(10, 10, 40) : QColor(250, 250, 240));
            p.setPen(QColor(10, 10, 40));
            // A one-pixel outline reaches one pixel past the rectangle's width and height; the
            // reduction keeps it inside its own cell.
            p.drawRect(box.adjusted(0, 0, -1, -1));
            if (ch != '#') p.drawText(box, Qt::AlignCenter, QString(QLatin1Char(ch)));
        }
    }
    return picture;
}

// Draws the picture at the label's exact size, so a label with scaled contents does not stretch
// it.
void PlaceImage(QLabel* image, int x, int y, int w, int h) {
    image->setGeometry(x, y, w, h);
    image->setPixmap(SidePicture(w, h));
}

// Measures the text as given; an '&' that marks a shortcut is counted too, unlike in FitButtons.
int TextWidth(const QWidget* widget, const QString& text) {
    return QFontMetrics(widget->font()).horizontalAdvance(text);
}

// Adds up the height of each logical line after wrapping. For a frameless memo 305 wide the
// wrapping width is 305 - 0 - 8 = 297. Empty lines have no text to measure and count as one line
// spacing, so an empty memo is one line high. The tall rectangle leaves the height to the wrapping
// alone.
int MemoTextHeight(const QPlainTextEdit* memo) {
    const QFontMetrics metrics(memo->font());
    const int width = memo->width() - 2 * memo->frameWidth() - 8;
    int height = 0;
    for (const QString& line : memo->toPlainText().split(QLatin1Char('\n'))) {
        height +=
            line.isEmpty()
                ? metrics.lineSpacing()
                : metrics.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, line).height();
    }
    return height;
}

namespace {

// Handles Enter before the dialog does. The window is its parent and so deletes it; the default
// button is held by a QPointer because it could go earlier than the window.
class WindowsKeys : public QObject {
  public:
    WindowsKeys(QWidget* window, QPushButton* defaultButton)
        : QObject(window), FWindow(window), FDefault(defaultButton) {
        window->installEventFilter(this);
    }

    // Enter reaches the window itself only when the control that has the focus
    // left it alone: an edit, a list, a check box, a button that is no default.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != FWindow || event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        // Enter on the numeric keypad carries KeypadModifier and must still count as plain; with
        // Ctrl, Alt or Shift the key goes on to the window.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        auto* focused = qobject_cast<QPushButton*>(FWindow->focusWidget());
        // A focused push button wins over the default even when it is disabled; then nothing is
        // pressed, yet the key is used up, so QDialog cannot press a button of its own choice.
        QPushButton* button = focused ? focused : FDefault.data();
        if (button && button->isVisible() && button->isEnabled()) button->click();
        event->accept();
        return true;
    }

  private:
    QWidget* FWindow;
    QPointer<QPushButton> FDefault;
};

}  // namespace

// Sees only the buttons that exist now, so it has to run after the form has created them and named
// its default; CreateForm calls it last. If several are set as default, the last one found counts.
void UseWindowsKeysAndKeepFromMinimizing(QWidget* window) {
    QPushButton* named = nullptr;
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->isDefault()) named = button;
        // A dialog makes an auto-default button its default when it shows, and
        // Enter in an edit then pressed whatever button that was (often Cancel).
        button->setAutoDefault(false);
    }
    new WindowsKeys(window, named);
    platform::KeepFromMinimizing(window);
}

// Needs the final captions, hence its place after FormCreate in CreateForm. The '&' is removed
// because it is not drawn, and 10 pixels are added to the text width.
void FitButtons(QWidget* window) {
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        QString caption = button->text();
        caption.remove(QLatin1Char('&'));
        const int needed = button->fontMetrics().horizontalAdvance(caption) + 10;
        if (needed <= button->width()) continue;
        const QRect g = button->geometry();
        // QRect::right() is x + width - 1, hence the + 1. A button at 296, 65 wide, that needs 90
        // moves to 360 + 1 - 90 = 271 and still ends at 361.
        button->setGeometry(g.right() + 1 - needed, g.y(), needed, g.height());
    }
}

}  // namespace setupui

// ---- TfrmMain ----

TfrmMain::TfrmMain(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    // The window flags ask for a title bar alone, without a system menu or close button, so the
    // user leaves through the page's own buttons.
    setObjectName(QStringLiteral("frmMain"));
    setFont(setupui::PageFont());
    // Group boxes with their caption on the frame line, as the pages were designed:
    // the frame starts a few pixels below the box's top, not below a title row.
    setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        " left: 7px; padding: 0 2px; }"));
    SetClientSize(441, 294);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    setupui::PlaceImage(Image1, 8, 8, 105, 233);

    Memo1 = setupui::NewPageMemo(this, 128, 8, 305, 233);
    Memo1->setObjectName(QStringLiteral("Memo1"));

    panHR = new QFrame(this);
    panHR->setObjectName(QStringLiteral("panHR"));
    panHR->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panHR->setGeometry(8, 256, 425, 3);

    btnNext = setupui::NewButton(this, 296, 264);
    btnNext->setObjectName(QStringLiteral("btnNext"));
    btnCancel = setupui::NewButton(this, 368, 264);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    FCancelButton = btnCancel;

    // The lambda calls a virtual method, so a derived page that overrides btnNextClick gets the
    // click without connecting again.
    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
}

// Derived pages run this destructor too, so the global is cleared only when it points to the page
// being destroyed.
TfrmMain::~TfrmMain() {
    if (frmMain == this) frmMain = nullptr;
}

void TfrmMain::SetClientSize(int width, int height) { setFixedSize(width, height); }

// Sets the application's title as well as the page's texts, so the background's caption changes
// with it.
void TfrmMain::FormCreate() {
    using setupui::Lang;
    SetApplicationTitle(Lang("Installation", "SETUP", "Instalación", "Setup"));
    btnNext->setText(Lang("&Fortsæt >", "&Weiter >", "&Próximo >", "&Next >"));
    btnCancel->setText(Lang("&Afbryd", "&Abbrechen", "&Cancelar", "&Cancel"));
    setWindowTitle(Lang("Installation af Duzez ed Uride Zozoriziva", "SETUP",
                        "Instalación del programa de crucigramas",
                        "Installation of Crossword programs"));
    QStringList paragraphs;
    // Lang chooses between single strings, but here the number of paragraphs differs too: four in
    // German, one of them empty, and three in the others.
    switch (shared::LanguageOf(setup::SetupState.SetupLanguage)) {
        case shared::Language::Danish:
            paragraphs = {
                QStringLiteral("Velkommen. Dette program vil hjælpe dig med at installere Duzez "
                               "ed Uride Zozoriziva på din computer."),
                QStringLiteral("Inden du fortsætter med denne installation, er det bedst, hvis "
                               "du lukker alle andre Windows programmer."),
                QStringLiteral("Klik med venstre museknap på Afbryd-knappen for at forlade dette "
                               "installationsprogram. Klik på Fortsæt-knappen hvis du ønsker at "
                               "fortsætte.")};
            break;
        case shared::Language::German:
            paragraphs = {
                QStringLiteral("Willkommen zur VUDIDIDODOZARIV Installation."),
                QStringLiteral("Es wird empfohlen, daß Sie alle Windows Programme beenden, bevor "
                               "Sie SETUP fortsetzen. Über ALT + TAB können Sie zwischen den "
                               "Programmen wechseln. Sichern Sie Ihre Arbeit und beenden Sie die "
                               "geöffneten Anwendungen."),
                QString(),
                QStringLiteral("Um die Installation fortzusetzen, klicken Sie auf 'Weiter'. Mit "
                               "'Abbrechen' verlassen Sie das Installationsprogramm.")};
            break;
        case shared::Language::Spanish:
            paragraphs = {
                QStringLiteral("Bien venido a las programas de Crucigrama. Con la ayuda de este "
                               "programa tendrá Usted la oportunidad de instalar los programas "
                               "en su ordenador."),
                QStringLiteral("Antes de comenzar a instalar el programa deberá apagar los otros "
                               "programas que se encuentren en funcionamiento."),
                QStringLiteral("Con ayuda del botón \"Cancelar\" podrá salir sin la necesidad de "
                               "instalar los programas. Pulsando el botón \"Próximo\" puede Ud.  "
                               "continuar el proceso.")};
            break;
        default:
            paragraphs = {
                QStringLiteral("Welcome. This program will help you to install the "
                               "crossword-programs on your computer."),
                QStringLiteral("Before you continue please exit all other Windows programs."),
                QStringLiteral("Click Cancel to quit this setup program. Click Next to continue "
                               "the installation.")};
            break;
    }
    setupui::SetParagraphs(Memo1, paragraphs);
}

// The welcome page never closes: Next hides it and Back on the following page
// shows it again.
void TfrmMain::FormClose(TCloseAction& action) { action = TCloseAction::caNone; }

void TfrmMain::btnNextClick() { Navigator().Next(setup::TPage::Welcome); }

void TfrmMain::btnCancelClick() { Navigator().ConfirmExit(); }

namespace {

// Stands in until a navigator is set, so the click handlers need no null check.
class NoNavigator : public setup::PageNavigator {
  public:
    void Next(setup::TPage) override {}
    void Back(setup::TPage) override {}
    void ConfirmExit() override {}
    void ChooseDirectory() override {}
};

}  // namespace

// The navigator is not owned; it has to outlive the page's use of it or be replaced through
// SetNavigator.
setup::PageNavigator& TfrmMain::Navigator() const {
    static NoNavigator none;
    return FNavigator ? *FNavigator : none;
}

// Returns without showing anything when the page already has a pending loop, even a hidden one; a
// second loop would overwrite FLoop. Such a page comes back through ShowAgain.
void TfrmMain::ShowModal() {
    TerminateState& t = Terminate();
    if (t.terminated || FLoop) return;
    // Set before the page is shown, because a change of modality does not take effect on a visible
    // window.
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    FLoop = &loop;
    t.loops.push_back(&loop);
    // The page may be deleted while its loop runs, so members are touched afterwards only if this
    // pointer is still set.
    QPointer<TfrmMain> self(this);
    ShowAgain();
    // The page may have closed already (or the application ended) while it was
    // being shown.
    if (self && isVisible() && !t.terminated) loop.exec(QEventLoop::DialogExec);
    // Done even when the page is gone: the loop is a local variable, and the list must not keep
    // its address after the return.
    std::erase(t.loops, &loop);
    if (self) FLoop = nullptr;
}

// Calls FormActivate itself, because changeEvent does so only for a page that lost activation
// while visible.
void TfrmMain::ShowAgain() {
    show();
    raise();
    activateWindow();
    FormActivate();
}

// close() called by code is not spontaneous and goes straight to FormClose, which can keep the
// page open with caNone. caHide and caFree act alike here: the page closes and is not deleted.
// Hiding a page sends no close event, which is why Next leaves the loop pending.
void TfrmMain::closeEvent(QCloseEvent* event) {
    if (event->spontaneous() && !AcceptsWindowSystemClose()) {
        event->ignore();
        return;
    }
    TCloseAction action = TCloseAction::caHide;
    FormClose(action);
    if (action == TCloseAction::caNone) {
        event->ignore();
        return;
    }
    event->accept();
    if (FLoop) FLoop->exit(0);
}

// Esc is used up even when the cancel button is missing, hidden or disabled.
void TfrmMain::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Never the dialog's own reject, which would close the page.
        if (FCancelButton && FCancelButton->isVisible() && FCancelButton->isEnabled())
            FCancelButton->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmMain::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred at the first showing only, so a page the user has moved stays there when Back shows
    // it again.
    if (!FCentred) {
        FCentred = true;
        setupui::CentreOnScreen(this);
    }
    // Gives Next the focus at each showing, and with it the Enter key; a page whose Next is hidden
    // or disabled keeps its own focus.
    if (btnNext->isVisible() && btnNext->isEnabled()) btnNext->setFocus(Qt::OtherFocusReason);
}

void TfrmMain::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    // Coming back to a page from a window over it (a message, the exit
    // confirmation, the directory chooser) activates the page again; its first
    // showing calls FormActivate itself.
    if (!isActiveWindow())
        FWasDeactivated = isVisible();
    else if (FWasDeactivated) {
        // Cleared before FormActivate, because a message opened there deactivates the page and
        // must be able to set the flag anew.
        FWasDeactivated = false;
        FormActivate();
    }
}

// Runs before the page is drawn. An override should change a control only when its content
// differs, since a change may ask for another paint.
void TfrmMain::paintEvent(QPaintEvent* event) {
    FormPaint();
    QDialog::paintEvent(event);
}
