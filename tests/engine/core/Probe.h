/*
 * Hooks append "label.hook" to one list shared by all probes, so call order can be compared across
 * objects. The label is read at the moment of the call, so events logged before it is set show
 * "p".
 */
#pragma once
// A component that records every lifecycle call, for the core tests.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace skytest {

std::vector<std::string>& events();

class Probe : public sky::Component {
    SKY_TYPE(Probe, sky::Component)
public:
    std::string label = "p";
    int counter = 0;
    float speed = 0;
    sky::Ref<sky::GameObject> other;
    sky::Ref<Probe> peer;
    // Not registered, so code sets it. update logs first, so a throwing call still leaves its
    // event.
    bool throwInUpdate = false;

    void awake() override { log("awake"); }
    void onEnable() override { log("onEnable"); }
    void start() override { log("start"); }
    void update() override {
        log("update");
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void onDisable() override { log("onDisable"); }
    void onDestroy() override { log("onDestroy"); }
    void Bump() { ++counter; }
    void Add(int n) { counter += n; }
    void SetLabel(std::string s) { label = std::move(s); }

private:
    void log(const char* what) { events().push_back(label + "." + what); }
};

}  // namespace skytest
