#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <cctype>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/net/HttpWorker.h"

namespace sky {

namespace {

HttpClient* gCurrent = nullptr;
std::once_flag gCurlInit;

// Empty when the address may be fetched, otherwise why not.
std::string checkAddress(const std::string& url) {
    const size_t colon = url.find("://");
    if (url.empty() || colon == std::string::npos || colon == 0) return "invalid address \"" + url + "\"";
    std::string scheme = url.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https")
        return "unsupported scheme \"" + scheme + "\": only http and https are allowed";
    return {};
}

}  // namespace

HttpClient::HttpClient() : HttpClient(HttpOptions{}) {}

HttpClient::HttpClient(HttpOptions options) : options_(options) {
    std::call_once(gCurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    worker_ = std::make_unique<HttpWorker>();
}

HttpClient::~HttpClient() {
    if (gCurrent == this) gCurrent = nullptr;
    worker_.reset();  // aborts transfers and joins the thread
    for (auto& [id, request] : pending_) request->abandon("cancelled");
    for (auto& [request, result] : refused_) request->abandon("cancelled");
}

std::shared_ptr<HttpRequest> HttpClient::getText(const std::string& url) { return get(HttpKind::Text, url); }

std::shared_ptr<HttpRequest> HttpClient::getImage(const std::string& url, int fitSide) {
    return get(HttpKind::RgbaImage, url, fitSide);
}

std::shared_ptr<HttpRequest> HttpClient::get(HttpKind kind, const std::string& url, int fitSide) {
    auto request = std::make_shared<HttpRequest>(nextId_++, kind, url);
    // Every request that could leave the machine is written down, so a run can show what
    // went out and in which order (the consent tests read it).
    Log::debug("request: GET " + url);
    // A refused address is reported like any other failure, on the next poll, so
    // callers see one behaviour whatever went wrong.
    if (std::string why = checkAddress(url); !why.empty()) {
        HttpResult refused;
        refused.error = std::move(why);
        refused_.emplace_back(request, std::move(refused));
        return request;
    }
    pending_.emplace(request->id(), request);
    worker_->submit(HttpJob{request->id(), kind, url, fitSide, options_, request->cancelFlag()});
    return request;
}

void HttpClient::poll() {
    bool sawCancelled = false;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second->isDone()) {  // cancelled by its owner
            sawCancelled = true;
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    if (sawCancelled) worker_->wake();

    std::vector<std::pair<std::shared_ptr<HttpRequest>, HttpResult>> refused;
    refused.swap(refused_);
    for (auto& [request, result] : refused) request->complete(std::move(result));

    for (auto& [id, result] : worker_->takeFinished()) {
        auto it = pending_.find(id);
        if (it == pending_.end()) continue;
        std::shared_ptr<HttpRequest> request = std::move(it->second);
        pending_.erase(it);
        request->complete(std::move(result));  // may start new requests
    }
}

bool HttpClient::waitForResult(std::chrono::milliseconds maxWait) {
    if (!refused_.empty()) return true;
    if (pending_.empty()) return false;
    return worker_->waitForFinished(maxWait);
}

size_t HttpClient::pendingCount() const {
    size_t count = refused_.size();
    for (const auto& [id, request] : pending_)
        if (!request->isDone()) ++count;
    return count;
}

HttpClient* HttpClient::current() { return gCurrent; }

void HttpClient::setCurrent(HttpClient* client) { gCurrent = client; }

}  // namespace sky
