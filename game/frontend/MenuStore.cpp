/*
 * Forwards each call to whichever key-value store is current at that moment. The store is looked
 * up per call and not cached, so a store opened later is picked up without any setup here.
 */
#include "game/frontend/MenuStore.h"

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace MenuStore {
namespace {
// Returns null after the warning, which makes the calling setter skip its write; the log names the
// key that was lost.
sky::KeyValueStore* writable(std::string_view key) {
    sky::KeyValueStore* s = sky::KeyValueStore::current();
    if (!s) sky::Log::warning("No store is open; \"" + std::string(key) + "\" is not saved");
    return s;
}
}  // namespace

int getInt(std::string_view key, int def) {
    sky::KeyValueStore* s = sky::KeyValueStore::current();
    return s ? s->getInt(key, def) : def;
}
float getFloat(std::string_view key, float def) {
    sky::KeyValueStore* s = sky::KeyValueStore::current();
    return s ? s->getFloat(key, def) : def;
}
std::string getString(std::string_view key, std::string_view def) {
    sky::KeyValueStore* s = sky::KeyValueStore::current();
    return s ? s->getString(key, def) : std::string(def);
}
// With no store open every key counts as absent, so a first-run check built on this would answer
// yes.
bool hasKey(std::string_view key) {
    sky::KeyValueStore* s = sky::KeyValueStore::current();
    return s && s->hasKey(key);
}
void setInt(std::string_view key, int value) {
    if (auto* s = writable(key)) s->setInt(key, value);
}
void setFloat(std::string_view key, float value) {
    if (auto* s = writable(key)) s->setFloat(key, value);
}
void setString(std::string_view key, std::string_view value) {
    if (auto* s = writable(key)) s->setString(key, value);
}

}  // namespace MenuStore
