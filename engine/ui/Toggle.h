#pragma once
// An on/off switch: a click flips isOn, shows or hides its checkmark graphic and calls
// onValueChanged with the new state (a bool) unless a binding carries its own argument.
#include <functional>
#include <vector>

#include "engine/core/MethodBinding.h"
#include "engine/ui/Selectable.h"

namespace sky {

class Toggle : public Selectable {
    SKY_TYPE(Toggle, Selectable)
public:
    Ref<Graphic> graphic;  // the checkmark
    std::vector<MethodBinding> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);               // notifies when it changed
    void setIsOnWithoutNotify(bool on);
    void addListener(std::function<void(bool)> listener);
    void removeAllListeners();

    void onEnable() override;
    void update() override;
    void onPointerClick(const PointerEvent& e) override;

private:
    void syncGraphic();
    bool isOn_ = true;
    std::vector<std::function<void(bool)>> listeners_;
};

}  // namespace sky
