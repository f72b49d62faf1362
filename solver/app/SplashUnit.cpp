#include "solver/app/SplashUnit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSvgRenderer>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "platform/qt/KeepFromMinimizing.h"
#include "shared/CommonUnit.h"

QPointer<TfrmSplash> frmSplash;

namespace {

// How long the start-up splash waits for the window manager to show it.
constexpr qint64 kMapWaitMs = 1000;

struct SplashTexts {
    const char* title;
    const char* version;
    const char* notice1;
    const char* notice2;
    const char* ok;
};

// The English texts are the designed ones; Danish and German set only the title.
constexpr SplashTexts kEnglish{"Tarvix Crossword Help", "Version 3.0",
                               "Copyright \u00a9 2026 CrossWord Zemble.", "All rights reserved.",
                               "&OK"};

SplashTexts TextsFor(int language) {
    SplashTexts t = kEnglish;
    switch (language) {
        case shared::kLangDanish:
            t.title = "Tarvix Krydsordshj\u00e6lp";
            break;
        case shared::kLangGerman:
            t.title = "Tarvix Kreuzworthilfe";
            break;
        case shared::kLangSpanish:
            t.title = "Tarvix Ayuda para crucigramas";
            t.version = "Versi\u00f3n 20c";
            t.notice1 = "Copyright \u00a9 2026 CrossWord Zemble.";
            t.notice2 = "Todos los derechos reservados.";
            t.ok = "&Aceptar";
            break;
        default:
            break;
    }
    return t;
}

}  // namespace

QPixmap ProductPicture(QSize size) {
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/solver/product.svg"));
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

TfrmSplash::TfrmSplash(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmSplash"));
    // Closing frees the window (OK, the close box, the end of a modal showing).
    setAttribute(Qt::WA_DeleteOnClose);
    platform::KeepFromMinimizing(this);
    // The window's own texts are 11 pixels high like its title, which would
    // otherwise read smaller than the version and notice under it.
    {
        QFont f = font();
        f.setPixelSize(11);
        setFont(f);
    }

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(0, 0, 309, kPanelHeight);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(1, 1, kImageWidth, kImageHeight);
    Image1->setScaledContents(true);
    Image1->setPixmap(ProductPicture(QSize(kImageWidth, kImageHeight)));

    auto makeLabel = [this](const char* name, int y) {
        auto* label = new QLabel(Panel1);
        label->setObjectName(QString::fromLatin1(name));
        label->move(176, y);
        return label;
    };
    Label1 = makeLabel("Label1", 32);
    Label2 = makeLabel("Label2", 48);
    Label3 = makeLabel("Label3", 64);
    Label4 = makeLabel("Label4", 80);
    {
        QFont f = Label1->font();
        f.setPixelSize(11);
        Label1->setFont(f);
        QPalette pal = Label1->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        Label1->setPalette(pal);
    }

    Button1 = new QPushButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(120, 140, 73, 20);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TfrmSplash::Button1Click);

    SetTexts(shared::kLangEnglish);
}

void TfrmSplash::SetTexts(int language) {
    const SplashTexts t = TextsFor(language);
    setWindowTitle(QString::fromUtf8(t.title));
    Label1->setText(QString::fromUtf8(t.title));
    Label2->setText(QString::fromUtf8(t.version));
    Label3->setText(QString::fromUtf8(t.notice1));
    Label4->setText(QString::fromUtf8(t.notice2));
    Button1->setText(QString::fromUtf8(t.ok));
    for (QLabel* label : {Label1, Label2, Label3, Label4}) label->adjustSize();
}

void TfrmSplash::FitToTexts(bool withButton) {
    int widest = 0;
    for (QLabel* label : {Label1, Label2, Label3, Label4}) {
        label->adjustSize();
        widest = std::max(widest, label->fontMetrics().horizontalAdvance(label->text()));
    }
    // Rounded as the run-time rounds: a half goes to the even neighbour.
    const int width = static_cast<int>(std::nearbyint(widest * 1.6)) + Image1->width();
    int height = Image1->height();
    if (withButton) {
        height = Image1->height() + Button1->height() + 6;
        Button1->move((width - Button1->width()) / 2, Panel1->height() + 3);
    }
    // Without the button the client area ends under the picture and hides it.
    Button1->setVisible(withButton);
    Panel1->resize(width, Panel1->height());
    for (QLabel* label : {Label1, Label2, Label3, Label4})
        label->move(Image1->width() + 10, label->y());
    setFixedSize(width, height);
}

void TfrmSplash::Button1Click() { close(); }

void CentreOnScreen(QWidget& window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
    }
}

void ShowSplash(bool withButton, bool modal, QWidget* owner) {
    // The about box belongs to the window it was opened from (its transient
    // parent for the window manager); the start-up splash has no owner yet.
    auto* splash = new TfrmSplash(owner);
    frmSplash = splash;
    splash->SetTexts(shared::GetMainLanguage());
    splash->FitToTexts(withButton);
    CentreOnScreen(*splash);
    if (modal) {
        splash->exec();
        CloseSplash();
        return;
    }
    splash->show();
    splash->raise();
    // Painted now: the program goes on building its windows without looking at
    // its event queue. A window manager maps the window some time after show(),
    // and a window painted before that stays black until the main window is
    // up, so wait (briefly) for it to be on screen.
    QElapsedTimer waited;
    waited.start();
    do {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (splash->windowHandle() && splash->windowHandle()->isExposed()) break;
        QThread::msleep(5);
    } while (waited.elapsed() < kMapWaitMs);
    splash->repaint();
}

void CloseSplash() {
    if (frmSplash) frmSplash->deleteLater();
    frmSplash = nullptr;
}
