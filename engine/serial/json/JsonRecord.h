#pragma once
// Reading downloaded JSON records by field name. A field that is missing or of another
// type reads as its default: "" for strings, an empty list, an empty record, or the
// fallback given for numbers and flags. Text that is not valid JSON is an error value.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace sky {

struct JsonParseResult;

class JsonRecord {
public:
    JsonRecord();  // an empty record: every field is missing

    // The text must hold one JSON object (a leading byte-order mark is allowed).
    static JsonParseResult parse(std::string_view text);

    bool has(std::string_view field) const;
    std::string getString(std::string_view field) const;
    // Items that are not strings read as "".
    std::vector<std::string> getStringList(std::string_view field) const;
    JsonRecord getRecord(std::string_view field) const;
    // Items that are not objects read as empty records.
    std::vector<JsonRecord> getRecordList(std::string_view field) const;
    // Integers, and numbers with an integral value in range; anything else gives the fallback.
    int64_t getInt(std::string_view field, int64_t fallback = 0) const;
    double getNumber(std::string_view field, double fallback = 0.0) const;
    bool getBool(std::string_view field, bool fallback = false) const;

    // The underlying object, for callers that need more.
    const nlohmann::json& json() const;

private:
    JsonRecord(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* node);
    const nlohmann::json* field(std::string_view name) const;

    std::shared_ptr<const nlohmann::json> root_;  // keeps the parsed document alive
    const nlohmann::json* node_;                   // this record inside it
};

struct JsonParseResult {
    std::optional<JsonRecord> record;  // set on success
    std::string error;                 // what is wrong with the text, on failure
    explicit operator bool() const { return record.has_value(); }
};

}  // namespace sky
