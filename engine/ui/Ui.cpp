/*
 * Turns pointer samples into calls on PointerHandlers. processFrame() and pointer() both feed
 * process(), which skips samples it has already seen and passes the rest to handle(); that
 * hit-tests the canvases, climbs to the nearest object with an enabled handler and delivers the
 * events. A Track per pointer id carries a press from one sample to the next, and the tracks share
 * one static Router with the screen size and the world listeners. click() bypasses this path: it
 * makes its own checks and then operates the widget directly.
 */
#include "engine/ui/Ui.h"

#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTree.h"

namespace sky {

// A handler that is not a Component has no object to look up a canvas group for, so it accepts.
bool PointerHandler::acceptsPointer() const {
    auto* c = dynamic_cast<const Component*>(this);
    return !c || CanvasGroup::effectOn(c->gameObject()).interactable;
}

namespace {
struct Track {
    bool down = false;
    glm::vec2 position{0};
    glm::vec2 pressPosition{0};
    // Held as a Ref and tested on use, because the object may be gone by the time the release
    // arrives.
    Ref<GameObject> pressTarget;
    std::vector<Ref<Component>> pressedHandlers;  // those that took the press
    Ref<GameObject> over;                         // the handler object under the pointer
};

struct Router {
    std::map<int, Track> tracks;
    // The highest sequence number routed or deliberately dropped; samples at or below it are
    // skipped.
    uint64_t lastSequence = 0;
    glm::vec2 screen{1280.0f, 720.0f};
    std::vector<std::pair<int, Ui::WorldPressListener>> worldListeners;
    int nextListenerId = 1;
};
Router& router() {
    static Router r;
    return r;
}

// Kept apart from the router: reset() forgets pointer state, not who draws over the UI.
struct InputBlocker {
    std::function<bool()> blocking;
    std::string why;
};
std::vector<InputBlocker>& blockers() {
    static std::vector<InputBlocker> b;
    return b;
}
// Returns the first blocker, in order of registration, that holds right now; its text is the one
// click() reports.
const InputBlocker* activeBlocker() {
    for (const InputBlocker& b : blockers())
        if (b.blocking()) return &b;
    return nullptr;
}

// Climbs from the hit graphic, so a press on a label inside a button reaches the button. A
// disabled handler is passed over in favour of an ancestor, but one that merely refuses input
// still ends the climb, which is how it swallows the press.
GameObject* handlerObjectFor(GameObject* hit) {
    for (GameObject* g = hit; g; g = g->parent())
        for (auto& c : g->components())
            if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return g;
    return nullptr;
}

// Collects the list before any handler runs, so a handler that adds or removes components does not
// disturb the loop over them.
std::vector<Ref<Component>> handlersOn(GameObject* g) {
    std::vector<Ref<Component>> out;
    if (!g) return out;
    for (auto& c : g->components())
        if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) out.emplace_back(c.get());
    return out;
}

using Call = void (PointerHandler::*)(const PointerEvent&);

// Checks each handler again just before its call, since an earlier one in the same list may have
// disabled or destroyed it. The cast needs no null test because the lists come from handlersOn().
void deliver(const std::vector<Ref<Component>>& to, Call call, const PointerEvent& e, const char* what,
             bool onlyAccepting) {
    for (const auto& r : to) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (onlyAccepting && !h->acceptsPointer()) continue;
        World::guarded(c, what, [&] { (h->*call)(e); });
    }
}

// Sends exit to the old object before enter to the new one. Moving between two children of the
// same handler object resolves to the same target, so neither is sent.
void setOver(Track& t, GameObject* now, const PointerEvent& e) {
    if (t.over.get() == now) return;
    deliver(handlersOn(t.over.get()), &PointerHandler::onPointerExit, e, "onPointerExit", false);
    t.over = now;
    deliver(handlersOn(now), &PointerHandler::onPointerEnter, e, "onPointerEnter", false);
}

void handle(const PointerSample& s) {
    Router& r = router();
    Track& t = r.tracks[s.pointerId];
    PointerEvent e;
    e.pointerId = s.pointerId;
    // Must be worked out before t.position is overwritten below.
    e.delta = s.position - t.position;
    e.position = s.position;
    t.position = s.position;
    GameObject* hit = Ui::raycast(s.position);
    e.hit = hit;
    GameObject* target = handlerObjectFor(hit);

    switch (s.kind) {
        case PointerSample::Kind::Down: {
            if (t.down) break;  // a second press without a release: keep the first
            e.pressPosition = s.position;
            // Enter comes before the press, so a touch, which does not hover, still gets enter and
            // then down.
            setOver(t, target, e);
            t.down = true;
            t.pressPosition = s.position;
            t.pressTarget = target;
            t.pressedHandlers.clear();
            e.pressed = target;
            if (!hit) {
                // Iterates over a copy so that a listener can add or remove listeners while it
                // runs. A press on a graphic without any handler does not come here: it counts as
                // a UI hit and simply reaches nobody.
                auto listeners = r.worldListeners;
                for (auto& [id, l] : listeners) l(e);
                break;
            }
            // Handlers that refuse the press are left out here and so get no drag, release or
            // click for it either.
            for (auto& h : handlersOn(target)) {
                Component* c = h.get();
                if (c && dynamic_cast<PointerHandler*>(c)->acceptsPointer()) t.pressedHandlers.push_back(h);
            }
            deliver(t.pressedHandlers, &PointerHandler::onPointerDown, e, "onPointerDown", false);
            break;
        }
        case PointerSample::Kind::Move: {
            e.pressPosition = t.pressPosition;
            e.pressed = t.pressTarget;
            // Drags go to those that took the press, wherever the pointer is now, so a drag can
            // continue outside the element.
            if (t.down) deliver(t.pressedHandlers, &PointerHandler::onDrag, e, "onDrag", false);
            // Pointers with negative ids hover without being pressed; the others change what they
            // are over only while down.
            if (t.down || s.pointerId < 0) setOver(t, target, e);
            break;
        }
        case PointerSample::Kind::Up: {
            if (!t.down) break;
            e.pressPosition = t.pressPosition;
            e.pressed = t.pressTarget;
            // The release reaches whoever took the press, even if it stopped taking input since.
            auto pressed = std::move(t.pressedHandlers);
            // The press is taken out of the track before any handler runs, so code called from
            // onPointerUp finds the pointer already released.
            GameObject* pressTarget = t.pressTarget.get();
            t.down = false;
            t.pressTarget.reset();
            t.pressedHandlers.clear();
            deliver(pressed, &PointerHandler::onPointerUp, e, "onPointerUp", false);
            // A click needs the release over the object that was pressed: down on A and up on B
            // gives A only onPointerUp. Acceptance is tested again, so a handler made
            // non-interactable during the press gets no click.
            if (pressTarget && target == pressTarget)
                deliver(pressed, &PointerHandler::onPointerClick, e, "onPointerClick", true);
            // A lifted touch is over nothing, while a hovering pointer stays over whatever lies
            // beneath it.
            setOver(t, s.pointerId < 0 ? target : nullptr, e);
            // Has to come last, because erasing the entry invalidates t.
            if (s.pointerId >= 0) r.tracks.erase(s.pointerId);
            break;
        }
    }
}

void process(const std::vector<PointerSample>& samples) {
    // A full-screen ad swallows every press: the game under it sees none, now or later.
    if (activeBlocker()) {
        // Marks the blocked samples as seen, so they are not routed once the blocker lets go.
        router().lastSequence = Input::lastPointerSequence();
        return;
    }
    Router& r = router();
    for (const PointerSample& s : samples) {
        // The same sample can be handed in twice, by pointer() at once and by processFrame()
        // later. With 7 as the last number, 6 and 7 are skipped and 8 is routed. The number is
        // stored before handle() so that a nested call does not repeat the sample.
        if (s.sequence <= r.lastSequence) continue;
        r.lastSequence = s.sequence;
        handle(s);
    }
}
}  // namespace

// Goes backwards because drawAll() draws the canvases forwards: the last one drawn is on top and
// is asked first.
GameObject* Ui::raycast(const glm::vec2& pixel) {
    auto canvases = Canvas::rootCanvases();
    for (size_t i = canvases.size(); i-- > 0;)
        if (GameObject* hit = UiTree::raycast(*canvases[i], router().screen, pixel)) return hit;
    return nullptr;
}

// The first check that fails supplies the reason. There is no hit test, so a graphic lying over
// the object does not stop the click, and no down, up or click events are delivered.
bool Ui::click(GameObject& object, std::string* whyNot) {
    auto refuse = [&](const std::string& why) {
        if (whyNot) *whyNot = object.path() + " " + why;
        return false;
    };
    if (const InputBlocker* b = activeBlocker()) return refuse(b->why);
    if (!object.activeInHierarchy()) return refuse("is not active");
    auto* button = object.getComponent<Button>();
    // A Toggle is looked for only when there is no Button, so the Button wins on an object with
    // both.
    auto* toggle = button ? nullptr : object.getComponent<Toggle>();
    Selectable* s = button ? static_cast<Selectable*>(button) : toggle;
    if (!s) return refuse("has no Button");
    if (!s->enabled()) return refuse("has its " + s->type().name() + " disabled");
    if (!s->interactable) return refuse("is not interactable");
    CanvasGroup::Effect group = CanvasGroup::effectOn(object);
    if (!group.interactable) return refuse("is under a canvas group that is not interactable");
    if (!group.blocksRaycasts) return refuse("is under a canvas group that lets presses through");
    auto* rt = object.getComponent<RectTransform>();
    Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!canvas || !canvas->isActiveAndEnabled()) return refuse("is not on an active canvas");
    if (button) button->press();
    else toggle->setIsOn(!toggle->isOn());
    return true;
}

Ref<GameObject> Ui::pointer(PointerAction action, float x, float y) {
    // Taken before routing, so the result is what lay under the point when the action began, even
    // if a handler then changes the UI.
    Ref<GameObject> hit(raycast({x, y}));
    switch (action) {
        case PointerAction::Down: Input::setPointer(true, x, y); break;
        case PointerAction::Drag: Input::setPointerPosition(x, y); break;
        case PointerAction::Up: Input::setPointer(false, x, y); break;
    }
    process(Input::pendingPointerEvents());
    return hit;
}

glm::vec2 Ui::screenSize() { return router().screen; }
void Ui::setScreenSize(const glm::vec2& size) {
    // A size with a zero or negative side is ignored and the last usable one stays.
    if (size.x > 0 && size.y > 0) router().screen = size;
}

int Ui::addWorldPressListener(WorldPressListener l) {
    Router& r = router();
    r.worldListeners.emplace_back(r.nextListenerId, std::move(l));
    // Ids start at 1 and only count up, so a removed listener's id is not given out again.
    return r.nextListenerId++;
}

void Ui::removeWorldPressListener(int id) {
    std::erase_if(router().worldListeners, [id](auto& p) { return p.first == id; });
}

void Ui::addInputBlocker(std::function<bool()> blocking, std::string why) {
    blockers().push_back({std::move(blocking), std::move(why)});
}

void Ui::processFrame() { process(Input::pointerEvents()); }

// Drops presses and hovers without sending release or exit, and marks the samples queued so far as
// seen. Listeners, blockers and the screen size stay.
void Ui::reset() {
    Router& r = router();
    r.tracks.clear();
    r.lastSequence = Input::lastPointerSequence();
}

}  // namespace sky
