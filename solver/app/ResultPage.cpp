/*
 * Looks up the controls of a result tab by type among direct children, so a caller needs only the
 * sheet and must check each returned pointer for null.
 */
#include "solver/app/ResultPage.h"

#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "solver/app/LetImg.h"

namespace mainunit {

TabControls FindTabControls(QWidget* sheet) {
    TabControls c;
    if (!sheet) return c;
    for (QObject* child : sheet->children()) {
        // QPlainTextEdit is itself a QFrame, so without the second test the memo could be taken
        // for the top panel.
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
        // A button without a "tag" property also reads as 0 and qualifies.
        if (auto* button = qobject_cast<QPushButton*>(child); button && !c.Button) {
            if (button->property("tag").toInt() == 0) c.Button = button;
        }
    }
    return c;
}

QPlainTextEdit* FindTabMemo(QWidget* sheet) {
    if (!sheet) return nullptr;
    return sheet->findChild<QPlainTextEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace mainunit
