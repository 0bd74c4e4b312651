#pragma once
// A pressable button: a release over the button that took the press clicks it, which
// calls its onClick bindings (content) and then its code listeners.
#include <functional>
#include <vector>

#include "engine/core/MethodBinding.h"
#include "engine/ui/Selectable.h"

namespace sky {

class Button : public Selectable {
    SKY_TYPE(Button, Selectable)
public:
    std::vector<MethodBinding> onClick;

    // Code listeners; not content, so copies of the object do not carry them.
    void addListener(std::function<void()> listener);
    void removeAllListeners();

    // Runs the click: the bindings, then the listeners. Callers check interactability.
    void press();

    void onPointerClick(const PointerEvent& e) override;

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace sky
