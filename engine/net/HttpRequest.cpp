/*
 * Settles a request exactly once: whichever of complete() and abandon() comes first sets done_,
 * and later calls change nothing. Only complete() runs the waiting callbacks; abandon() drops
 * them.
 */
#include "engine/net/HttpRequest.h"

#include <exception>

#include "engine/core/Log.h"

namespace sky {

HttpRequest::HttpRequest(uint64_t id, HttpKind kind, std::string url)
    : id_(id), kind_(kind), url_(std::move(url)),
      cancelFlag_(std::make_shared<std::atomic<bool>>(false)) {}

namespace {
void runCallback(const HttpRequest::Callback& callback, HttpRequest& request) {
    // A failing handler must not take the other handlers or the frame with it.
    try {
        callback(request);
    } catch (const std::exception& e) {
        Log::error("http: completion handler for " + request.url() + " failed: " + e.what());
    } catch (...) {
        Log::error("http: completion handler for " + request.url() + " failed");
    }
}
}  // namespace

void HttpRequest::onDone(Callback callback) {
    if (!callback) return;
    if (done_) {
        // A handler added late runs before onDone() returns.
        if (!cancelled()) runCallback(callback, *this);
        return;
    }
    callbacks_.push_back(std::move(callback));
}

void HttpRequest::cancel() {
    if (done_) return;
    // Reaches the worker through the shared flag; HttpClient forgets the request at its next
    // poll().
    cancelFlag_->store(true);
    abandon("cancelled");
}

void HttpRequest::complete(HttpResult result) {
    if (done_) return;
    result_ = std::move(result);
    done_ = true;
    if (!result_.ok) Log::debug("http: GET " + url_ + " failed: " + result_.error);
    std::vector<Callback> callbacks;
    // The list is emptied first, and done_ is already set, so a handler that calls onDone() runs
    // its callback directly instead of growing the list being walked.
    callbacks.swap(callbacks_);
    for (const auto& callback : callbacks) runCallback(callback, *this);
}

void HttpRequest::abandon(const std::string& reason) {
    if (done_) return;
    result_ = HttpResult{};
    result_.error = reason;
    done_ = true;
    callbacks_.clear();
}

}  // namespace sky
