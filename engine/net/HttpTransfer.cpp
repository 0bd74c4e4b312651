/*
 * Carries one download from job to result. The constructor configures a libcurl handle, libcurl
 * then calls onBody and onProgress while the transfer runs, and finish() turns the final code, the
 * HTTP status and the collected body into an HttpResult. Both callbacks get the object as a raw
 * pointer, so it must stay at its address while the handle lives.
 */
#include "engine/net/HttpTransfer.h"

#include <cstdlib>
#include <optional>

#include "engine/net/ImageDecoder.h"

namespace sky {

namespace {

// Loopback addresses never go through a proxy: the local promo server in scenarios
// and tests must be reachable whatever the environment says.
std::string noProxyList() {
    const char* env = std::getenv("no_proxy");
    if (!env) env = std::getenv("NO_PROXY");
    std::string list = env ? env : "";
    if (list == "*") return list;
    if (!list.empty()) list += ",";
    return list + "localhost,127.0.0.1,::1";
}

bool isSuccess(long status) { return status >= 200 && status < 300; }

}  // namespace

// Only a reference to the stop flag is kept, so the flag must outlive the transfer.
HttpTransfer::HttpTransfer(HttpJob job, const std::atomic<bool>& stopping)
    : job_(std::move(job)), stopping_(stopping), curl_(curl_easy_init()) {
    // Without a handle nothing is set up and handle() returns null.
    if (!curl_) return;
    const HttpOptions& o = job_.options;
    curl_easy_setopt(curl_, CURLOPT_URL, job_.url.c_str());
    curl_easy_setopt(curl_, CURLOPT_PRIVATE, this);
    // Keeps libcurl from using signals for timeouts, which is unsuitable off the main thread.
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, errorText_);
    curl_easy_setopt(curl_, CURLOPT_USERAGENT, "skyway/" SKYWAY_VERSION);
    curl_easy_setopt(curl_, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectTimeout.count()));
    curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, static_cast<long>(o.totalTimeout.count()));
    curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl_, CURLOPT_MAXREDIRS, o.maxRedirects);
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed, so the scheme limit has to cover their targets too, not just the
    // first address.
    curl_easy_setopt(curl_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
    curl_easy_setopt(curl_, CURLOPT_REDIR_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
    // A declared length over the cap fails before any of the body is read.
    curl_easy_setopt(curl_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(bodyLimit()));
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &HttpTransfer::onBody);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, this);
    // libcurl calls the progress function only when this is 0.
    curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &HttpTransfer::onProgress);
    curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
    const std::string noProxy = noProxyList();
    // libcurl copies the string, so the local may go out of scope.
    curl_easy_setopt(curl_, CURLOPT_NOPROXY, noProxy.c_str());
#if LIBCURL_VERSION_NUM >= 0x075700
    // Shutting down must not wait for a name lookup that hangs.
    curl_easy_setopt(curl_, CURLOPT_QUICK_EXIT, 1L);
#endif
}

HttpTransfer::~HttpTransfer() {
    if (curl_) curl_easy_cleanup(curl_);
}

size_t HttpTransfer::bodyLimit() const {
    return job_.kind == HttpKind::RgbaImage ? job_.options.maxImageBytes : job_.options.maxTextBytes;
}

size_t HttpTransfer::onBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<HttpTransfer*>(self);
    const size_t bytes = size * count;
    long status = 0;
    curl_easy_getinfo(t->curl_, CURLINFO_RESPONSE_CODE, &status);
    // The body of an error page is of no use; only the status is reported.
    if (!isSuccess(status)) return bytes;
    // Catches bodies that declare no length. With a limit of 1048576, 1048000 bytes held and 1000
    // arriving make 1049000 and stop the transfer; exactly the limit still passes.
    if (t->body_.size() + bytes > t->bodyLimit()) {
        t->tooLarge_ = true;
        return 0;  // aborts the transfer
    }
    t->body_.append(data, bytes);
    return bytes;
}

int HttpTransfer::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<HttpTransfer*>(self);
    // A non-zero return makes libcurl abort, which is how cancelling and shutdown end a running
    // transfer.
    return (t->stopping_.load() || t->cancelled()) ? 1 : 0;
}

HttpResult HttpTransfer::finish(CURLcode code) {
    HttpResult r;
    long status = 0;
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
    r.httpStatus = static_cast<int>(status);

    const bool bodyCapped = tooLarge_ || code == CURLE_FILESIZE_EXCEEDED;
    // Comes before the size check so that a 404 whose declared length is over the cap reads "HTTP
    // 404", not "response too large".
    if (status != 0 && !isSuccess(status) && (code == CURLE_OK || code == CURLE_FILESIZE_EXCEEDED)) {
        r.error = "HTTP " + std::to_string(status);
    } else if (bodyCapped) {
        r.error = "response too large";
    } else if (code != CURLE_OK) {
        r.error = std::string("network error: ") + curl_easy_strerror(code);
        if (errorText_[0] != '\0') r.error += std::string(" (") + errorText_ + ")";
    } else if (!isSuccess(status)) {
        // Just status 0 with CURLE_OK gets this far, as other failing statuses were handled above.
        r.error = "HTTP " + std::to_string(status);
    } else if (job_.kind == HttpKind::RgbaImage) {
        std::optional<RgbaImage> image = ImageDecoder::decode(body_, job_.fitSide);
        if (!image) {
            r.error = "no usable image";
        } else {
            r.image = std::move(*image);
            r.ok = true;
        }
    } else {
        // Moves the body out, so finish() can deliver it only once.
        r.text = std::move(body_);
        r.ok = true;
    }
    body_.clear();
    body_.shrink_to_fit();
    return r;
}

}  // namespace sky
