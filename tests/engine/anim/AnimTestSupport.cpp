/*
 * Registers three methods by name so that clip events can call them.
 */
#include "AnimTestSupport.h"

#include "engine/core/Reflect.h"

using skytest::EventSink;
SKY_REGISTER(EventSink) {
    t.method("Ping", &EventSink::Ping);
    t.method("Note", &EventSink::Note);
    t.method("Vanish", &EventSink::Vanish);
}
