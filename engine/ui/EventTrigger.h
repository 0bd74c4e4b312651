#pragma once
// Calls bindings (content) and code listeners on pointer events over its element: press,
// release, drag, click, enter, exit, drag start and end. Bindings get their literal
// argument or none; listeners get the event.
//
//   {"type": "EventTrigger", "fields": {"triggers": [
//       {"eventID": "PointerDown", "callback": [{"target": {"ref": 3}, "method": "SetAccel", "argument": 1}]},
//       {"eventID": "PointerUp",   "callback": [{"target": {"ref": 3}, "method": "SetAccel", "argument": 0}]}]}}
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MethodBinding.h"
#include "engine/ui/PointerEvent.h"

namespace sky {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag, BeginDrag, EndDrag };

struct EventTriggerEntry {
    EventTriggerType eventID = EventTriggerType::PointerDown;
    std::vector<MethodBinding> callback;
    static void reflect(RecordBuilder<EventTriggerEntry>& r);
};

class EventTrigger : public Component, public PointerHandler {
    SKY_TYPE(EventTrigger, Component)
public:
    std::vector<EventTriggerEntry> triggers;

    using Listener = std::function<void(const PointerEvent&)>;
    void addListener(EventTriggerType type, Listener listener);
    void removeAllListeners();

    void onPointerDown(const PointerEvent& e) override { fire(EventTriggerType::PointerDown, e); }
    void onPointerUp(const PointerEvent& e) override;
    void onDrag(const PointerEvent& e) override;
    void onPointerClick(const PointerEvent& e) override { fire(EventTriggerType::PointerClick, e); }
    void onPointerEnter(const PointerEvent& e) override { fire(EventTriggerType::PointerEnter, e); }
    void onPointerExit(const PointerEvent& e) override { fire(EventTriggerType::PointerExit, e); }
    void onDisable() override { dragging_ = false; }

private:
    void fire(EventTriggerType type, const PointerEvent& e);
    std::vector<std::pair<EventTriggerType, Listener>> listeners_;
    bool dragging_ = false;
};

}  // namespace sky
