/*
 * Holds the one event list that probes write to, and registers the fields and methods that scene
 * content and sendMessage reach by name.
 */
#include "Probe.h"

#include "engine/core/Reflect.h"

namespace skytest {
std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}
}  // namespace skytest

using skytest::Probe;
SKY_REGISTER(Probe) {
    t.field("label", &Probe::label);
    t.field("counter", &Probe::counter);
    t.field("speed", &Probe::speed);
    t.field("other", &Probe::other);
    t.field("peer", &Probe::peer);
    t.method("Bump", &Probe::Bump);
    t.method("Add", &Probe::Add);
    t.method("SetLabel", &Probe::SetLabel);
}
