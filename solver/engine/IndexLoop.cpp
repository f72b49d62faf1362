#include "solver/engine/IndexLoop.h"

#include "solver/engine/DictFormat.h"

namespace engine {

bool IndexLoop::WantsRecord() {
    // The ends of the inner loops, as often as they come due; with an empty
    // alphabet this runs the counters out without reading anything.
    while (!FEnded && FK > FLetterCount) {
        ++FH;
        if (FH > kMaxWordLength) {
            ++FG;
            if (FG > kMaxWordLength) {
                FEnded = true;
                break;
            }
            FH = 0;
        }
        FK = 1;
    }
    return !FEnded;
}

bool IndexLoop::Take(int length, int position, unsigned char letter) {
    if (FEnded) return false;
    if (letter == 'A') {
        ++FH;
        if (FH > kMaxWordLength) {
            FH = 1;
            ++FG;
            if (FG > kMaxWordLength) {
                FEnded = true;
                return false;
            }
        }
        FK = 1;
    }
    if (length > kMaxWordLength || position > kMaxWordLength) {
        FEnded = true;
        return false;
    }
    ++FK;
    return true;
}

}  // namespace engine
