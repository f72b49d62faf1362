// mkdict's word-list reader: one entry a line, in any of the encodings, folded to
// a profile's alphabet.
//
// Input: a byte choosing the profile and the encoding, then the list.
#include <cstdint>

#include "fuzz/FuzzInput.h"
#include "tools/mkdict/Sources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> profiles = mkdict::ProfileNames();
    static const mkdict::Encoding encodings[] = {mkdict::Encoding::Utf8, mkdict::Encoding::Latin1,
                                                 mkdict::Encoding::Latin9,
                                                 mkdict::Encoding::Windows1252};
    fuzz::Input in(data, size);
    const uint8_t choice = in.Byte();
    const mkdict::Profile profile = mkdict::ProfileNamed(profiles[choice % profiles.size()]);
    const mkdict::WordListResult result =
        mkdict::FoldWordList(in.Rest(), encodings[(choice >> 4) % 4], profile);
    // Every word kept must be one the compiler takes: 1 to 30 letters.
    for (const std::string& word : result.words)
        if (word.empty() || word.size() > 30) std::abort();
    return 0;
}
