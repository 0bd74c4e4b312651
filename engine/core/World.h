#pragma once
// The run-time side of the object model: which components are live, which still wait
// for start(), the deferred destroys, and the guarded calls of every hook. Scenes own
// the objects; the World keeps the order in which the loop visits them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace sky {

class Component;
class GameObject;
class Object;

class World {
public:
    // Lifecycle transitions (used by GameObject, Component and the scene loader).
    static void activateTree(GameObject& root);    // awake/onEnable of everything now active
    static void deactivateTree(GameObject& root);  // onDisable of everything no longer active
    static void enableComponent(Component& c);
    static void disableComponent(Component& c);

    // Destruction. destroyNow runs the hooks and empties every Ref at once; memory is
    // released at the end of the frame, so a component may destroy its own object.
    static void destroyNow(Object& target);
    static void destroyLater(Object& target, float delaySeconds);
    static void processDeferredDestroys();  // end of frame
    static void releaseGraveyard();
    static void adoptGraveyard(std::unique_ptr<GameObject> object);
    static void adoptGraveyard(std::unique_ptr<Component> component);

    // Phases of a frame.
    static void runPendingStarts();
    static void runFixedUpdates();
    static void runUpdates();
    static void runLateUpdates();
    static void compact();

    static const std::vector<Component*>& liveComponents() { return live(); }

    // Calls f and logs whatever escapes it with the component's class and object path.
    template <class F>
    static void guarded(Component* c, const char* hook, F&& f) {
        try {
            f();
        } catch (...) {
            hookFailed(c, hook);
        }
    }

    static void reset();  // drops all bookkeeping (tests, shutdown)

private:
    static std::vector<Component*>& live();
    static void hookFailed(Component* c, const char* hook);  // inside a catch: logs, or rethrows broken content
};

}  // namespace sky
