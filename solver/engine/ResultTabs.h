// The ring of seven result tabs: the first search lands in the first tab, the
// next six open one new tab each, and from the eighth on the tabs are reused in
// turn, oldest first. Switching tabs by hand does not move the ring.
#pragma once

namespace engine {

class ResultTabs {
  public:
    static constexpr int kPageCount = 7;

    // Result tabs in use, 1..7.
    int TabsInUse = 1;
    // The tab (0..6) that received the last search.
    int CurrentTab = 0;

    struct Choice {
        int tab = 0;          // the page that takes this search
        bool opened = false;  // a new page: make its tab visible
    };

    // Chooses the page for the next search. firstCaptionEmpty: the caption of the
    // first page is still empty (no search yet), so the first page takes it.
    Choice ChooseTab(bool firstCaptionEmpty);

    void Reset() {
        TabsInUse = 1;
        CurrentTab = 0;
    }
};

}  // namespace engine
