#pragma once
// The persistent key-value store: named 32-bit ints, 32-bit floats and strings in one
// SQLite file (WAL) in the data folder. A write is visible to the next read at once and
// durable once it returns. A read names a default; a missing key, or a key holding
// another type, yields that default.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace sky {

class KeyValueStore {
public:
    // Opens (or creates) the store file. A file that is not a readable store is moved
    // aside with a clear log line and an empty store is started in its place.
    explicit KeyValueStore(const std::filesystem::path& file);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    int32_t getInt(std::string_view key, int32_t def = 0) const;
    float getFloat(std::string_view key, float def = 0.0f) const;
    std::string getString(std::string_view key, std::string_view def = {}) const;

    void setInt(std::string_view key, int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void save();  // flush: every write is already durable; this checkpoints the WAL

    const std::filesystem::path& file() const;

    // A write the file cannot take (a full disk) keeps its value in memory, is reported
    // once a minute and is written again after the next write that succeeds. The values
    // not yet in the file:
    size_t unsavedCount() const;
    // Caps the file at `pages` database pages, as a full disk would (tests).
    void limitFilePages(int pages);

    // The store of the running game (engine contract); set by the app at start-up.
    static KeyValueStore* current();
    static void setCurrent(KeyValueStore* store);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace sky
