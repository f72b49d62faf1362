#include "solver/engine/WordLinks.h"

#include "platform/Text.h"

namespace engine {

bool WordLinkList::Find(std::string_view word, int& index) const {
    int low = 0, high = Count() - 1;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int cmp = platform::AnsiCompareText(FItems[static_cast<size_t>(mid)].word, word);
        if (cmp < 0) {
            low = mid + 1;
        } else if (cmp > 0) {
            high = mid - 1;
        } else {
            index = mid;
            return true;
        }
    }
    index = low;
    return false;
}

bool WordLinkList::Contains(std::string_view word) const {
    int index;
    return Find(word, index);
}

int WordLinkList::IndexOf(std::string_view word) const {
    int index;
    return Find(word, index) ? index : -1;
}

int WordLinkList::Add(std::string_view word, std::unique_ptr<TStrObj> object) {
    int index;
    if (Find(word, index)) return -1;
    FItems.insert(FItems.begin() + index, Item{std::string(word), std::move(object)});
    return index;
}

TStrObj* WordLinkList::ObjectOf(std::string_view word) const {
    int index;
    return Find(word, index) ? Objects(index) : nullptr;
}

void WordLinkList::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    FItems.erase(FItems.begin() + index);
}

}  // namespace engine
