/*
 * Reads an anagram question out of a tab's row of controls, turns it into an engine query and
 * words the count that comes back. Build has to run once for each tab, in tab order, because the
 * position in FTabs is the tab number the other methods take; SetTexts, Show and Layout work on
 * what has been built by then. Read changes nothing: it returns the query together with the raw
 * texts, which Remember can store and ShowQuestion can put back. The stored questions and the
 * index are independent, so dropping one leaves the other.
 */
#include "solver/app/AnagramPanel.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <optional>

#include "platform/Text.h"
#include "platform/qt/AnsiText.h"
#include "shared/CommonUnit.h"
#include "solver/engine/Mask.h"
#include "solver/engine/SearchTexts.h"

namespace {

// AnagramTextsFor fills this by position, and the fields all have the same type, so a text out of
// order still compiles and lands on the wrong control. A new field needs its text at the same
// place in each language's list.
struct AnagramTexts {
    const char* letters;
    const char* known;
    const char* lengths;
    const char* some;
    const char* knownPlaceholder;
    const char* lengthsPlaceholder;
    const char* lettersTip;
    const char* knownTip;
    const char* lengthsTip;
    const char* someTip;
    // The status strip after a search: %1 is the count.
    const char* words;
    // The singular texts contain the 1 themselves and have no %1, so CountText returns them
    // without calling arg.
    const char* word;
    const char* answers;
    const char* answer;
    // For a search that stopped at its limit: %1 is the number listed, not the number that exist.
    const char* more;
};

// The & marks the mnemonic of a caption. Within one language the four mnemonics differ, so that
// each key leads to one control; a changed translation has to keep them apart.
AnagramTexts AnagramTextsFor(int language) {
    switch (language) {
        case shared::kLangDanish:
            return {"&Bogstaver:",
                    "&Kendte bogstaver:",
                    "O&rdlængder:",
                    "Brug &nogle bogstaver",
                    "fx ?E?P??",
                    "fx 4,5",
                    "Bogstaverne der skal byttes om; ? står for et vilkårligt bogstav, mellemrum "
                    "og bindestreger springes over",
                    "Bogstaver du allerede kender på deres pladser, ? for de andre, f.eks. "
                    "?E?P???????",
                    "Længderne af svarets ord, f.eks. 4,5 for to ord",
                    "Vis de ord der kan dannes af nogle af bogstaverne, de længste først",
                    "%1 ord fundet",
                    "1 ord fundet",
                    "%1 svar fundet",
                    "1 svar fundet",
                    "%1 vist - der findes flere"};
        case shared::kLangGerman:
            return {"&Buchstaben:",
                    "Be&kannt:",
                    "&Wortlängen:",
                    "&Nur einige Buchstaben",
                    "z. B. ?E?P??",
                    "z. B. 4,5",
                    "Die Buchstaben, die umgestellt werden; ? steht für einen beliebigen "
                    "Buchstaben, Leerzeichen und Bindestriche werden übergangen",
                    "Buchstaben, die Sie schon an ihrer Stelle kennen, ? für die übrigen, z. B. "
                    "?E?P???????",
                    "Die Längen der Wörter der Lösung, z. B. 4,5 für zwei Wörter",
                    "Die Wörter zeigen, die sich aus einigen der Buchstaben bilden lassen, die "
                    "längsten zuerst",
                    "%1 Wörter gefunden",
                    "1 Wort gefunden",
                    "%1 Lösungen gefunden",
                    "1 Lösung gefunden",
                    "%1 angezeigt - es gibt mehr"};
        case shared::kLangSpanish:
            return {"&Letras:",
                    "Letras &conocidas:",
                    "Lon&gitudes:",
                    "&Usar solo algunas",
                    "p. ej. ?E?P??",
                    "p. ej. 4,5",
                    "Las letras que se reordenan; ? vale por cualquier letra, los espacios y "
                    "guiones no cuentan",
                    "Letras que ya conoce en su lugar, ? para las demás, p. ej. ?E?P???????",
                    "Las longitudes de las palabras de la respuesta, p. ej. 4,5 para dos palabras",
                    "Mostrar las palabras que se forman con algunas de las letras, las más largas "
                    "primero",
                    "%1 palabras encontradas",
                    "1 palabra encontrada",
                    "%1 respuestas encontradas",
                    "1 respuesta encontrada",
                    "%1 mostradas - hay más"};
        // English also serves any language code without a case of its own, so no field is left
        // null.
        default:
            return {"&Letters:",
                    "&Known letters:",
                    "&Word lengths:",
                    "&Use some letters",
                    "e.g. ?E?P??",
                    "e.g. 4,5",
                    "The letters to rearrange; ? stands for any one letter, blanks and hyphens "
                    "are left out",
                    "Letters you already know in their places, ? for the others, e.g. "
                    "?E?P???????",
                    "The lengths of the answer's words, e.g. 4,5 for two words",
                    "List the words that some of the letters make, the longest first",
                    "%1 words found",
                    "1 word found",
                    "%1 answers found",
                    "1 answer found",
                    "%1 shown - there are more"};
    }
}

// The literals contain letters such as å and ü, which come out right only when decoded as UTF-8.
QString U(const char* text) { return QString::fromUtf8(text); }

// The word lengths as typed: numbers from 1 to 30 separated by commas, blanks or
// hyphens; none when the text holds no number, nullopt when it cannot be an
// enumeration (a 0, a number above 30, more than three words).
std::optional<std::vector<int>> ParseWordLengths(const QString& text) {
    std::vector<int> lengths;
    // -1 means that no number is being read, which keeps a typed 0 (refused) apart from no digits
    // at all (accepted).
    int value = -1;
    auto close = [&]() {
        // With no number pending there is nothing to store, so separators in a row, or at either
        // end, do no harm: "4,,5" reads as 4 and 5.
        if (value < 0) return true;
        if (value < 1 || value > engine::kMaxWordLength) return false;
        lengths.push_back(value);
        value = -1;
        return true;
    };
    // Any character that is not a digit ends the number before it, so "4,5", "4 5" and "4-5" all
    // give 4 and 5.
    for (const QChar c : text) {
        if (c.isDigit()) {
            // The max turns the -1 of a fresh number into 0: for "12" the value goes from -1 to 1
            // and then to 12.
            value = std::max(value, 0) * 10 + c.digitValue();
            // Stops at the third significant digit, so a long run of digits cannot overflow the
            // int. Values from 31 to 99 get past here and are refused by close.
            if (value > 99) return std::nullopt;
        } else if (!close()) {
            return std::nullopt;
        }
    }
    // The last number has no separator after it, so it is closed here, before the words are
    // counted.
    if (!close() || lengths.size() > 3) return std::nullopt;
    return lengths;
}

// Writes the parsed numbers, not the typed text, so "4 - 5" appears as "4,5".
QString LengthsCaption(const std::vector<int>& lengths) {
    QStringList parts;
    for (const int n : lengths) parts << QString::number(n);
    return parts.join(QLatin1Char(','));
}

}  // namespace

// The controls become children of top, which deletes them with itself. They start hidden and
// without texts; SetTexts and Show supply the rest.
void AnagramPanel::Build(QFrame* top, QLineEdit* edit, QPushButton* button, int inputWidth) {
    FInputWidth = inputWidth;
    Controls a;
    auto label = [&](const char* name, QWidget* buddy) {
        auto* l = new QLabel(top);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The buddy is what makes the mnemonic work: the label's key moves the focus to that
        // field.
        l->setBuddy(buddy);
        l->hide();
        return l;
    };
    auto line = [&](const char* name) {
        auto* e = new QLineEdit(top);
        e->setObjectName(QString::fromLatin1(name));
        e->setFont(edit->font());
        e->hide();
        return e;
    };
    // The two fields are made before the labels, which need them as buddies.
    a.Known = line("edKnownLetters");
    a.Lengths = line("edWordLengths");
    a.LettersLabel = label("lblLetters", edit);
    a.KnownLabel = label("lblKnownLetters", a.Known);
    a.LengthsLabel = label("lblWordLengths", a.Lengths);
    a.SomeLetters = new QCheckBox(top);
    a.SomeLetters->setObjectName(QStringLiteral("cbSomeLetters"));
    a.SomeLetters->hide();
    // Tab goes from the letters through the known letters and the lengths to the
    // check box, in the order they stand.
    QWidget::setTabOrder(edit, a.Known);
    QWidget::setTabOrder(a.Known, a.Lengths);
    QWidget::setTabOrder(a.Lengths, a.SomeLetters);
    // The index of this entry becomes the tab number, so the tabs must be built in their own
    // order.
    FTabs.push_back({a, edit, button});
}

// Returns a copy of the pointers. For a tab out of range they are all null, which Layout uses as
// its test.
AnagramPanel::Controls AnagramPanel::ControlsOf(int tab) const {
    if (tab < 0 || static_cast<size_t>(tab) >= FTabs.size()) return {};
    return FTabs[static_cast<size_t>(tab)].Anagram;
}

// Reaches only the tabs built so far, so it belongs after the last Build. The count texts are kept
// as templates, and CountText has nothing to show until this has run.
void AnagramPanel::SetTexts(int language) {
    const AnagramTexts t = AnagramTextsFor(language);
    for (const Tab& tab : FTabs) {
        const Controls& a = tab.Anagram;
        a.LettersLabel->setText(U(t.letters));
        a.KnownLabel->setText(U(t.known));
        a.LengthsLabel->setText(U(t.lengths));
        a.SomeLetters->setText(U(t.some));
        a.Known->setPlaceholderText(U(t.knownPlaceholder));
        a.Lengths->setPlaceholderText(U(t.lengthsPlaceholder));
        a.LettersLabel->setToolTip(U(t.lettersTip));
        a.KnownLabel->setToolTip(U(t.knownTip));
        a.Known->setToolTip(U(t.knownTip));
        a.LengthsLabel->setToolTip(U(t.lengthsTip));
        a.Lengths->setToolTip(U(t.lengthsTip));
        a.SomeLetters->setToolTip(U(t.someTip));
    }
    FWordCount = U(t.words);
    FWordCountOne = U(t.word);
    FAnswerCount = U(t.answers);
    FAnswerCountOne = U(t.answer);
    FMoreShown = U(t.more);
}

void AnagramPanel::Show(bool show) {
    for (const Tab& tab : FTabs) {
        const Controls& a = tab.Anagram;
        for (QWidget* w : std::initializer_list<QWidget*>{a.LettersLabel, a.KnownLabel, a.Known,
                                                          a.LengthsLabel, a.Lengths, a.SomeLetters})
            w->setVisible(show);
        // The other modes lay the input line and the button out at their built width.
        if (!show) {
            // Layout changes these widths on widgets that the other modes share. Only the width is
            // put back here, not the position.
            if (tab.Edit) tab.Edit->resize(FInputWidth, tab.Edit->height());
            if (tab.Button) tab.Button->resize(FInputWidth, tab.Button->height());
        }
    }
}

// Divides the panel's width in three steps: the labels, the lengths field, the check box and the
// gaps take fixed widths, the two letter fields share what the button can spare, and the button
// gets the rest. The panel, input line and button in c must exist.
void AnagramPanel::Layout(int tab, const mainunit::TabControls& c) {
    const Controls a = ControlsOf(tab);
    if (!a.Known || !a.Lengths || !a.SomeLetters) return;
    const int panelWidth = c.TopPanel->width();
    const int height = c.Edit->height();
    const int top = (c.TopPanel->height() - height) / 2;
    constexpr int kLabelGap = 4, kGap = 12, kMargin = 6, kNarrowest = 60;

    const int lettersLabel = a.LettersLabel->sizeHint().width();
    const int knownLabel = a.KnownLabel->sizeHint().width();
    const int lengthsLabel = a.LengthsLabel->sizeHint().width();
    // Wide enough for three lengths of two digits, the most ParseWordLengths accepts, plus 10
    // pixels.
    const int lengths =
        QFontMetrics(a.Lengths->font()).horizontalAdvance(QStringLiteral("00,00,00")) + 10;
    const int check = a.SomeLetters->sizeHint().width();
    // Three gaps follow the labels and four stand between the groups; these counts must match the
    // place calls below.
    const int fixed =
        lettersLabel + knownLabel + lengthsLabel + 3 * kLabelGap + lengths + check + 4 * kGap;
    // The letters and the known letters come first, up to the built width of the
    // input line; the button takes what it needs for its caption, and grows to its
    // built width when there is room.
    const int room = panelWidth - 2 * kMargin - fixed;
    const int buttonNeeds = std::min(FInputWidth, c.Button->sizeHint().width() + 8);
    // With a built width of 200 and a button that needs 80, a room of 400 gives each field (400 -
    // 80) / 2 = 160 and leaves the button 80. A room of 700 would give 310, cut to 200, and the
    // button also stops at 200. std::clamp requires the built width to be at least kNarrowest.
    const int flexible = std::clamp((room - buttonNeeds) / 2, kNarrowest, FInputWidth);
    const int button =
        std::clamp(room - 2 * flexible, std::min(kNarrowest, buttonNeeds), FInputWidth);
    const int total = fixed + button + 2 * flexible;
    // Centres the row when there is width left over. When the minimum widths do not fit, the
    // difference turns negative and the row starts at the left margin instead.
    int x = std::max(kMargin, (panelWidth - total) / 2);

    // Each call moves x on, so the order of the calls is the order on the screen.
    auto place = [&](QWidget* w, int width, int gapAfter) {
        w->setGeometry(x, top, width, height);
        x += width + gapAfter;
    };
    place(a.LettersLabel, lettersLabel, kLabelGap);
    place(c.Edit, flexible, kGap);
    place(a.KnownLabel, knownLabel, kLabelGap);
    place(a.Known, flexible, kGap);
    place(a.LengthsLabel, lengthsLabel, kLabelGap);
    place(a.Lengths, lengths, kGap);
    place(a.SomeLetters, check, kGap);
    place(c.Button, button, 0);
}

// Questions have kTabs fixed places, whether or not the tab has been built, so the limit here is
// kTabs and not the size of FTabs.
bool AnagramPanel::HasQuestion(int tab) const {
    return tab >= 0 && tab < kTabs && FQuestions[static_cast<size_t>(tab)].has_value();
}

void AnagramPanel::ForgetQuestion(int tab) {
    if (tab >= 0 && tab < kTabs) FQuestions[static_cast<size_t>(tab)].reset();
}

// Replaces the question the tab held before; a tab out of range is ignored.
void AnagramPanel::Remember(int tab, const Question& question) {
    if (tab >= 0 && tab < kTabs) FQuestions[static_cast<size_t>(tab)] = question;
}

// HasQuestion comes first because it also rules out a negative tab and an empty optional, which
// the lines below rely on.
void AnagramPanel::ShowQuestion(int tab) {
    if (!HasQuestion(tab) || static_cast<size_t>(tab) >= FTabs.size()) return;
    const Question& question = *FQuestions[static_cast<size_t>(tab)];
    const Tab& t = FTabs[static_cast<size_t>(tab)];
    const Controls& a = t.Anagram;
    if (!t.Edit || !a.Known || !a.Lengths || !a.SomeLetters) return;
    t.Edit->setText(question.Letters);
    a.Known->setText(question.Known);
    a.Lengths->setText(question.Lengths);
    a.SomeLetters->setChecked(question.SomeLetters);
}

// The first index built is returned from then on, whatever dictionary is passed, so ForgetIndex
// must be called before another dictionary is used. It also ends the life of the reference
// returned here.
const engine::AnagramIndex& AnagramPanel::Index(engine::Dictionary& dictionary) {
    if (!FIndex) {
        static const engine::AnagramIndex empty;
        // The empty index is not stored in FIndex, so a later call builds the real one once the
        // dictionary is open.
        if (!dictionary.IsOpen()) return empty;
        FIndex = std::make_unique<engine::AnagramIndex>(engine::AnagramIndex::Build(dictionary));
    }
    return *FIndex;
}

unsigned char AnagramPanel::KeyPress(int tab, const QLineEdit* edit, unsigned char character,
                                     const engine::TLetterList& alphabet) const {
    const unsigned char upper = platform::AnsiUpper(character);
    // Control characters such as Backspace (8) pass, or the fields could not be edited.
    if (upper <= 31) return upper;
    const Controls a = ControlsOf(tab);
    if (edit == a.Lengths)
        return (upper >= '0' && upper <= '9') || upper == ',' || upper == ' ' || upper == '-'
                   ? upper
                   : 0;
    const bool letter = upper == '?' || alphabet.HasLetter(upper);
    if (edit == a.Known) return letter || upper == ' ' ? upper : 0;
    // Blanks and hyphens are not counted as letters, so they are accepted even after the 30th.
    if (upper == ' ' || upper == '-') return upper;
    if (!letter) return 0;
    // No word has more than 30 letters: a 31st would only empty the list.
    auto letters = [](const QString& text) {
        return std::count_if(text.begin(), text.end(), [](QChar c) {
            return c != QLatin1Char(' ') && c != QLatin1Char('-');
        });
    };
    // The typed character replaces the selection, so selected letters do not count: with 30
    // letters, 2 of them selected, 28 remain and the key is accepted; with none selected it is
    // dropped.
    return letters(edit->text()) - letters(edit->selectedText()) < engine::kMaxWordLength ? upper
                                                                                          : 0;
}

// Input that cannot be read still yields a Search, with its letters emptied or an impossible
// length, so nullopt is left for a tab without controls.
std::optional<AnagramPanel::Search> AnagramPanel::Read(int tab,
                                                       const engine::TLetterList& alphabet) const {
    if (tab < 0 || static_cast<size_t>(tab) >= FTabs.size()) return std::nullopt;
    const Tab& t = FTabs[static_cast<size_t>(tab)];
    const Controls& a = t.Anagram;
    if (!t.Edit || !a.Known || !a.Lengths || !a.SomeLetters) return std::nullopt;

    const QString lettersText = t.Edit->text();
    const QString knownText = a.Known->text();
    const QString lengthsText = a.Lengths->text();
    const bool some = a.SomeLetters->isChecked();

    engine::AnagramQuery query;
    const engine::ParsedLetters parsed =
        engine::ParseAnagramLetters(QStringToAnsi(lettersText.toUpper()), alphabet);
    // On any other status the letters stay empty.
    if (parsed.status == engine::LettersStatus::Ok) query.letters = parsed.letters;
    std::string known = QStringToAnsi(knownText.toUpper().trimmed());
    engine::LetterSets noSets{};
    if (!known.empty()) engine::NormalizeMask(known, noSets, false);
    // The known letters stand for single places, so a mask with * or # is asked with no letters at
    // all.
    if (known.find_first_of("*#") != std::string::npos) query.letters = {};
    query.mask = known;
    const std::optional<std::vector<int>> lengths = ParseWordLengths(lengthsText);
    if (some) {
        query.kind = engine::AnagramKind::WordsFrom;
        // The floor is three letters, but with only two to use it drops to 2, or no word could
        // qualify.
        query.minLetters = std::min(3, query.letters.total);
        // Word lengths narrow the words to those lengths.
        if (lengths)
            query.lengths = *lengths;
        else
            query.letters = {};
    } else if (!lengths) {
        query.kind = engine::AnagramKind::Phrase;
        // No word has length 0, so lengths that cannot be read give a search without answers
        // instead of one that ignores them.
        query.lengths = {0};
    } else if (!lengths->empty()) {
        // Reached only with at least one length. An empty lengths field takes none of these
        // branches and leaves the query's kind at its default.
        query.kind = engine::AnagramKind::Phrase;
        query.lengths = *lengths;
    }

    // Letters "tea set" with lengths "3-3" give the caption "TEASET (3,3)". Lengths that are empty
    // or unreadable add no brackets.
    QString caption = lettersText.toUpper();
    caption.remove(QLatin1Char(' '));
    caption.remove(QLatin1Char('-'));
    if (lengths && !lengths->empty())
        caption += QStringLiteral(" (") + LengthsCaption(*lengths) + QLatin1Char(')');
    // The question keeps the texts exactly as typed, not the upper-case or normalized forms, so
    // that ShowQuestion restores what the user wrote.
    return Search{query, caption, Question{lettersText, knownText, lengthsText, some}};
}

// Phrase searches count answers, other kinds count words. A count of 0 takes the plural text.
QString AnagramPanel::CountText(const engine::SearchOutcome& outcome,
                                engine::AnagramKind kind) const {
    const bool answers = kind == engine::AnagramKind::Phrase;
    if (outcome.end == engine::SearchEnd::LimitReached) return FMoreShown.arg(outcome.listed);
    if (outcome.end == engine::SearchEnd::Completed)
        return outcome.listed == 1 ? (answers ? FAnswerCountOne : FWordCountOne)
                                   : (answers ? FAnswerCount : FWordCount).arg(outcome.listed);
    // A search that ended in any other way gets an empty text, since its count would be neither
    // complete nor at the limit.
    return {};
}
