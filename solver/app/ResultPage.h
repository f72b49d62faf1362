// The controls of one result tab as BuildResultPages puts them on the tab's sheet:
// a top panel with the input line, the letter row and the Search button, over the
// results memo. The window's parts (the anagram panel, the search run) are handed
// these controls rather than the window, so they need nothing else of it.
#pragma once

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TLetInputScrollBox;

namespace mainunit {

// The controls on a tab sheet; any may be absent.
struct TabControls {
    QFrame* TopPanel = nullptr;
    QLineEdit* Edit = nullptr;
    TLetInputScrollBox* Row = nullptr;
    QPushButton* Button = nullptr;
};

// The first panel on the sheet and, on it, the input line, the letter row and the
// button whose Tag is 0.
TabControls FindTabControls(QWidget* sheet);
// The results memo of a sheet, or null.
QPlainTextEdit* FindTabMemo(QWidget* sheet);

}  // namespace mainunit
