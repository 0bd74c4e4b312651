#include "engine/app/Application.h"

#include <cstdio>

namespace sky {

int Application::main(int, char**) {
    std::fprintf(stderr, "skyway: not built yet\n");
    return 1;
}

}  // namespace sky
