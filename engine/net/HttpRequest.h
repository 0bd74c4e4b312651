#pragma once
// One HTTP GET handed out by HttpClient. Everything here is read and written on the
// main thread only: the worker's result is copied in by HttpClient::poll(), which
// also runs the completion callbacks, so a routine can simply wait for isDone().
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RgbaImage.h"

namespace sky {

enum class HttpKind { Text, RgbaImage };

// What the worker thread produced for one request.
struct HttpResult {
    bool ok = false;
    std::string error;   // empty when ok
    int httpStatus = 0;  // 0 when no response arrived
    std::string text;    // body of a text request
    RgbaImage image;         // decoded body of an image request
};

class HttpRequest {
public:
    using Callback = std::function<void(HttpRequest&)>;

    HttpRequest(uint64_t id, HttpKind kind, std::string url);

    uint64_t id() const { return id_; }
    HttpKind kind() const { return kind_; }
    const std::string& url() const { return url_; }

    bool isDone() const { return done_; }
    bool ok() const { return done_ && result_.ok; }
    const std::string& error() const { return result_.error; }
    int httpStatus() const { return result_.httpStatus; }
    const std::string& text() const { return result_.text; }
    const RgbaImage& image() const { return result_.image; }

    // Runs on the main thread inside HttpClient::poll() once the request is done;
    // at once when it is done already. A cancelled request runs no callbacks.
    void onDone(Callback callback);

    // Gives up on the request: it is done at once with the error "cancelled", its
    // callbacks are dropped and the worker aborts the transfer.
    void cancel();
    bool cancelled() const { return cancelFlag_->load(); }

private:
    friend class HttpClient;

    // Shared with the worker so that it can abort a transfer nobody waits for.
    const std::shared_ptr<std::atomic<bool>>& cancelFlag() const { return cancelFlag_; }
    // Called by HttpClient on the main thread.
    void complete(HttpResult result);
    void abandon(const std::string& reason);

    uint64_t id_;
    HttpKind kind_;
    std::string url_;
    bool done_ = false;
    HttpResult result_;
    std::vector<Callback> callbacks_;
    std::shared_ptr<std::atomic<bool>> cancelFlag_;
};

}  // namespace sky
