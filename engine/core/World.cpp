/*
 * Takes components through awake, enable, start, the per-frame hooks, disable and destroy, running
 * each hook through guarded so that one failure does not stop the others. Enabling enters a
 * component in the live list, in the list of each frame hook it implements and, if not yet
 * started, in the start queue. Disabling only blanks its slots, and compact closes the gaps later.
 * Destruction disables first, then calls onDestroy. The lists are shared globals without locks, so
 * all of this belongs on one thread.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Serialization.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace sky {
namespace {

std::vector<Ref<Component>> gPendingStarts;

struct DeferredDestroy {
    Ref<Object> target;
    double due;
};
std::vector<DeferredDestroy> gDeferred;
std::vector<std::unique_ptr<GameObject>> gGraveObjects;
std::vector<std::unique_ptr<Component>> gGraveComponents;
bool gLiveDirty = false;

// Live components by per-frame hook, in the order they became live: a component sits only
// in the lists of the hooks its class implements.
enum HookList { kFixedList, kUpdateList, kLateList, kHookLists };
constexpr unsigned kListHook[kHookLists] = {kHookFixedUpdate, kHookUpdate, kHookLateUpdate};
std::vector<Component*> gHookLists[kHookLists];

// Returns a snapshot, since hooks run while the caller loops and may add or remove children.
std::vector<GameObject*> childrenOf(GameObject& g) {
    std::vector<GameObject*> out;
    for (size_t i = 0; i < g.childCount(); ++i) out.push_back(g.child(i));
    return out;
}

std::vector<Component*> componentsOf(GameObject& g) {
    std::vector<Component*> out;
    for (auto& c : g.components()) out.push_back(c.get());
    return out;
}

void activateObject(GameObject& g);

void activateChildren(GameObject& g) {
    for (GameObject* child : childrenOf(g))
        if (!child->destroyed() && child->activeSelf()) activateObject(*child);
}

}  // namespace

std::vector<Component*>& World::live() {
    static std::vector<Component*> l;
    return l;
}

void World::hookFailed(Component* c, const char* hook) {
    try {
        // Rethrows the exception being handled so that its type can be sorted out here. With none
        // in flight this would terminate the program, so call it only from a catch block.
        throw;
    } catch (const ContentError&) {
        throw;  // broken content stops the program with its own message
    } catch (const std::exception& e) {
        Log::error("exception in " + std::string(hook) + " of " + (c ? c->describe() : std::string("?")) + ": " +
                   e.what());
    } catch (...) {
        Log::error("exception in " + std::string(hook) + " of " + (c ? c->describe() : std::string("?")));
    }
}

void World::enableComponent(Component& c) {
    // Enabling twice does nothing, which keeps a component from appearing twice in the lists.
    if (c.live_ || c.destroyed_) return;
    c.live_ = true;
    c.liveIndex_ = (int)live().size();
    live().push_back(&c);
    // Worked out once per component and then kept; typeid gives the object's actual class, which
    // frameHooks compares with the registered one.
    if (c.frameHooks_ == Component::kHooksUnknown) c.frameHooks_ = c.type().frameHooks(typeid(c));
    for (int h = 0; h < kHookLists; ++h)
        if (c.frameHooks_ & kListHook[h]) {
            c.hookSlots_[h] = (int)gHookLists[h].size();
            gHookLists[h].push_back(&c);
        }
    // A component switched off and on before its first start is queued twice; runPendingStarts
    // checks started_, so start still runs once.
    if (!c.started_) gPendingStarts.emplace_back(&c);
    guarded(&c, "onEnable", [&] { c.onEnable(); });
}

void World::disableComponent(Component& c) {
    if (!c.live_) return;
    c.live_ = false;
    // The slot is blanked rather than erased because a pass may be walking these lists by index,
    // and erasing would shift later components past it. The slot must still hold this component,
    // so an outdated index cannot blank another's entry.
    if (c.liveIndex_ >= 0 && c.liveIndex_ < (int)live().size() && live()[c.liveIndex_] == &c)
        live()[c.liveIndex_] = nullptr;
    c.liveIndex_ = -1;
    for (int h = 0; h < kHookLists; ++h) {
        int slot = c.hookSlots_[h];
        if (slot >= 0 && slot < (int)gHookLists[h].size() && gHookLists[h][slot] == &c) gHookLists[h][slot] = nullptr;
        c.hookSlots_[h] = -1;
    }
    gLiveDirty = true;
    guarded(&c, "onDisable", [&] { c.onDisable(); });
}

namespace {
void activateObject(GameObject& g) {
    g.markActivated();
    for (Component* c : componentsOf(g)) {
        if (c->destroyed()) continue;
        // Checked before every component, because the awake or onEnable of the one before may have
        // deactivated or destroyed the object.
        if (!g.activeInHierarchy() || g.destroyed()) return;  // a hook switched it off again
        if (!c->awoken()) {
            c->markAwoken();
            World::guarded(c, "awake", [&] { c->awake(); });
        }
        // Tested after awake, which may itself have disabled or destroyed the component.
        if (c->enabled() && !c->destroyed() && g.activeInHierarchy()) World::enableComponent(*c);
    }
    if (g.activeInHierarchy()) activateChildren(g);
}

void deactivateObject(GameObject& g) {
    for (Component* c : componentsOf(g)) {
        if (c->destroyed()) continue;
        Scheduler::stopAll(*c);
        World::disableComponent(*c);
    }
    for (GameObject* child : childrenOf(g))
        if (!child->destroyed() && child->activeSelf()) deactivateObject(*child);
}
}  // namespace

void World::activateTree(GameObject& root) {
    if (root.activeInHierarchy()) activateObject(root);
}

void World::deactivateTree(GameObject& root) { deactivateObject(root); }

namespace {
void collectSubtree(GameObject& g, std::vector<GameObject*>& out) {
    out.push_back(&g);
    for (GameObject* c : childrenOf(g)) collectSubtree(*c, out);
}
}  // namespace

void World::destroyNow(Object& target) {
    if (auto* comp = dynamic_cast<Component*>(&target)) {
        if (comp->destroyed_) return;
        if (dynamic_cast<Transform*>(comp)) {
            Log::error("Destroying the Transform of " + comp->gameObject().path() + " is not allowed");
            return;
        }
        // Set before any hook runs, so a hook that destroys the same component again returns at
        // once.
        comp->destroyed_ = true;
        Scheduler::stopAll(*comp);
        Scheduler::cancelInvoke(*comp, "");
        disableComponent(*comp);
        if (comp->awoken_) guarded(comp, "onDestroy", [&] { comp->onDestroy(); });
        comp->gameObject().detachComponent(comp);
        return;
    }
    auto* go = dynamic_cast<GameObject*>(&target);
    if (!go) return;  // assets are not destroyed by scripts
    if (go->destroyed_) return;
    std::vector<GameObject*> subtree;
    collectSubtree(*go, subtree);
    // The whole subtree is marked before the first hook runs, so no hook sees a half-destroyed
    // tree. Two passes follow: every component is disabled before the first onDestroy is called.
    for (GameObject* g : subtree) g->destroyed_ = true, g->activeInHierarchy_ = false;
    for (GameObject* g : subtree)
        for (Component* c : componentsOf(*g)) {
            Scheduler::stopAll(*c);
            Scheduler::cancelInvoke(*c, "");
            disableComponent(*c);
        }
    for (GameObject* g : subtree)
        for (Component* c : componentsOf(*g)) {
            // The onDestroy of an earlier component may already have destroyed this one; the check
            // keeps its own onDestroy from running twice.
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            if (c->awoken_) guarded(c, "onDestroy", [&] { c->onDestroy(); });
        }
    for (GameObject* g : subtree) g->releaseAll();
    go->detachFromOwner();  // moves it into the graveyard, freed at the end of the frame
}

void World::destroyLater(Object& target, float delay) {
    // With the clock at 10, a delay of 2.5 falls due at 12.5; a negative delay counts as 0.
    gDeferred.push_back({Ref<Object>(&target), Time::time() + std::max(0.0f, delay)});
}

void World::processDeferredDestroys() {
    std::vector<DeferredDestroy> due;
    std::vector<DeferredDestroy> keep;
    for (auto& d : gDeferred) {
        if (!d.target) continue;
        (Time::time() >= d.due ? due : keep).push_back(d);
    }
    // The list is replaced before anything is destroyed, so a destroyLater made from a hook lands
    // in the new list and waits for the next call.
    gDeferred = std::move(keep);
    // Asks the Ref again, since destroying an earlier entry, such as a parent, may have emptied
    // it.
    for (auto& d : due)
        if (Object* o = d.target.get()) destroyNow(*o);
}

void World::adoptGraveyard(std::unique_ptr<GameObject> o) { gGraveObjects.push_back(std::move(o)); }
void World::adoptGraveyard(std::unique_ptr<Component> c) { gGraveComponents.push_back(std::move(c)); }

void World::releaseGraveyard() {
    // Freeing may run destructors that queue more; loop until both are empty.
    while (!gGraveObjects.empty() || !gGraveComponents.empty()) {
        // Moved into locals first, so destructors that add to the graveyard do not touch the
        // vector being cleared.
        auto objs = std::move(gGraveObjects);
        auto comps = std::move(gGraveComponents);
        gGraveObjects.clear();
        gGraveComponents.clear();
        comps.clear();
        objs.clear();
    }
}

void World::runPendingStarts() {
    // A start may enable further components, which get their start in a later round of the same
    // call. The limit of 64 rounds ends an endless chain; what remains stays queued for the next
    // call.
    for (int round = 0; round < 64 && !gPendingStarts.empty(); ++round) {
        auto pending = std::move(gPendingStarts);
        gPendingStarts.clear();
        for (auto& ref : pending) {
            Component* c = ref.get();
            // A component disabled while waiting is dropped here; enabling it queues it again
            // because started_ is still false.
            if (!c || c->started_ || !c->live_) continue;
            // Set before the call, so a start that throws is not tried again.
            c->started_ = true;
            if (c->frameHooks_ & kHookStart) guarded(c, "start", [&] { c->start(); });
        }
    }
}

namespace {
// Components made live during the pass wait for the next one (they have not started yet).
template <class F>
void forEachLive(HookList list, const char* hook, F call) {
    auto& l = gHookLists[list];
    // The count is fixed up front and slots are read by index, because a hook that enables a
    // component appends to this list and may reallocate it.
    size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = l[i];
        if (!c || !c->started() || !c->isLive()) continue;
        World::guarded(c, hook, [&] { call(*c); });
    }
}
}  // namespace

void World::runFixedUpdates() { forEachLive(kFixedList, "fixedUpdate", [](Component& c) { c.fixedUpdate(); }); }
void World::runUpdates() { forEachLive(kUpdateList, "update", [](Component& c) { c.update(); }); }
void World::runLateUpdates() { forEachLive(kLateList, "lateUpdate", [](Component& c) { c.lateUpdate(); }); }

void World::compact() {
    if (!gLiveDirty) return;
    auto& l = live();
    // Closes the gaps and renumbers: {A, null, B} becomes {A, B}, and B's index goes from 2 to 1.
    // Call it between passes, since moving entries during one would make it skip components.
    std::erase(l, nullptr);
    for (size_t i = 0; i < l.size(); ++i) l[i]->liveIndex_ = (int)i;
    for (int h = 0; h < kHookLists; ++h) {
        std::erase(gHookLists[h], nullptr);
        for (size_t i = 0; i < gHookLists[h].size(); ++i) gHookLists[h][i]->hookSlots_[h] = (int)i;
    }
    gLiveDirty = false;
}

void World::reset() {
    live().clear();
    for (auto& l : gHookLists) l.clear();
    gPendingStarts.clear();
    gDeferred.clear();
    gLiveDirty = false;
}

}  // namespace sky
