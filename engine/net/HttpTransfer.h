#pragma once
// One libcurl transfer of the download worker: sets up the easy handle with the
// game's limits, collects the body and turns the outcome into an HttpResult.
// Used on the worker thread only.
#include <curl/curl.h>

#include <atomic>
#include <string>

#include "engine/net/HttpJob.h"
#include "engine/net/HttpRequest.h"

namespace sky {

class HttpTransfer {
public:
    HttpTransfer(HttpJob job, const std::atomic<bool>& stopping);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    CURL* handle() const { return curl_; }
    const HttpJob& job() const { return job_; }
    bool cancelled() const { return job_.cancelled && job_.cancelled->load(); }

    // Called once libcurl reports the transfer finished with `code`.
    HttpResult finish(CURLcode code);

private:
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static int onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    size_t bodyLimit() const;

    HttpJob job_;
    const std::atomic<bool>& stopping_;
    CURL* curl_ = nullptr;
    std::string body_;
    bool tooLarge_ = false;
    char errorText_[CURL_ERROR_SIZE] = {};
};

}  // namespace sky
