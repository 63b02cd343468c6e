// cheesepot-modcheck MANIFEST SOURCE_ROOT: checks every module's includes against the modules it
// declares, and the module graph for cycles. Prints one line per fault; exit 1 on any.
#include <cstdio>

#include "modcheck/ModuleCheck.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: cheesepot-modcheck MANIFEST SOURCE_ROOT\n");
        return 2;
    }
    auto modules = modcheck::ReadManifest(argv[1]);
    if (!modules) {
        std::fprintf(stderr, "cheesepot-modcheck: %s\n", modules.ErrorText().c_str());
        return 2;
    }
    auto faults = modcheck::Check(*modules, argv[2]);
    for (const auto& fault : faults) std::fprintf(stderr, "%s\n", fault.c_str());
    if (!faults.empty()) return 1;
    std::printf("cheesepot-modcheck: %zu modules, includes and graph sound\n", modules->size());
    return 0;
}
