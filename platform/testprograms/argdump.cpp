// Writes its argument vector, one element per line, to the file named by the
// environment variable ARGDUMP_OUT (else by its first argument). The file appears
// at once and complete (written beside it and renamed), so a test that waits for
// it never reads half of it.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* out = std::getenv("ARGDUMP_OUT");
    if (!out || !*out) {
        if (argc < 2) return 2;
        out = argv[1];
    }
    const std::string temp = std::string(out) + ".part";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return 1;
    for (int i = 0; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
    if (std::fclose(f) != 0) return 1;
    return std::rename(temp.c_str(), out) == 0 ? 0 : 1;
}
