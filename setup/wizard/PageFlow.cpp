/*
 * Looks up a page's neighbours in one constant table, keyed by the page, the edition and the setup
 * type selection. NextPage and BackPage both fetch their row through Find, which tries the rows in
 * order with Matches, and differ only in the column they read. No state is kept, so an answer
 * depends on the arguments alone.
 */
#include "setup/wizard/PageFlow.h"

#include <array>

#include "shared/Language.h"

namespace setup {

namespace {

enum class Edition { Any, German, Other };
enum class Selection { Any, Custom, NotCustom };

struct Transition {
    TPage from;
    Edition edition;
    Selection selection;  // the setup type page's radio group
    TPage next;
    TPage back;
};

// The first row that matches wins.
constexpr std::array kTransitions{
    Transition{TPage::Welcome, Edition::German, Selection::Any, TPage::SetupType, TPage::None},
    Transition{TPage::Welcome, Edition::Other, Selection::Any, TPage::Destination, TPage::None},
    Transition{TPage::Destination, Edition::Any, Selection::Any, TPage::Folder, TPage::Welcome},
    Transition{TPage::SetupType, Edition::German, Selection::Custom, TPage::Custom, TPage::Welcome},
    Transition{TPage::SetupType, Edition::German, Selection::NotCustom, TPage::Folder,
               TPage::Welcome},
    Transition{TPage::SetupType, Edition::Other, Selection::Custom, TPage::Custom,
               TPage::Destination},
    Transition{TPage::SetupType, Edition::Other, Selection::NotCustom, TPage::Folder,
               TPage::Destination},
    Transition{TPage::Custom, Edition::Any, Selection::Any, TPage::Folder, TPage::SetupType},
    Transition{TPage::Folder, Edition::Other, Selection::Any, TPage::Summary, TPage::Destination},
    Transition{TPage::Folder, Edition::German, Selection::Custom, TPage::Summary, TPage::Custom},
    Transition{TPage::Folder, Edition::German, Selection::NotCustom, TPage::Summary,
               TPage::SetupType},
    Transition{TPage::Summary, Edition::Any, Selection::Any, TPage::Copying, TPage::Folder},
};

// A column can only rule a row out; Any rules out nothing. For the folder page with language 7 and
// custom selected, the Other row fails on the edition and the German Custom row passes, giving
// Summary ahead and Custom behind.
bool Matches(const Transition& t, TPage from, int language, bool custom) {
    if (t.from != from) return false;
    const bool german = language == shared::kLangGerman;
    if (t.edition == Edition::German && !german) return false;
    if (t.edition == Edition::Other && german) return false;
    if (t.selection == Selection::Custom && !custom) return false;
    if (t.selection == Selection::NotCustom && custom) return false;
    return true;
}

// The pointer leads into the static table, so it stays valid. The copying page has no row and ends
// in nullptr.
const Transition* Find(TPage from, int language, bool custom) {
    for (const Transition& t : kTransitions)
        if (Matches(t, from, language, custom)) return &t;
    return nullptr;
}

}  // namespace

TPage NextPage(TPage from, int setupLanguage, bool customSelected) {
    const Transition* t = Find(from, setupLanguage, customSelected);
    return t ? t->next : TPage::None;
}

// None arises in two ways: the welcome rows hold it as their back column, and a page without a row
// falls through to it.
TPage BackPage(TPage from, int setupLanguage, bool customSelected) {
    const Transition* t = Find(from, setupLanguage, customSelected);
    return t ? t->back : TPage::None;
}

}  // namespace setup
