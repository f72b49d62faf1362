/*
 * Moves the ring's two counters on by one search and returns the resulting tab.
 */
#include "solver/engine/ResultTabs.h"

namespace engine {

ResultTabs::Choice ResultTabs::ChooseTab(bool firstCaptionEmpty) {
    Choice choice;
    if (!firstCaptionEmpty && kPageCount > TabsInUse) {
        ++TabsInUse;
        ++CurrentTab;
        choice.opened = true;
    } else if (CurrentTab == TabsInUse - 1) {
        // The first search also lands here: 0 == 1 - 1, so it stays on tab 0.
        CurrentTab = 0;
    } else {
        ++CurrentTab;
    }
    choice.tab = CurrentTab;
    return choice;
}

}  // namespace engine
