#pragma once
// What the main thread hands the download worker for one request.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/HttpOptions.h"
#include "engine/net/HttpRequest.h"

namespace sky {

struct HttpJob {
    uint64_t id = 0;
    HttpKind kind = HttpKind::Text;
    std::string url;
    HttpOptions options;
    std::shared_ptr<std::atomic<bool>> cancelled;
};

}  // namespace sky
