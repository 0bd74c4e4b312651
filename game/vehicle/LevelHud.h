#pragma once
// The level HUD as the car's controls and the pause panel reach it. The HUD controller
// (CanvasManager_, one folder up in level/) implements this and registers when it wakes,
// so this folder never includes the level. The handle is the HUD's own component, so it
// reads as empty once the HUD is destroyed.
#include "engine/core/Ref.h"

namespace sky {
class Component;
class GameObject;
}  // namespace sky

namespace stunts {

class LevelHud {
public:
    // The first HUD to wake while none is live: the same object as CanvasManager_::instance.
    static inline sky::Ref<sky::Component> registered;

    // The HUD behind a handle; null when the handle is empty or holds no HUD.
    static LevelHud* of(const sky::Ref<sky::Component>& hud);
    // The HUD component on an object; null when it carries none.
    static sky::Component* on(const sky::GameObject& object);

    virtual void ShowInterstitial() = 0;
    // The mission read-outs that the pause panel hides when a mission is aborted.
    virtual sky::Ref<sky::GameObject> destructionCanvas() const = 0;
    virtual sky::Ref<sky::GameObject> timerCanvas() const = 0;
    virtual sky::Ref<sky::GameObject> speedTrapCanvas() const = 0;

protected:
    ~LevelHud() = default;
};

}  // namespace stunts
