// The synonym pager over two damaged synonym files: a page at any offset, then a
// run of button presses (every button, the backward scan included) and double
// clicks into the memo.
//
// Input: start offset (16 bits), action count byte, action bytes, two 16-bit
// lengths, then the two synonym files (unscrambled).
#include <cstdint>

#include "fuzz/FuzzInput.h"
#include "platform/Files.h"
#include "solver/engine/SynonymLookup.h"
#include "solver/engine/SynonymPages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::MemoryFile file1("ccf1"), file2("ccf2");
    fuzz::Input in(data, size);
    const int32_t start = in.Word();
    const std::string_view actions = in.Take(in.Byte() % 8);
    const size_t length1 = in.Word();
    file1.Set(in.Take(length1), engine::kScrambleMask);
    file2.Set(in.Rest(), engine::kScrambleMask);

    platform::BinaryFile synonyms1, synonyms2;
    if (!synonyms1.OpenHost(file1.Path()) || !synonyms2.OpenHost(file2.Path())) std::abort();
    engine::SynonymPager pager(synonyms1, synonyms2);
    pager.ShowSynonyms(start, true);
    for (size_t i = 0; i < actions.size(); ++i) {
        const auto a = static_cast<uint8_t>(actions[i]);
        switch (a % 7) {
            case 0:
                pager.sbFirstClick();
                break;
            case 1:
                pager.sbPrevClick();
                break;
            case 2:
                pager.sbNextClick();
                break;
            case 3:
                pager.sbLastClick();
                break;
            case 4:
                pager.sbSortClick();
                break;
            case 5: {
                // A double click somewhere in the memo follows the word's link.
                const std::string text = pager.MemoText();
                const int at = text.empty() ? 0 : static_cast<int>((a * 131u) % text.size());
                engine::Memo1DblClick(pager, text, at, 0);
                break;
            }
            default:
                pager.ShowSynonyms(static_cast<int32_t>(a) * 37, (a & 0x80) != 0);
        }
        // What the window shows must stay within its own bounds.
        for (const std::string& line : pager.Lines())
            if (line.size() > 4096) std::abort();
    }
    return 0;
}
