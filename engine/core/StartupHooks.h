#pragma once
// Start-up steps of the layers below the program (the analytics data folder): the
// program runs them once the data folder and the store are open, before the first scene
// loads. Steps that need the command line or the loop register with Application instead.
#include <functional>

namespace sky {

class StartupHooks {
public:
    using Hook = std::function<void()>;
    static void add(Hook hook);
    static void runAll();
};

}  // namespace sky
