/*
 * Puts up a full-screen backdrop, writes the banner word for the setup language on it and starts
 * the wizard on top. FormCreate also passes that language on to SetupState for the builder and the
 * drawer, so SetupLanguage must be set before it runs. Activating the window queues FormActivate,
 * which runs frmMain modally, while FWelcomeOpen keeps a second modal run from starting.
 */
#include "setup/wizard/BackgroundUnit.h"

#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "setup/wizard/MainUnit.h"
#include "setup/wizard/SetupState.h"
#include "shared/Language.h"

TfrmBackground* frmBackground = nullptr;

TfrmBackground::TfrmBackground(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmBackground"));
    setWindowTitle(ApplicationTitle());
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 128));
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);

    Panel1 = new QLabel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setAutoFillBackground(true);
    Panel1->setPalette(palette);
    Panel1->setGeometry(0, 0, 640, 121);
}

TfrmBackground::~TfrmBackground() {
    // Cleared only while it still points here, so that destroying one instance does not drop a
    // pointer to another.
    if (frmBackground == this) frmBackground = nullptr;
}

void TfrmBackground::FormCreate() {
    const int language = setup::SetupState.SetupLanguage;
    const int companions = shared::CodeOf(shared::LanguageOf(language));
    setup::SetupState.BuilderLanguage = companions;
    setup::SetupState.DrawerLanguage = companions;

    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setBold(true);
    font.setPixelSize(37);
    switch (shared::LanguageOf(language)) {
        case shared::Language::Danish:
            Panel1->setText(QStringLiteral("DERIZ IZ IVIZA"));
            break;
        case shared::Language::German:
            Panel1->setText(QStringLiteral("VUDIDIDODOZARIV"));
            // Replaces the 37 pixels set above: a QFont holds either a pixel size or a point size,
            // and the last call counts.
            font.setPointSize(26);  // the longer word
            break;
        case shared::Language::Spanish:
            Panel1->setText(QStringLiteral("CRUCIGRAMAS"));
            break;
        default:
            Panel1->setText(QStringLiteral("CROSSWORD"));
            break;
    }
    Panel1->setFont(font);
}

void TfrmBackground::FormShow() {
    if (const QScreen* s = screen()) setGeometry(s->geometry());
    Panel1->setGeometry(0, 0, width(), 121);
}

void TfrmBackground::FormActivate() {
    repaint();
    // Tested again although changeEvent has tested it: two activations can both be queued before
    // the first call runs.
    if (FWelcomeOpen || !frmMain || ApplicationTerminated()) return;
    // ShowModal returns once the page has closed, so the flag covers its whole run.
    FWelcomeOpen = true;
    frmMain->ShowModal();
    FWelcomeOpen = false;
}

void TfrmBackground::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TfrmBackground::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The welcome page opens from the event loop, not inside the activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !FWelcomeOpen)
        QTimer::singleShot(0, this, [this] { FormActivate(); });
}
