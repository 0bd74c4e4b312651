/*
 * Registers the recorder's methods under their own names, so bindings that hold only a method name
 * can call them.
 */
#include "Recorder.h"

#include "engine/core/Reflect.h"

using skytest::Recorder;
SKY_REGISTER(Recorder) {
    t.method("Hit", &Recorder::Hit);
    t.method("Take", &Recorder::Take);
    t.method("Add", &Recorder::Add);
    t.method("SetValue", &Recorder::SetValue);
    t.method("Flag", &Recorder::Flag);
    t.method("Hide", &Recorder::Hide);
}
