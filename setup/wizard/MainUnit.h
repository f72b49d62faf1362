// The base wizard page TfrmMain, which is also the welcome page, and what every
// window of the setup shares: the modal stack, terminating the application, the
// page font and the side picture.
//
// Modal stack. Pages are shown with ShowModal, a nested event loop that ends when
// the page closes or the application terminates. Next hides a page and opens the
// next one modally on top; the hidden page's loop stays pending beneath. Back
// closes the top page and shows the one beneath again. QDialog::exec cannot carry
// this, because hiding a dialog ends its exec; ShowModal keeps its own loop.
//
// Construction is two-phase, as in the form library: the constructor builds the
// controls at their designed places; FormCreate, called by CreateForm, sets the
// texts from SetupState.SetupLanguage (and does what a page's creation does).
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <functional>

#include "setup/wizard/PageNavigator.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

enum class TCloseAction { caNone, caHide, caFree };

class TfrmMain : public QDialog {
    Q_OBJECT

  public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Shows the page modally and returns when it has closed (or at once when the
    // application has terminated).
    void ShowModal();
    // True while the page's modal loop is pending (shown or hidden).
    bool InModalLoop() const { return FLoop != nullptr; }
    // Makes the page visible again without a new modal loop (Back onto a page
    // whose loop is pending), and activates it.
    void ShowAgain();

    QLabel* Image1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QFrame* panHR = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnCancel = nullptr;

    virtual void FormCreate();
    virtual void FormClose(TCloseAction& action);
    virtual void FormActivate() {}
    // Re-reads what the page shows; runs on every paint.
    virtual void FormPaint() {}
    virtual void btnNextClick();
    // Cancel is the same on every page: the exit confirmation, modally.
    void btnCancelClick();

    // The wizard that owns the page, or a test's recorder; until one is set the
    // page's Next, Back, Cancel and Browse open nothing.
    void SetNavigator(setup::PageNavigator* navigator) { FNavigator = navigator; }

  protected:
    setup::PageNavigator& Navigator() const;
    // The client size of this window; the window keeps it.
    void SetClientSize(int width, int height);
    // The button Esc presses (btnCancel unless a page names another); nullptr: none.
    void SetCancelButton(QPushButton* button) { FCancelButton = button; }
    // The page closes by code only; a close request from the window system is
    // refused unless this says otherwise.
    virtual bool AcceptsWindowSystemClose() const { return false; }
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    setup::PageNavigator* FNavigator = nullptr;
    class QEventLoop* FLoop = nullptr;
    QPushButton* FCancelButton = nullptr;
    bool FCentred = false;
    bool FWasDeactivated = false;
};

namespace setupui {
void FitButtons(QWidget* window);
void UseWindowsKeysAndKeepFromMinimizing(QWidget* window);
}  // namespace setupui

// Creates a window and runs its FormCreate, as the form library's CreateForm.
template <class T>
T* CreateForm(T*& reference, QWidget* parent = nullptr) {
    reference = new T(parent);
    reference->FormCreate();
    setupui::FitButtons(reference);
    setupui::UseWindowsKeysAndKeepFromMinimizing(reference);
    return reference;
}

extern TfrmMain* frmMain;

// Ends every modal page and dialog and tells the application to quit. Nothing
// opens modally afterwards.
void ApplicationTerminate();
bool ApplicationTerminated();
// Tests replace what happens after the pages have ended (by default the event
// loop of the application quits) and clear the terminated state with nullptr.
void SetTerminateHandler(std::function<void()> handler);

// The application's title: the background window carries it, as the taskbar entry.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

namespace setupui {

// The four-way text choice of every window: Danish, German, Spanish, English.
QString Lang(const char* da, const char* de, const char* es, const char* en);
// The page font (the designed 8-point sans serif, as pixels).
QFont PageFont();
// A read-only, borderless memo in the colour of the page.
QPlainTextEdit* NewPageMemo(QWidget* parent, int x, int y, int w, int h);
QPushButton* NewButton(QWidget* parent, int x, int y, int w = 65, int h = 25);
QLabel* NewLabel(QWidget* parent, int x, int y, const QString& name);
// Paragraphs after the memo's first empty line, one empty line between them.
void SetParagraphs(QPlainTextEdit* memo, const QStringList& paragraphs);
void SetLines(QPlainTextEdit* memo, const QStringList& lines);
// Refuses typed characters that Windows-1252 lacks: folder names travel as
// Windows-1252 to the installation run.
void RefuseNonAnsiCharacters(QLineEdit* edit);
// Puts a window in the middle of its screen (the dialogs' first showing).
void CentreOnScreen(QWidget* window);
// The side picture of the pages, drawn for the given size.
QPixmap SidePicture(int width, int height);
void PlaceImage(QLabel* image, int x, int y, int w, int h);
// The caption width of a label in its font.
int TextWidth(const QWidget* widget, const QString& text);
// The height the memo's lines take at its width, wrapped as it wraps them.
int MemoTextHeight(const QPlainTextEdit* memo);
// Buttons whose caption is wider than the designed button (the page font is
// wider than the one the pages were drawn for) grow to the left, their right
// edge staying where it was.
void FitButtons(QWidget* window);
// Enter presses the push button that has the focus, as in the dialogs of
// Windows; anywhere else it presses the window's named default button (a button
// set as default by its form), and without one it does nothing: no button
// becomes the default by itself. The window is also kept from being minimized
// away (see platform/qt/KeepFromMinimizing.h); a dialog comes back with the
// background. Every window made by CreateForm gets both.
void UseWindowsKeysAndKeepFromMinimizing(QWidget* window);

}  // namespace setupui
