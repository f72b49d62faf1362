#include "solver/app/DictionarySelection.h"

#include "platform/Files.h"

namespace app {

bool WordFileAvailable(int number) {
    return platform::FileExists(std::string(DictionaryByNumber(number).WordBase) + ".cff");
}

}  // namespace app
