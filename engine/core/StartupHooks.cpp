/*
 * Runs hooks in the order added; the function-local static list exists even when other files
 * register during static initialisation.
 */
#include "engine/core/StartupHooks.h"

#include <vector>

namespace sky {
namespace {
std::vector<StartupHooks::Hook>& hooks() {
    static std::vector<StartupHooks::Hook> h;
    return h;
}
}  // namespace

void StartupHooks::add(Hook hook) { hooks().push_back(std::move(hook)); }

void StartupHooks::runAll() {
    for (auto& h : hooks()) h();
}

}  // namespace sky
