/*
 * Checks the page table through its two public functions, without creating a window. Each case
 * gives one page, language and selection together with the expected neighbours, and a single loop
 * asks for both directions.
 */
#include "setup/wizard/PageFlow.h"

#include <gtest/gtest.h>

namespace setup {
namespace {

TEST(PageFlow, EveryTransitionByEditionAndSelection) {
    using P = TPage;
    struct Case {
        P from;
        int language;
        bool custom;
        P next, back;
    };
    // Language 7 stands for the German rows; 6, 9 and 10 for the others. Where a row ignores the
    // selection or the edition, cases with differing values expect the same answer, as the
    // destination page does for 9 and 7. The copying page covers the lookup that finds no row.
    for (const Case& c : {
             Case{P::Welcome, 7, false, P::SetupType, P::None},
             Case{P::Welcome, 7, true, P::SetupType, P::None},
             Case{P::Welcome, 9, false, P::Destination, P::None},
             Case{P::Welcome, 6, false, P::Destination, P::None},
             Case{P::Welcome, 10, true, P::Destination, P::None},
             Case{P::Destination, 9, false, P::Folder, P::Welcome},
             Case{P::Destination, 7, true, P::Folder, P::Welcome},
             Case{P::SetupType, 7, false, P::Folder, P::Welcome},
             Case{P::SetupType, 7, true, P::Custom, P::Welcome},
             Case{P::SetupType, 9, false, P::Folder, P::Destination},
             Case{P::SetupType, 6, true, P::Custom, P::Destination},
             Case{P::Custom, 7, true, P::Folder, P::SetupType},
             Case{P::Folder, 9, false, P::Summary, P::Destination},
             Case{P::Folder, 10, true, P::Summary, P::Destination},
             Case{P::Folder, 7, false, P::Summary, P::SetupType},
             Case{P::Folder, 7, true, P::Summary, P::Custom},
             Case{P::Summary, 7, true, P::Copying, P::Folder},
             Case{P::Summary, 9, false, P::Copying, P::Folder},
             Case{P::Copying, 9, false, P::None, P::None},
         }) {
        // The page is printed as its position in TPage, counted from None as 0, so "page 5" is the
        // folder page.
        SCOPED_TRACE(testing::Message() << "page " << static_cast<int>(c.from) << " language "
                                        << c.language << " custom " << c.custom);
        EXPECT_EQ(NextPage(c.from, c.language, c.custom), c.next);
        EXPECT_EQ(BackPage(c.from, c.language, c.custom), c.back);
    }
}

}  // namespace
}  // namespace setup
