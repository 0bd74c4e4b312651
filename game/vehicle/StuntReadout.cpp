/*
 * Reads a detector without knowing its C++ type: read() looks a field up by name and saves it to
 * JSON, and the getters convert the result.
 */
#include "game/vehicle/StuntReadout.h"

#include "engine/core/Reflect.h"
#include "engine/core/Serialization.h"

namespace stunts::StuntReadout {

sky::Component* find(const sky::GameObject& car) { return car.getComponent(kDetectorClass); }

namespace {
sky::json read(const sky::Component& detector, const char* field) {
    const sky::FieldInfo* f = detector.type().findField(field);
    // An unregistered field gives JSON null, which the getters turn into an empty string or 0.
    if (!f) return nullptr;
    sky::SaveContext ctx;
    ctx.forDisplay = true;
    return f->save(detector, ctx);
}
}  // namespace

std::string stuntString(const sky::Component& detector) {
    sky::json v = read(detector, "stuntString");
    return v.is_string() ? v.get<std::string>() : std::string();
}

float score(const sky::Component& detector) {
    sky::json v = read(detector, "score");
    return v.is_number() ? v.get<float>() : 0.0f;
}

}  // namespace stunts::StuntReadout
