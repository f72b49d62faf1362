/*
 * Finds a dictionary by number and tests for its word file.
 */
#include "solver/app/DictionarySelection.h"

#include "platform/Files.h"

namespace app {

bool WordFileAvailable(int number) {
    return platform::FileExists(DictionaryByNumber(number).WordFile());
}

}  // namespace app
