#pragma once
// A component that counts the animation events it receives, for the animation tests.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace skytest {

class EventSink : public sky::Component {
    SKY_TYPE(EventSink, sky::Component)
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void Note(std::string s) { calls.push_back(s); }
    void Vanish() { gameObject().setActive(false); }
};

}  // namespace skytest
