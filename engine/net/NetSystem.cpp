// Downloads take part in the frame: finished requests are handed to the main thread at
// the start of each frame, and scenarios pace their waits to real time while any is in
// flight.
#include <memory>

#include "engine/core/ScenarioExtensions.h"
#include "engine/core/EngineSystem.h"
#include "engine/net/HttpClient.h"

namespace sky {
namespace {

class NetSystem : public EngineSystem {
public:
    NetSystem() { HttpClient::setCurrent(&client_); }
    ~NetSystem() override {
        if (HttpClient::current() == &client_) HttpClient::setCurrent(nullptr);
    }
    const char* name() const override { return "net"; }
    void beginFrame() override { client_.poll(); }

private:
    HttpClient client_;
};

const bool registered = [] {
    EngineSystem::registerFactory(5, "net", [](const LoopOptions&) { return std::make_unique<NetSystem>(); });
    ScenarioExtensions::addPacingProbe([] {
        HttpClient* c = HttpClient::current();
        return c && c->pendingCount() > 0;
    });
    return true;
}();

}  // namespace
}  // namespace sky
