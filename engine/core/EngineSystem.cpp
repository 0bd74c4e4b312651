/*
 * Keeps the system factories sorted by order, whatever sequence they register in. The sort is
 * stable, so factories with equal order stay in the order they were registered.
 */
#include "engine/core/EngineSystem.h"

#include <algorithm>

namespace sky {
namespace {
std::vector<EngineSystem::Registration>& regs() {
    static std::vector<EngineSystem::Registration> r;
    return r;
}
}  // namespace

void EngineSystem::registerFactory(int order, std::string name, Factory factory) {
    auto& r = regs();
    r.push_back({order, std::move(name), std::move(factory)});
    std::stable_sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.order < b.order; });
}

const std::vector<EngineSystem::Registration>& EngineSystem::registrations() { return regs(); }

}  // namespace sky
