#include "solver/engine/LetterSetText.h"

namespace engine {

namespace {

void AppendMember(std::string& text, unsigned char c) {
    if (c == ' ')
        text += "' '";
    else
        text += static_cast<char>(c);
}

}  // namespace

std::string DescribeLetters(std::string_view members) {
    std::string text;
    size_t i = 0;
    while (i < members.size()) {
        size_t end = i + 1;  // one past the run that starts at i
        while (end < members.size() && static_cast<unsigned char>(members[end]) ==
                                           static_cast<unsigned char>(members[end - 1]) + 1)
            ++end;
        if (!text.empty()) text += ", ";
        AppendMember(text, static_cast<unsigned char>(members[i]));
        if (end - i >= 2) {
            text += '-';
            AppendMember(text, static_cast<unsigned char>(members[end - 1]));
        }
        i = end;
    }
    return text;
}

std::string DescribeLetterSet(const LetterSet& set) {
    std::string members;
    for (int v = 32; v <= 255; ++v)
        if (set.Contains(static_cast<unsigned char>(v))) members += static_cast<char>(v);
    return DescribeLetters(members);
}

LetterSet ParseDescription(std::string_view text, const TLetterList& letters) {
    LetterSet set;
    unsigned char last = 0;
    bool previousWasMember = false;  // the character before named a member
    const size_t n = text.size();
    for (size_t k = 0; k < n; ++k) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        bool member = false;
        // A hyphen that is itself a letter of the alphabet is still the range sign
        // between two members, or "A-C" of a dictionary with hyphenated words
        // would come back as {A, -, C}.
        const bool rangeSign = c == '-' && k + 1 < n &&
                               static_cast<unsigned char>(text[k + 1]) >= last &&
                               (!letters.HasLetter('-') || previousWasMember);
        if (rangeSign) {
            set.AddRange(last, static_cast<unsigned char>(text[k + 1]));
        } else if (c != ' ' && letters.HasLetter(c)) {
            set.Add(c);
            last = c;
            member = true;
        } else if (c == ' ' && letters.HasLetter(' ')) {
            if (k > 0 && k + 1 < n && text[k - 1] == '\'' && text[k + 1] == '\'') {
                set.Add(' ');
                member = true;
            }
            last = ' ';
        }
        // A blank's closing quote still ends a member: "' '-C" is a range.
        previousWasMember =
            member || (previousWasMember && c == '\'' && k > 0 && text[k - 1] == ' ');
    }
    return set;
}

}  // namespace engine
