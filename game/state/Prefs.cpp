/*
 * Wraps the current key-value store so that callers need no null check. Each call asks for the
 * current store again instead of keeping a pointer, so a store opened or replaced later is picked
 * up at once.
 */
#include "game/state/Prefs.h"

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace stunts::Prefs {
namespace {
sky::KeyValueStore* store(std::string_view key, bool writing) {
    sky::KeyValueStore* s = sky::KeyValueStore::current();
    // Only a write warns, since it loses data; a read without a store quietly falls back to its
    // default.
    if (!s && writing) sky::Log::warning("No key-value store is open; \"" + std::string(key) + "\" is not saved");
    return s;
}
}  // namespace

int getInt(std::string_view key, int def) {
    auto* s = store(key, false);
    return s ? s->getInt(key, def) : def;
}
float getFloat(std::string_view key, float def) {
    auto* s = store(key, false);
    return s ? s->getFloat(key, def) : def;
}
std::string getString(std::string_view key, std::string_view def) {
    auto* s = store(key, false);
    return s ? s->getString(key, def) : std::string(def);
}
bool hasKey(std::string_view key) {
    auto* s = store(key, false);
    return s && s->hasKey(key);
}
void setInt(std::string_view key, int value) {
    if (auto* s = store(key, true)) s->setInt(key, value);
}
void setFloat(std::string_view key, float value) {
    if (auto* s = store(key, true)) s->setFloat(key, value);
}
void setString(std::string_view key, std::string_view value) {
    if (auto* s = store(key, true)) s->setString(key, value);
}
// A missing key counts as 0, so adding 5 stores 5, and adding 5 to a stored 10 stores 15.
void addInt(std::string_view key, int delta) { setInt(key, getInt(key, 0) + delta); }
void addFloat(std::string_view key, float delta) { setFloat(key, getFloat(key, 0.0f) + delta); }

}  // namespace stunts::Prefs
