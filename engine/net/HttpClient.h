#pragma once
// HTTP GET of text and images for the game. Transfers run on a worker thread; their
// results reach the main thread only through poll(), which the main loop calls once
// a frame and which also runs the completion callbacks. No call here blocks a frame.
//
//     auto request = client.getText(url);
//     ... later, after poll(): if (request->isDone()) use request->ok(), text(), error()
//
// Only http and https addresses are fetched; anything else fails without a request.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/HttpOptions.h"
#include "engine/net/HttpRequest.h"

namespace sky {

class HttpWorker;

class HttpClient {
public:
    HttpClient();
    explicit HttpClient(HttpOptions options);
    // Cancels what is still pending (those requests read done, error "cancelled",
    // without callbacks) and returns promptly even if a server hangs.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    std::shared_ptr<HttpRequest> getText(const std::string& url);
    // With `fitSide` above 0 a larger picture is scaled down on the worker to fit
    // fitSide x fitSide pixels (icons need no more than their placement shows).
    std::shared_ptr<HttpRequest> getImage(const std::string& url, int fitSide = 0);

    // Main thread, once a frame: hands finished results to their requests and runs
    // their callbacks.
    void poll();

    // Sleeps until a result is ready for poll() or maxWait passed; true if one is.
    // For headless runs and tests that wait on the network in wall-clock time.
    bool waitForResult(std::chrono::milliseconds maxWait);

    // Requests made and not yet done.
    size_t pendingCount() const;

    const HttpOptions& options() const { return options_; }
    void setOptions(const HttpOptions& options) { options_ = options; }  // later requests

    // The running game's client (set by the app; may be null).
    static HttpClient* current();
    static void setCurrent(HttpClient* client);

private:
    std::shared_ptr<HttpRequest> get(HttpKind kind, const std::string& url, int fitSide = 0);

    HttpOptions options_;
    uint64_t nextId_ = 1;
    std::unordered_map<uint64_t, std::shared_ptr<HttpRequest>> pending_;
    std::vector<std::pair<std::shared_ptr<HttpRequest>, HttpResult>> refused_;  // failed before sending
    std::unique_ptr<HttpWorker> worker_;
};

}  // namespace sky
