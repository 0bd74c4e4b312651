#pragma once
// The download thread behind HttpClient: runs every transfer at once on one libcurl
// multi handle, so a slow server does not hold up the others, and collects the
// results for the main thread to pick up.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/net/HttpJob.h"
#include "engine/net/HttpRequest.h"

namespace sky {

class HttpTransfer;

class HttpWorker {
public:
    using Finished = std::pair<uint64_t, HttpResult>;

    HttpWorker();
    ~HttpWorker();  // aborts every transfer and joins; never waits for a server
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    void submit(HttpJob job);
    void wake();  // look at the cancel flags now
    std::vector<Finished> takeFinished();
    bool waitForFinished(std::chrono::milliseconds maxWait);

private:
    void run();
    void startQueued(std::vector<std::unique_ptr<HttpTransfer>>& active);
    void dropCancelled(std::vector<std::unique_ptr<HttpTransfer>>& active);
    void collectDone(std::vector<std::unique_ptr<HttpTransfer>>& active);
    void post(uint64_t id, HttpResult result);

    void* multi_ = nullptr;  // CURLM*, kept out of this header
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable finishedReady_;
    std::vector<HttpJob> queued_;
    std::vector<Finished> finished_;
    std::thread thread_;
};

}  // namespace sky
