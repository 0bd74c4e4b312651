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
    int fitSide = 0;  // images: scaled down to fit fitSide x fitSide when above 0
    HttpOptions options;
    std::shared_ptr<std::atomic<bool>> cancelled;
};

}  // namespace sky
