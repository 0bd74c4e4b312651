#pragma once
// A component whose methods, called by name from bindings and animation events, write
// down each call with its argument.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace skytest {

class Recorder : public sky::Component {
    SKY_TYPE(Recorder, sky::Component)
public:
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void Take(std::string s) { calls.push_back("Take " + s); }
    void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
    void SetValue(float v) { calls.push_back("SetValue " + std::to_string(v)); }
    void Flag(bool b) { calls.push_back(std::string("Flag ") + (b ? "true" : "false")); }
    void Hide() { calls.push_back("Hide"); gameObject().setActive(false); }
};

}  // namespace skytest
