/*
 * Gives typed, non-throwing reads over a parsed nlohmann document. A record is a pointer to one
 * object plus shared ownership of the whole document, so nested records stay usable after the
 * outer one is gone. The getters look a name up through field() and test the type before
 * converting. parse() and the nested getters let only objects become records, which field() relies
 * on.
 */
#include "engine/serial/json/JsonRecord.h"

#include <cmath>

#include <nlohmann/json.hpp>

namespace sky {

namespace {

// One immutable object serves all default records, so a missing nested record needs no new
// document.
const std::shared_ptr<const nlohmann::json>& emptyObject() {
    static const auto empty = std::make_shared<const nlohmann::json>(nlohmann::json::object());
    return empty;
}

}  // namespace

// root_ is declared before node_ and so is set first; swapping the declarations would make node_
// read an unset pointer.
JsonRecord::JsonRecord() : root_(emptyObject()), node_(root_.get()) {}

JsonRecord::JsonRecord(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* node)
    : root_(std::move(root)), node_(node) {}

JsonParseResult JsonRecord::parse(std::string_view text) {
    JsonParseResult result;
    auto doc = std::make_shared<nlohmann::json>();
    try {
        *doc = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        result.error = std::string("invalid JSON: ") + e.what();
        return result;
    } catch (const std::bad_alloc&) {
        result.error = "invalid JSON: out of memory";
        return result;
    }
    // Valid JSON such as [1] or null is refused here too, because a record needs named fields.
    if (!doc->is_object()) {
        result.error = std::string("invalid JSON record: expected an object, found ") + doc->type_name();
        return result;
    }
    std::shared_ptr<const nlohmann::json> root = std::move(doc);
    // Taken before root is moved from. Moving the shared pointer leaves the document where it is,
    // so this address stays valid.
    const nlohmann::json* node = root.get();
    result.record = JsonRecord(std::move(root), node);
    return result;
}

const nlohmann::json* JsonRecord::field(std::string_view name) const {
    auto it = node_->find(name);
    return it == node_->end() ? nullptr : &*it;
}

// A field holding null counts as present, although the typed getters give their defaults for it.
bool JsonRecord::has(std::string_view name) const { return field(name) != nullptr; }

std::string JsonRecord::getString(std::string_view name) const {
    const nlohmann::json* f = field(name);
    return f && f->is_string() ? f->get<std::string>() : std::string();
}

// Items of another type keep their place, so positions match the array: ["a", 1, "b"] reads as
// "a", "", "b".
std::vector<std::string> JsonRecord::getStringList(std::string_view name) const {
    std::vector<std::string> list;
    const nlohmann::json* f = field(name);
    if (!f || !f->is_array()) return list;
    list.reserve(f->size());
    for (const nlohmann::json& item : *f)
        list.push_back(item.is_string() ? item.get<std::string>() : std::string());
    return list;
}

JsonRecord JsonRecord::getRecord(std::string_view name) const {
    const nlohmann::json* f = field(name);
    return f && f->is_object() ? JsonRecord(root_, f) : JsonRecord();
}

std::vector<JsonRecord> JsonRecord::getRecordList(std::string_view name) const {
    std::vector<JsonRecord> list;
    const nlohmann::json* f = field(name);
    if (!f || !f->is_array()) return list;
    list.reserve(f->size());
    for (const nlohmann::json& item : *f)
        list.push_back(item.is_object() ? JsonRecord(root_, &item) : JsonRecord());
    return list;
}

int64_t JsonRecord::getInt(std::string_view name, int64_t fallback) const {
    const nlohmann::json* f = field(name);
    if (!f) return fallback;
    if (f->is_number_integer()) {
        // The integer test is also true for unsigned values. One above INT64_MAX, such as
        // 9223372036854775808, would turn negative in the conversion, so it gives the fallback.
        if (f->is_number_unsigned() && f->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
            return fallback;
        return f->get<int64_t>();
    }
    if (f->is_number_float()) {
        // A whole value such as 3.0 reads as 3, while 2.5 gives the fallback instead of being
        // rounded.
        const double d = f->get<double>();
        // 2^63 is exactly representable; anything at or past it would overflow.
        if (std::isfinite(d) && d == std::trunc(d) && d >= -9223372036854775808.0 &&
            d < 9223372036854775808.0)
            return static_cast<int64_t>(d);
    }
    return fallback;
}

double JsonRecord::getNumber(std::string_view name, double fallback) const {
    const nlohmann::json* f = field(name);
    return f && f->is_number() ? f->get<double>() : fallback;
}

bool JsonRecord::getBool(std::string_view name, bool fallback) const {
    const nlohmann::json* f = field(name);
    return f && f->is_boolean() ? f->get<bool>() : fallback;
}

// The reference stays valid only while some record of the same document is alive.
const nlohmann::json& JsonRecord::json() const { return *node_; }

}  // namespace sky
