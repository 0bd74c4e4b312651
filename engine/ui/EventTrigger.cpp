/*
 * Routes each pointer event through fire(), which runs the matching content bindings first and the
 * matching code listeners second. Drag start and end are derived from a flag: the first drag event
 * sets it, and release or disabling clears it.
 */
#include "engine/ui/EventTrigger.h"

#include "engine/core/Reflect.h"
#include "engine/core/World.h"

SKY_ENUM(sky::EventTriggerType, "PointerEnter", "PointerExit", "PointerDown", "PointerUp", "PointerClick", "Drag",
         "BeginDrag", "EndDrag")

namespace sky {

void EventTriggerEntry::reflect(RecordBuilder<EventTriggerEntry>& r) {
    r.field("eventID", &EventTriggerEntry::eventID);
    r.field("callback", &EventTriggerEntry::callback);
}

SKY_REGISTER(EventTrigger) {
    t.field("triggers", &EventTrigger::triggers);
}

void EventTrigger::addListener(EventTriggerType type, Listener l) { listeners_.emplace_back(type, std::move(l)); }
void EventTrigger::removeAllListeners() { listeners_.clear(); }

void EventTrigger::onDrag(const PointerEvent& e) {
    // The first drag event fires BeginDrag and then Drag; later ones fire Drag alone.
    if (!dragging_) {
        dragging_ = true;
        fire(EventTriggerType::BeginDrag, e);
    }
    fire(EventTriggerType::Drag, e);
}

void EventTrigger::onPointerUp(const PointerEvent& e) {
    fire(EventTriggerType::PointerUp, e);
    // EndDrag follows PointerUp, and only if a drag had begun. Disabling clears the flag, so a
    // drag cut short that way gets no EndDrag.
    if (dragging_) {
        dragging_ = false;
        fire(EventTriggerType::EndDrag, e);
    }
}

void EventTrigger::fire(EventTriggerType type, const PointerEvent& e) {
    Ref<EventTrigger> self(this);
    // Copies: a handler may change the lists (the wheel registers its handlers once, late).
    std::vector<MethodBinding> calls;
    // Several entries may share an event; their bindings run in list order.
    for (const auto& t : triggers)
        if (t.eventID == type) calls.insert(calls.end(), t.callback.begin(), t.callback.end());
    invokeAll(calls, describe());
    auto copy = listeners_;
    for (auto& [kind, l] : copy) {
        if (!self) return;
        if (kind == type) World::guarded(this, "EventTrigger", [&] { l(e); });
    }
}

}  // namespace sky
