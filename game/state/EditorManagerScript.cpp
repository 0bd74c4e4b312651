/*
 * Turns a key, a text value and a type picked by a designer into one write to the key-value store.
 * SetPlayerPref chooses the parser by type, and a number reaches the store only when its whole
 * text parses. Without an open store the call returns silently.
 */
#include "game/state/EditorManagerScript.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/store/KeyValueStore.h"

SKY_ENUM(stunts::DataType, "None", "int_", "float_", "string_")

namespace stunts {

void PlayerPrefSetting::reflect(sky::RecordBuilder<PlayerPrefSetting>& r) {
    r.field("playerPref_Tag", &PlayerPrefSetting::playerPref_Tag);
    r.field("playerPref_Value", &PlayerPrefSetting::playerPref_Value);
    r.field("dataType", &PlayerPrefSetting::dataType);
}

SKY_REGISTER(EditorManagerScript) {
    t.field("playerPrefSetting", &EditorManagerScript::playerPrefSetting);
    t.method("SetPlayerPref", &EditorManagerScript::SetPlayerPref);
}

namespace {
// Decimal integer, optional sign, surrounding blanks allowed; must fit 32 bits.
bool parseInt(const std::string& text, int& out) {
    // Blanks are trimmed at both ends; text that is empty or all blanks finds no start and is
    // refused.
    size_t b = text.find_first_not_of(" \t"), e = text.find_last_not_of(" \t");
    if (b == std::string::npos) return false;
    const char* first = text.data() + b;
    const char* last = text.data() + e + 1;
    // std::from_chars does not accept a leading plus sign, so it is stepped over here.
    if (*first == '+') ++first;
    auto r = std::from_chars(first, last, out);
    // Both tests are needed: the error code catches overflow such as 3000000000, and the end
    // pointer catches leftovers such as the ".5" of "3.5".
    return r.ec == std::errc() && r.ptr == last;
}

bool parseFloat(const std::string& text, float& out) {
    size_t b = text.find_first_not_of(" \t"), e = text.find_last_not_of(" \t");
    if (b == std::string::npos) return false;
    std::string t = text.substr(b, e - b + 1);
    char* end = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    float v = std::strtof(t.c_str(), &end);
    // The end test refuses "1.5x", and ERANGE refuses "1e50". strtof also reads "inf" and "nan" as
    // numbers, which the finite test turns away.
    if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}
}  // namespace

void EditorManagerScript::SetPlayerPref() {
    sky::KeyValueStore* store = sky::KeyValueStore::current();
    if (!store) return;
    const PlayerPrefSetting& s = playerPrefSetting;
    switch (s.dataType) {
        case DataType::int_: {
            int v;
            // A value that does not parse is the designer's mistake: say so, store nothing.
            if (!parseInt(s.playerPref_Value, v)) {
                sky::Log::error("SetPlayerPref: \"" + s.playerPref_Value + "\" is not a whole number; nothing stored for " +
                                s.playerPref_Tag);
                return;
            }
            store->setInt(s.playerPref_Tag, v);
            break;
        }
        case DataType::float_: {
            float v;
            if (!parseFloat(s.playerPref_Value, v)) {
                sky::Log::error("SetPlayerPref: \"" + s.playerPref_Value + "\" is not a number; nothing stored for " +
                                s.playerPref_Tag);
                return;
            }
            store->setFloat(s.playerPref_Tag, v);
            break;
        }
        // Text is stored exactly as typed, surrounding blanks included.
        case DataType::string_: store->setString(s.playerPref_Tag, s.playerPref_Value); break;
        // DataType::None writes nothing.
        default: break;
    }
}

}  // namespace stunts
