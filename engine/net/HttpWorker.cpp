/*
 * Runs HTTP transfers on one background thread. submit() queues a job, the loop in run() turns
 * queued jobs into transfers on the multi handle, and results travel back through finished_, which
 * takeFinished() empties. Both queues are shared under mutex_, while the list of active transfers
 * is a local of run() and needs no lock. While the thread runs, other threads touch the multi
 * handle only to wake it.
 */
#include "engine/net/HttpWorker.h"

#include <curl/curl.h>

#include <algorithm>

#include "engine/net/HttpTransfer.h"

namespace sky {

namespace {
CURLM* asMulti(void* p) { return static_cast<CURLM*>(p); }
// Upper bound on how long the thread sleeps when nothing happens; cancel flags are
// also seen at this pace if nobody calls wake().
constexpr int kIdleWaitMs = 100;
}  // namespace

HttpWorker::HttpWorker() : multi_(curl_multi_init()) {
    // Started in the body, once every member is initialised, because run() reads them straight
    // away. Without a multi handle the loop ends at once.
    thread_ = std::thread([this] { run(); });
}

HttpWorker::~HttpWorker() {
    // The flag is set before the wakeup, so the poll it cuts short is followed by a check that
    // sees it. The handle is cleaned up only after the join, since the thread uses it until then.
    stopping_.store(true);
    wake();
    if (thread_.joinable()) thread_.join();
    if (multi_) curl_multi_cleanup(asMulti(multi_));
}

void HttpWorker::submit(HttpJob job) {
    if (!multi_) {  // libcurl could not start: fail instead of waiting forever
        HttpResult failed;
        failed.error = "network error: cannot start the download";
        post(job.id, std::move(failed));
        return;
    }
    {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(job));
    }
    wake();
}

void HttpWorker::wake() {
    // libcurl allows this call from any thread. A wakeup that arrives between two polls makes the
    // next poll return at once, so a job queued at that moment does not wait out the idle time.
    if (multi_) curl_multi_wakeup(asMulti(multi_));
}

std::vector<HttpWorker::Finished> HttpWorker::takeFinished() {
    std::lock_guard lock(mutex_);
    std::vector<Finished> out;
    out.swap(finished_);
    return out;
}

bool HttpWorker::waitForFinished(std::chrono::milliseconds maxWait) {
    std::unique_lock lock(mutex_);
    // The condition is tested before sleeping, so results already posted return true immediately.
    // False means the time ran out with nothing to take.
    return finishedReady_.wait_for(lock, maxWait, [this] { return !finished_.empty(); });
}

void HttpWorker::post(uint64_t id, HttpResult result) {
    {
        std::lock_guard lock(mutex_);
        finished_.emplace_back(id, std::move(result));
    }
    finishedReady_.notify_all();
}

void HttpWorker::startQueued(std::vector<std::unique_ptr<HttpTransfer>>& active) {
    std::vector<HttpJob> jobs;
    {
        std::lock_guard lock(mutex_);
        // Empties the queue in one step, so submit() is not blocked while transfers are being set
        // up.
        jobs.swap(queued_);
    }
    for (auto& job : jobs) {
        // Copied before the job is moved away, because a failed start still has to be reported
        // under this id.
        const uint64_t id = job.id;
        auto transfer = std::make_unique<HttpTransfer>(std::move(job), stopping_);
        if (!transfer->handle() || curl_multi_add_handle(asMulti(multi_), transfer->handle()) != CURLM_OK) {
            HttpResult failed;
            failed.error = "network error: cannot start the download";
            post(id, std::move(failed));
            continue;
        }
        active.push_back(std::move(transfer));
    }
}

void HttpWorker::dropCancelled(std::vector<std::unique_ptr<HttpTransfer>>& active) {
    // The main thread has already marked these done; nobody wants their result.
    auto gone = std::remove_if(active.begin(), active.end(), [this](const auto& t) {
        if (!t->cancelled()) return false;
        // Detached here because the erase below destroys the transfer, and an easy handle must
        // leave the multi handle before it is freed.
        curl_multi_remove_handle(asMulti(multi_), t->handle());
        return true;
    });
    active.erase(gone, active.end());
}

void HttpWorker::collectDone(std::vector<std::unique_ptr<HttpTransfer>>& active) {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(asMulti(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // Handle and result are copied out first: the message does not survive
        // curl_multi_remove_handle.
        CURL* easy = msg->easy_handle;
        const CURLcode code = msg->data.result;
        auto it = std::find_if(active.begin(), active.end(),
                               [easy](const auto& t) { return t->handle() == easy; });
        if (it == active.end()) continue;
        curl_multi_remove_handle(asMulti(multi_), easy);
        std::unique_ptr<HttpTransfer> transfer = std::move(*it);
        active.erase(it);
        if (transfer->cancelled()) continue;
        post(transfer->job().id, transfer->finish(code));
    }
}

void HttpWorker::run() {
    std::vector<std::unique_ptr<HttpTransfer>> active;
    while (multi_ && !stopping_.load()) {
        startQueued(active);
        dropCancelled(active);
        int running = 0;
        curl_multi_perform(asMulti(multi_), &running);
        collectDone(active);
        if (stopping_.load()) break;
        curl_multi_poll(asMulti(multi_), nullptr, 0, kIdleWaitMs, nullptr);
    }
    for (auto& t : active) curl_multi_remove_handle(asMulti(multi_), t->handle());
    active.clear();
}

}  // namespace sky
