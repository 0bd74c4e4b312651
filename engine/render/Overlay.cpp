/*
 * Keeps 2D drawers in one static list that is sorted on insertion, so drawing just walks it.
 */
#include "engine/render/Overlay.h"

#include <algorithm>
#include <vector>

namespace sky {
namespace {
struct Entry {
    int id;
    int order;
    Overlay::Drawer drawer;
};
std::vector<Entry>& entries() {
    static std::vector<Entry> e;
    return e;
}
int gNextId = 1;
}  // namespace

int Overlay::add(int order, Drawer drawer) {
    auto& e = entries();
    e.push_back({gNextId, order, std::move(drawer)});
    // Stable, so drawers with equal order draw in the sequence they were added.
    std::stable_sort(e.begin(), e.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    return gNextId++;
}

void Overlay::remove(int id) { std::erase_if(entries(), [&](const Entry& e) { return e.id == id; }); }

void Overlay::drawAll(ImDrawList& list, int w, int h) {
    // Walks a copy, so a drawer can add or remove entries while it runs.
    auto copy = entries();
    for (auto& e : copy) e.drawer(list, w, h);
}

}  // namespace sky
