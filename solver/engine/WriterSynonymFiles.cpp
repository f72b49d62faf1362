/*
 * Turns a thesaurus into the bytes of two synonym files, together with the offsets that point into
 * them. A first pass over the groups fixes the offset of each head and synonym; a second writes
 * the entries, because a synonym may link to a group that comes later. A group has the same
 * entries in both files, so one offset per group serves both.
 */
#include "solver/engine/WriterSynonymFiles.h"

#include <algorithm>
#include <limits>

#include "solver/engine/DictFormat.h"

namespace engine {

namespace {

// An entry is the text, a zero byte and the link in four bytes, low byte first. Its size must
// equal what the offset pass adds for it, the text size plus kEntryExtra, or the links to later
// groups miss their heads.
void PutEntry(std::string& out, const std::string& text, int32_t link) {
    out += text;
    out += '\0';
    const auto u = static_cast<uint32_t>(link);
    for (int i = 0; i < 4; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

}  // namespace

SynonymFilesLayout LayOutSynonymFiles(const Thesaurus& thesaurus, const Collation& collation) {
    SynonymFilesLayout out;
    constexpr size_t kEntryExtra = 1 + engine::kLinkSize;

    // Offsets first: every link needs them. The empty group at offset 0 keeps every
    // real group above 0, which the page buttons take for "no group".
    size_t pos = kEntryExtra;
    out.groupOffsets.reserve(thesaurus.groups.size());
    out.synonymOffsets.resize(thesaurus.groups.size());
    for (size_t g = 0; g < thesaurus.groups.size(); ++g) {
        const auto& group = thesaurus.groups[g];
        if (pos > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
            throw CompileError("the synonym files would outgrow 32-bit offsets");
        out.groupOffsets.push_back(static_cast<int32_t>(pos));
        out.headOffsets.emplace(group.head, static_cast<int32_t>(pos));
        pos += group.head.size() + kEntryExtra;
        for (const Synonym& s : group.synonyms) {
            out.synonymOffsets[g].push_back(static_cast<int32_t>(pos));
            pos += s.text.size() + kEntryExtra;
        }
        out.synonymCount += static_cast<int64_t>(group.synonyms.size());
    }
    // The test in the loop sees where groups start; this one also covers the end of the last
    // group.
    if (pos > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw CompileError("the synonym files would outgrow 32-bit offsets");

    auto linkOf = [&](const Synonym& s) {
        const auto it = out.headOffsets.find(s.LinkKey());
        return it == out.headOffsets.end() ? engine::kNoSynonymMarker : it->second;
    };
    out.file1.reserve(pos);
    out.file2.reserve(pos);
    PutEntry(out.file1, "", engine::kHeadLink);
    PutEntry(out.file2, "", engine::kHeadLink);
    std::vector<const Synonym*> sorted;
    for (const auto& group : thesaurus.groups) {
        PutEntry(out.file1, group.head, engine::kHeadLink);
        PutEntry(out.file2, group.head, engine::kHeadLink);
        sorted.clear();
        for (const Synonym& s : group.synonyms) {
            PutEntry(out.file1, s.text, linkOf(s));
            sorted.push_back(&s);
        }
        // Sorting moves entries within their group, so the group's size and the next group's
        // offset stay as computed. synonymOffsets describes file1 alone.
        std::stable_sort(sorted.begin(), sorted.end(), [&](const Synonym* a, const Synonym* b) {
            return collation.Less(a->text, b->text);
        });
        for (const Synonym* s : sorted) PutEntry(out.file2, s->text, linkOf(*s));
    }
    return out;
}

}  // namespace engine
