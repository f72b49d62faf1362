// frmSplash: the product picture, title, version and legal notice. Without a
// button while the program starts; with OK as the about box.
//
// Every showing is a fresh window that frees itself when it closes; frmSplash
// follows it and is null once it is gone, so CloseSplash never touches a window
// the user has already closed.
#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QPushButton;
class QWidget;

class TfrmSplash : public QDialog {
    Q_OBJECT

  public:
    // The designed client area and places; the window's size is set by ShowSplash.
    static constexpr int kImageWidth = 168;
    static constexpr int kImageHeight = 135;
    static constexpr int kPanelHeight = 137;

    explicit TfrmSplash(QWidget* parent = nullptr);

    QWidget* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Button1 = nullptr;

    // The texts of the user-interface language.
    void SetTexts(int language);
    // Width from the widest label, height with or without the button, labels right
    // of the picture.
    void FitToTexts(bool withButton);

  public slots:
    void Button1Click();
};

// The splash window on show, or null.
extern QPointer<TfrmSplash> frmSplash;

// Creates a splash window, sets its texts and size and shows it: modal (waits
// for OK or the close box, then CloseSplash) or painted at once and left open.
// owner: the window it belongs to, if any.
void ShowSplash(bool withButton, bool modal, QWidget* owner = nullptr);
// Frees the splash window once pending events are handled, if it still exists.
void CloseSplash();

// Places a window of its final size in the middle of the screen.
void CentreOnScreen(QWidget& window);

// The product picture (drawn from the compiled-in source image) at a size.
QPixmap ProductPicture(QSize size);
