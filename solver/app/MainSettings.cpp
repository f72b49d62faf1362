/*
 * Puts the user's choices into force: the result font, the word limit, the search mode and the
 * dictionary. Stored settings are loaded first and then applied through the same methods the menus
 * use. Each dictionary item leads to SelectDictionary, which sets the language and the check marks
 * before OpenDictionary reads the files. When the open succeeds the memos are cleared; when it
 * throws, the text stays but its links are dropped, because the links are offsets into the files
 * that were open.
 */
#include <QAction>
#include <QFontMetrics>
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

using mainunit::NotFoundText;

// --- Settings ---------------------------------------------------------------------------

void TfrmMain::ApplyFont(const app::FontSpec& font) {
    // Font and colour are stored first, since StyleMemo reads them from the members.
    FResultFont = app::ToQFont(font);
    FResultColor = app::ColorFromValue(font.Color);
    for (QWidget* sheet : TabSheets)
        if (QPlainTextEdit* memo = FindTabMemo(sheet)) StyleMemo(memo);
    StyleMemo(Memo1);
    // SaveSettings takes the font from the dialog, so the dialog must hold the font in force even
    // when it came from the stored settings.
    FontDialog1->Font = font;
}

void TfrmMain::StyleMemo(QPlainTextEdit* memo) {
    memo->setFont(FResultFont);
    // The palette is copied, changed and set back, so the memo's other colours stay as they are.
    QPalette pal = memo->palette();
    pal.setColor(QPalette::Text, FResultColor);
    memo->setPalette(pal);
    // Columns are padded to equal widths and then aligned by one tab; short tab
    // stops keep the gaps between columns narrow.
    const QFontMetricsF fm(FResultFont);
    // Follows the font, so it is set again at each font change: an average width of 7.5 pixels
    // gives a stop every 30.
    memo->setTabStopDistance(4 * fm.averageCharWidth());
}

void TfrmMain::LoadSettings() {
    const app::StoredSettings s = FPreferences.Load();
    if (s.Font) ApplyFont(*s.Font);

    // Marks the menu item whose tag equals the word limit in force. If none does, no item is
    // marked here.
    for (QAction* a : {TenWords, TwentyWords, FiftyWords, N100Words1, N200Words1, N400Words1})
        if (a->property("tag").toInt() == WordLimit) SetDefaultItem(a);

    // Simple search is the starting point, and a stored mode is put on top of it. Demo mode
    // ignores both stored modes. Should both be stored, the anagram call comes last.
    SimpleSearch1Click();
    if (s.AdvancedMode && !DemoModeOn()) AdvancedSearch1Click();
    if (s.AnagramMode && !DemoModeOn()) AnagramSearch1Click();
}

void TfrmMain::SaveSettings() { FPreferences.Save(AdvancedMode, AnagramMode, FontDialog1->Font); }

void TfrmMain::Font1Click() {
    if (FontDialog1->Execute(this)) ApplyFont(FontDialog1->Font);
}

void TfrmMain::spdbtnFontClick() { Font1Click(); }

void TfrmMain::TenWordsClick() { TenWordsClickFrom(sender()); }

void TfrmMain::TenWordsClickFrom(QObject* sender) {
    auto* item = qobject_cast<QAction*>(sender);
    if (!item) return;
    SetDefaultItem(item);
    FPreferences.TakeMenuTag(item->property("tag").toInt());
}

// The numbers 1 to 6 passed by these handlers are the ones SelectDictionary compares with its
// table of menu items.
void TfrmMain::Dansk1Click() { SelectDictionary(3); }

void TfrmMain::Engelsk1Click() { SelectDictionary(4); }

void TfrmMain::Spansk1Click() { SelectDictionary(5); }

void TfrmMain::Svensk1Click() { SelectDictionary(6); }

void TfrmMain::Svensk2Click() { SelectDictionary(6); }

void TfrmMain::Crossworddictionary1Click() { SelectDictionary(1); }

void TfrmMain::Normal1Click() { SelectDictionary(2); }

// --- Dictionaries -----------------------------------------------------------------------

void TfrmMain::ClearAllMemos() {
    // Memo1 goes with the pager's page, its group and its links: their offsets
    // belong to the files just closed.
    FSynonyms.DictionaryLoaded();
    for (QWidget* sheet : TabSheets)
        if (QPlainTextEdit* memo = FindTabMemo(sheet)) memo->clear();
}

// The text arrives in the Windows code page, while the dialog is given UTF-8.
void TfrmMain::ShowLoadError(const std::string& text) {
    platform::CurrentDialogs().MessageBox(FApplicationTitle.toStdString(),
                                          platform::AnsiToUtf8(text), platform::MsgButtons::Ok,
                                          platform::MsgIcon::Error);
}

void TfrmMain::OpenDictionary(const std::string& wordBase, const std::string& synonymBase1,
                              const std::string& synonymBase2) {
    platform::Dialogs& dialogs = platform::CurrentDialogs();
    // The anagram index belongs to the files about to close.
    FAnagrams.ForgetIndex();
    // Each round is one attempt to open the files. The loop ends when they open, when the load
    // throws, or when the user declines to try again; OK in the box means another attempt, for
    // instance after the files have been put in place.
    for (;;) {
        dialogs.SetScreenCursor(platform::CursorShape::Hourglass);
        engine::Dictionary::OpenResult result;
        try {
            // The language is read from the shared setting, so SelectDictionary must set it before
            // calling here.
            result = FDictionary->Open(wordBase, synonymBase1, synonymBase2,
                                       shared::GetDictionaryLanguage(), shared::GetProgramDir(),
                                       shared::ReadProductString("Tarvix", "InstallDir", "Path"));
        } catch (const std::exception& error) {
            // The load ends here; what was read of the alphabet and index stays, and
            // the window goes on with it. The memos keep their text, but no link in
            // them may lead into the files now open: those are another dictionary's.
            ForgetLinks();
            dialogs.SetScreenCursor(platform::CursorShape::Default);
            ShowLoadError(error.what());
            return;
        }
        if (result == engine::Dictionary::OpenResult::Ok) break;
        const platform::MsgResult answer = dialogs.MessageBox(
            FProductTitle.toStdString(), NotFoundText(shared::GetMainLanguage()).toStdString(),
            platform::MsgButtons::OkCancel, platform::MsgIcon::Error);
        // Any answer but OK ends the program. ApplicationTerminate returns, so the cursor is still
        // restored.
        if (answer != platform::MsgResult::Ok) {
            ApplicationTerminate();
            dialogs.SetScreenCursor(platform::CursorShape::Default);
            return;
        }
    }
    // Reached only after a successful open, so the old results stay readable until the new
    // dictionary is in.
    ClearAllMemos();
    dialogs.SetScreenCursor(platform::CursorShape::Default);
}

void TfrmMain::SelectDictionary(int number) {
    DictionaryNumber = number;
    const app::DictionaryInfo& info = app::DictionaryByNumber(number);
    // Must come before OpenDictionary, which reads this language back.
    shared::SetDictionaryLanguage(info.LanguageCode);
    struct Item {
        QAction* item;
        // A second menu item for the same dictionary, which takes the same check mark; null where
        // there is none.
        QAction* hidden;
        int number;
    };
    const Item items[] = {{GermanCrossWord1, Crossworddictionary1, 1},
                          {GermanNormal1, Normal1, 2},
                          {Dansk1, nullptr, 3},
                          {Engelsk1, nullptr, 4},
                          {Spansk1, nullptr, 5},
                          {Svensk2, nullptr, 6}};
    for (const Item& i : items) {
        // Compared with the number of the entry that was looked up, so the mark follows the
        // dictionary whose files are opened.
        i.item->setChecked(i.number == info.Number);
        if (i.hidden) i.hidden->setChecked(i.number == info.Number);
    }
    UseSynonymFile1 = true;
    OpenDictionary(info.WordBase, info.SynonymBase1, info.SynonymBase2);
    // A letter grid built for the earlier dictionary no longer counts as built.
    LetterGridBuilt = false;
    // Availability is asked anew at each selection, so an item follows word files that have come
    // or gone since the last one.
    for (const Item& i : items) i.item->setEnabled(app::WordFileAvailable(i.number));
    if (AnagramMode) {
        try {
            // Called for its effect only: OpenDictionary dropped the index, and making it now
            // spares the next anagram search the wait.
            AnagramIndex();
        } catch (const std::exception&) {
            // A dictionary that cannot be read tells so at the search.
        }
    }
}
