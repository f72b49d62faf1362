// Built against the setup's copy of the registry unit (see CMakeLists.txt).
#include <gtest/gtest.h>

#include "platform/testsupport/TempPrefix.h"
#include "shared/ComRegUnit.h"

TEST(SetupCopy, MissingIntegerReadsAsTheSetupSentinel) {
    testsupport::TempPrefix prefix;
    EXPECT_EQ(shared::ReadProductInteger("Tarvix", "Dictionary", "DictionaryNo"), -4347);
    shared::WriteProductString("Tarvix", "Dictionary", "DictionaryNo", "4");
    // A value written as a string does not count as an integer: the read still gives -4347, just
    // as it does for a missing one. Only the integer write below makes it 4.
    EXPECT_EQ(shared::ReadProductInteger("Tarvix", "Dictionary", "DictionaryNo"), -4347);
    shared::WriteProductInteger("Tarvix", "Dictionary", "DictionaryNo", 4);
    EXPECT_EQ(shared::ReadProductInteger("Tarvix", "Dictionary", "DictionaryNo"), 4);
}
