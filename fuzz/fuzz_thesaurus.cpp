// mkdict's thesaurus reader: the encoding line, "word|count" entries and their
// meaning lines, folded to a profile.
//
// Input: a byte choosing the profile, then the thesaurus.
#include <cstdint>

#include "fuzz/FuzzInput.h"
#include "tools/mkdict/Sources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::vector<std::string> profiles = mkdict::ProfileNames();
    fuzz::Input in(data, size);
    const mkdict::Profile profile = mkdict::ProfileNamed(profiles[in.Byte() % profiles.size()]);
    try {
        const mkdict::ThesaurusResult result = mkdict::ReadThesaurus(in.Rest(), profile);
        for (const auto& group : result.thesaurus.groups) {
            if (group.head.empty() || group.synonyms.empty()) std::abort();
            for (const mkdict::Synonym& s : group.synonyms)
                if (s.text.empty() || s.text.find('\0') != std::string::npos) std::abort();
        }
    } catch (const mkdict::InputError&) {
        // An encoding line the reader does not know.
    }
    return 0;
}
