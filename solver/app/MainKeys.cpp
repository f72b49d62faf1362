#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Text.h"
#include "platform/qt/AnsiText.h"
#include "shared/ComRegUnit.h"
#include "shared/CommonUnit.h"
#include "solver/app/DictionarySelection.h"
#include "solver/app/LetImg.h"
#include "solver/app/MainUnit.h"
#include "solver/app/MainUnitParts.h"
#include "solver/app/QtDialogs.h"
#include "solver/app/Unit2.h"
#include "solver/engine/ResultTabs.h"
#include "solver/engine/SearchRun.h"
#include "solver/engine/SearchTexts.h"
#include "solver/engine/SynonymLookup.h"

int LastKeyDown = 0;

namespace {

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

}  // namespace

// --- Keys -----------------------------------------------------------------------------

bool TfrmMain::FormKeyDown(int key) {
    LastKeyDown = key;
    if (key == VkReturn) {
        if (AnagramMode) {
            RunAnagramSearch(true);
            return true;
        }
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
    // The next key may arrive in the same place in memory: the same key typed twice
    // ("REED") goes to the same control, not to a parent, and is routed again.
    if (event == FLastKeyEvent && FLastKeyType == event->type() && FLastKeyCode == event->key() &&
        FLastKeyReceiver && watched != FLastKeyReceiver && watched->isWidgetType() &&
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
    const AnagramControls anagram = FindAnagramControls(ActiveSheet());
    const bool isAnagramLine =
        AnagramMode && edit && (isInputLine || edit == anagram.Known || edit == anagram.Lengths);
    if (!isInputLine && !isAnagramLine) {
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
        const unsigned char result = !representable[i] ? 0
                                     : isAnagramLine   ? AnagramKeyPress(edit, c)
                                                       : EditKeyPress(c);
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
            if (FSearch.Running()) return false;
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
    if (FSearch.Running()) {
        // The run ends first; the window closes right after it.
        event->ignore();
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    QMainWindow::closeEvent(event);
}
