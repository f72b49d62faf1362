// The anagram search mode's share of the main window.
//
// In anagram search each tab's top panel shows, in one row: the input line, which
// takes the letters to rearrange; the known letters (a mask of letters, '?' and
// blanks, such as ?E?P??????? from crossing words); the word lengths of the
// answer (an enumeration such as 4,5); "use some letters", which lists the words
// that some of the letters make; and the Search button. Each has a label with a
// mnemonic, so all of them are reached from the keyboard, and Enter searches from
// any of them.
//
// A search goes into the ring of result tabs like any other; the tab's caption
// names the letters (and the word lengths), the tab's own controls keep the
// question, and the status strip counts the answers. The engine's anagram index
// of the open dictionary is built when the mode is switched on (or at the first
// search) and dropped with the dictionary.
//
// Why a class of its own: the panel owns the anagram controls of every tab, the
// question each tab holds, the index and the texts, and the window only calls it
// (TfrmMain::AnagramSearch1Click, RunAnagramSearch, TopPanelResize). It is handed
// the tab's input line and button when they are built and knows nothing else of
// the window; the search run itself is the window's (MainSearch.cpp).
#pragma once

#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "solver/app/ResultPage.h"
#include "solver/engine/AnagramIndex.h"
#include "solver/engine/AnagramSearch.h"
#include "solver/engine/Dictionary.h"

class QCheckBox;
class QLabel;

class AnagramPanel {
  public:
    static constexpr int kTabs = 7;

    // The anagram controls on one tab's top panel (built for every tab, shown in
    // anagram search); any may be absent.
    struct Controls {
        QLabel* LettersLabel = nullptr;
        QLabel* KnownLabel = nullptr;
        QLineEdit* Known = nullptr;
        QLabel* LengthsLabel = nullptr;
        QLineEdit* Lengths = nullptr;
        QCheckBox* SomeLetters = nullptr;
    };
    // The anagram question of a tab, as typed.
    struct Question {
        QString Letters, Known, Lengths;
        bool SomeLetters = false;
    };
    // A search read from a tab's controls: what the engine is asked, the caption
    // of the result tab and the question the tab keeps.
    struct Search {
        engine::AnagramQuery Query;
        QString Caption;
        Question Asked;
    };

    // Builds the anagram controls on the next tab's top panel, beside its input
    // line and Search button; inputWidth is their width as built.
    void Build(QFrame* top, QLineEdit* edit, QPushButton* button, int inputWidth);
    // The controls of a tab; none for a tab out of range.
    Controls ControlsOf(int tab) const;
    void SetTexts(int language);
    // Shows or hides the controls of every tab; hidden, the input lines and the
    // buttons go back to their built width.
    void Show(bool show);
    // Lays out the top panel of tab in one row (anagram search).
    void Layout(int tab, const mainunit::TabControls& c);

    bool HasQuestion(int tab) const;
    void ForgetQuestion(int tab);
    void Remember(int tab, const Question& question);
    // Puts the question tab holds back into its controls.
    void ShowQuestion(int tab);

    // The search the controls of tab ask for, read against the alphabet; none when
    // the tab lacks the controls. What cannot be read (a pasted character outside
    // the alphabet, a length of 0) is a question without answers.
    std::optional<Search> Read(int tab, const engine::TLetterList& alphabet) const;
    // The status strip's count after a search of kind.
    QString CountText(const engine::SearchOutcome& outcome, engine::AnagramKind kind) const;

    // The filter of the anagram controls of tab: the letters (letters, '?', blank
    // and hyphen, at most 30 letters), the known letters (letters, '?', blank) and
    // the word lengths (digits and separators); 0 drops the character.
    unsigned char KeyPress(int tab, const QLineEdit* edit, unsigned char character,
                           const engine::TLetterList& alphabet) const;

    // The anagram index of dictionary, built at the first need; empty while the
    // dictionary is not open.
    const engine::AnagramIndex& Index(engine::Dictionary& dictionary);
    // The index belongs to files about to close.
    void ForgetIndex() { FIndex.reset(); }

  private:
    struct Tab {
        Controls Anagram;
        QLineEdit* Edit = nullptr;
        QPushButton* Button = nullptr;
    };
    std::vector<Tab> FTabs;
    // The question of each tab that holds an anagram search; the tab shows it again
    // when it is chosen, as another tab shows its mask.
    std::array<std::optional<Question>, kTabs> FQuestions;
    int FInputWidth = 0;
    std::unique_ptr<engine::AnagramIndex> FIndex;
    QString FWordCount, FWordCountOne, FAnswerCount, FAnswerCountOne, FMoreShown;
};
