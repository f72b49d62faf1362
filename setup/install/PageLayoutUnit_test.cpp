// Every window of every edition as a picture would show it: no text cut off, no
// control over another, nothing outside its window.
#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <cstdlib>

#include "setup/install/CopyingFilesUnit.h"
#include "setup/install/SetupCompleteUnit.h"
#include "setup/install/testsupport/SetupFormTestSupport.h"
#include "setup/wizard/ChooseDirUnit.h"
#include "setup/wizard/CustomSetupUnit.h"
#include "setup/wizard/DDlgUnit.h"
#include "setup/wizard/DestinationUnit.h"
#include "setup/wizard/ExitUnit.h"
#include "setup/wizard/FolderUnit.h"
#include "setup/wizard/SetupTypeUnit.h"
#include "setup/wizard/StartCopyingUnit.h"

namespace setuptest {
namespace {

// Drops the mnemonic markers, which a button does not draw as characters: "&Finish" is measured as
// the six letters of "Finish".
QString Plain(QString text) { return text.remove(QLatin1Char('&')); }

// Joins the window's object name and the control's with a dot, so that a failure tells which of
// the eleven windows it comes from.
std::string Name(const QWidget* w) {
    return (w->window()->objectName() + QStringLiteral(".") + w->objectName()).toStdString();
}

// The lines the memo's text takes at its width.
int MemoLines(QPlainTextEdit* memo) {
    // Line counts come from the text layout, so the memo must have been shown and laid out at its
    // final width first. A block without lines still counts as one, which keeps the empty
    // paragraphs between texts in the total.
    int lines = 0;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next())
        lines += std::max(1, b.layout()->lineCount());
    return lines;
}

// Measures one window in the fonts of the running platform and reports each breach without
// stopping, so one run can list several faults of a window.
void CheckWindow(QWidget* window, int language) {
    window->show();
    // Pending show, resize and layout events have to be delivered before sizes and line counts are
    // read.
    QCoreApplication::processEvents();
    // Pictures of the windows for a person to look at, when asked for.
    if (const char* dir = std::getenv("SETUP_WINDOW_PICTURES"))
        window->grab().save(QStringLiteral("%1/%2-%3.png")
                                .arg(QString::fromLocal8Bit(dir))
                                .arg(language)
                                .arg(window->objectName()));
    // The search is recursive, so it also returns the inner parts of compound controls; the kind
    // and parent tests below drop those.
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    for (QWidget* w : children) {
        if (!w->isVisibleTo(window) || w->isWindow()) continue;
        QWidget* parent = w->parentWidget();
        // Controls of the designer's kinds only (not the parts inside a combo box).
        const bool control = qobject_cast<QPushButton*>(w) || qobject_cast<QLabel*>(w) ||
                             qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w) ||
                             qobject_cast<QGroupBox*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QPlainTextEdit*>(w);
        if (!control || (!qobject_cast<QDialog*>(parent) && !qobject_cast<QGroupBox*>(parent)))
            continue;
        // A control's geometry is in its parent's coordinates, hence the comparison with the
        // parent's rect, which starts at 0,0, and not with the window.
        EXPECT_TRUE(parent->rect().contains(w->geometry())) << Name(w) << " leaves its parent";
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            // Eight pixels are kept for the button's border: a caption 60 pixels wide needs a
            // button of at least 68.
            EXPECT_LE(b->fontMetrics().horizontalAdvance(Plain(b->text())) + 8, b->width())
                << Name(w) << " " << b->text().toStdString();
        }
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            // The size hint takes in the indicator and its gap as well as the text, which a text
            // measurement alone would miss.
            EXPECT_LE(w->sizeHint().width(), w->width()) << Name(w);
        }
        // Labels that show a picture have no text to measure. The others are measured as a single
        // unwrapped line.
        if (auto* l = qobject_cast<QLabel*>(w); l && l->pixmap().isNull()) {
            EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width())
                << Name(w) << " " << l->text().toStdString();
        }
        // Only a memo that cannot scroll has to hold its whole text: 7 lines at a spacing of 16
        // pixels need a height of 112.
        if (auto* m = qobject_cast<QPlainTextEdit*>(w);
            m && m->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
            EXPECT_LE(MemoLines(m) * m->fontMetrics().lineSpacing(), m->height())
                << Name(w) << " holds " << MemoLines(m) << " lines";
        }
        for (QWidget* other : children) {
            // Only siblings are compared, because their geometries share one coordinate system.
            if (other == w || other->parentWidget() != parent || !other->isVisibleTo(window))
                continue;
            const QRect both = w->geometry().intersected(other->geometry());
            // A memo inside the radio group beside its item is the design, and so is
            // a group box's frame line shared with the next.
            const bool inside = w->geometry().contains(other->geometry()) ||
                                other->geometry().contains(w->geometry());
            // An intersection a single pixel high or wide passes as a shared edge; two pixels in
            // both directions are an overlap.
            const bool touching = both.height() <= 1 || both.width() <= 1;
            // Comparing the addresses keeps a pair from being reported twice, once from either
            // side.
            if (w < other && !both.isEmpty() && !inside && !touching &&
                (qobject_cast<QPushButton*>(other) || qobject_cast<QLabel*>(other) ||
                 qobject_cast<QCheckBox*>(other) || qobject_cast<QGroupBox*>(other) ||
                 qobject_cast<QComboBox*>(other) || qobject_cast<QPlainTextEdit*>(other)))
                ADD_FAILURE() << Name(w) << " overlaps " << Name(other);
        }
    }
    window->hide();
}

using LayoutTest = SetupFormTest;

TEST_F(LayoutTest, EveryWindowOfEveryEditionShowsItsTextsWhole) {
    for (int language : {9, 6, 7, 10}) {
        SCOPED_TRACE(language);
        // The forms take their texts from the language when they are created, so each edition
        // needs a fresh set, freed at the end of the round.
        CreateForms(language);
        SetSystem(true);
        frmCustomSetup->FormActivate();
        frmStartCopying->FormActivate();
        // The form pointers are read here, after CreateForms has set them for this language.
        for (QWidget* window : std::initializer_list<QWidget*>{
                 frmMain, frmDestination, frmSetupType, frmCustomSetup, frmFolder, frmStartCopying,
                 frmChooseDir, frmExit, frmGermanDlg, frmCopyingFiles, frmComplete})
            CheckWindow(window, language);
        FreeAllForms();
    }
}

}  // namespace
}  // namespace setuptest
