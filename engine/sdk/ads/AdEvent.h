#pragma once
// One event of an ad object (loaded, failed to load, opening, ...): handlers subscribe
// in order and are called in that order. The house-ads backend raises events only on
// the main thread, through AdEventQueue.
#include <functional>
#include <utility>
#include <vector>

namespace sky {

template <class... Args>
class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    void subscribe(Handler handler) { handlers_.push_back(std::move(handler)); }
    void clear() { handlers_.clear(); }
    size_t size() const { return handlers_.size(); }

    void raise(Args... args) const {
        // A copy: a handler may subscribe or clear while the event runs.
        auto handlers = handlers_;
        for (const auto& h : handlers) h(args...);
    }

private:
    std::vector<Handler> handlers_;
};

}  // namespace sky
