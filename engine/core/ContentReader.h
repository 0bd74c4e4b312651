#pragma once
// One way to read content and settings: a JSON document into a reflected record (a
// struct with `static void reflect(RecordBuilder<R>&)`) or any value the field codecs
// read. Every fault is a ContentError naming the file and the key path:
//
//   assets/sdk/ads.json: reward.amount: expected a number, got "two"
//
// Include it in .cpp files only: it brings the reflection and the JSON library.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace sky {

// Brackets nested deeper than this are refused (scene objects stop at 256, about 520 of these).
constexpr int kMaxContentNesting = 1024;
// Parses JSON text; `file` names it in messages (empty for text that comes from no file);
// syntax errors name line and column.
json parseContent(std::string_view text, const std::string& file);
// Larger content files are refused before reading.
constexpr unsigned long long kMaxContentFileBytes = 64ull * 1024 * 1024;
// Reads and parses a whole file; folders, devices and files over the cap are refused.
json readContentFile(const std::filesystem::path& file);
// A fault found after reading, in the same form: "FILE: drivingLine[3]: what".
[[noreturn]] void failContent(const std::string& file, const std::string& keyPath, const std::string& what);

// Reads `j` into `out`; keys that `j` leaves out keep the values `out` had. On an error
// `out` is left as it was. `keyPath` says where `j` sits in its file ("drivingLine").
template <class T>
void readContent(T& out, const nlohmann::json& j, const std::string& file, const std::string& keyPath = {}) {
    LoadContext ctx;
    ctx.file = file;
    if (!keyPath.empty()) ctx.keyPath = "." + keyPath;
    T value = out;
    FieldCodec<T>::load(value, j, ctx);
    out = std::move(value);
}

// A settings file the game can run without: its values over the defaults of T; the
// defaults alone when the file is missing (a debug line) or broken (an error line naming
// the file and the key). `what` names the settings in those lines ("Ads settings").
template <class T>
T readSettingsFile(const std::filesystem::path& file, const std::string& what) {
    T settings;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Log::debug(what + " " + file.string() + " not found; using the defaults");
        return settings;
    }
    try {
        readContent(settings, readContentFile(file), file.string());
    } catch (const ContentError& e) {
        Log::error(what + " " + e.what() + "; using the defaults");
    }
    return settings;
}

}  // namespace sky
