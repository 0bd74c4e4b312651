/*
 * Keeps a list of handlers with ids and passes each dispatched event to them in the order they
 * were added, logging a handler's std::exception so the others still run.
 */
#include "engine/core/WindowEvents.h"

#include <vector>

#include "engine/core/Log.h"

namespace sky {
namespace {
struct Entry {
    int id;
    WindowEvents::Handler handler;
};
std::vector<Entry>& entries() {
    static std::vector<Entry> e;
    return e;
}
int gNextId = 1;
}  // namespace

int WindowEvents::add(Handler h) {
    entries().push_back({gNextId, std::move(h)});
    return gNextId++;
}

void WindowEvents::remove(int id) { std::erase_if(entries(), [&](const Entry& e) { return e.id == id; }); }

void WindowEvents::dispatch(const SDL_Event& event) {
    auto copy = entries();  // a handler may add or remove handlers
    // A handler removed during this loop still gets this event; one added starts with the next.
    for (auto& e : copy) {
        try {
            e.handler(event);
        } catch (const std::exception& ex) {
            Log::error(std::string("window event handler failed: ") + ex.what());
        }
    }
}

size_t WindowEvents::handlerCount() { return entries().size(); }

}  // namespace sky
