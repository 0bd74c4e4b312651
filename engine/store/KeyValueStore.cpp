#include "engine/store/KeyValueStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <optional>
#include <set>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <unordered_map>
#include <variant>

#include "engine/core/Log.h"
#include "engine/store/CorruptFile.h"
#include "engine/store/SqliteStatement.h"

namespace sky {

namespace {

// The type column; the numbers are part of the file format.
enum ValueType : int { kInt = 0, kFloat = 1, kString = 2 };

using Value = std::variant<int32_t, float, std::string>;

struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};
using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

// The file holds something other than a readable store: it is moved aside, not used.
class BadStoreFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file or its folder may not be written.
class ReadOnlyStore : public std::runtime_error {
public:
    explicit ReadOnlyStore(const std::filesystem::path& file)
        : std::runtime_error(file.filename().string() + " is read-only: " + file.string() +
                             " (make it and its folder writable, or start the game with another --data-dir)") {}
};

KeyValueStore* gCurrent = nullptr;

bool sameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    // Floats compare by bits so that 0.0 and -0.0 stay distinct writes.
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

}  // namespace

struct KeyValueStore::Impl {
    std::filesystem::path file;
    // Declared before the statements so that they are finalised before the connection closes.
    SqliteHandle db;
    SqliteStatement upsert;
    SqliteStatement remove;
    Cache cache;
    mutable std::mutex mutex;
    // Keys whose value the file does not hold yet (the disk was full); written again after
    // the next write that succeeds.
    std::set<std::string, std::less<>> unsaved;
    std::optional<std::chrono::steady_clock::time_point> lastWriteReport;

    void openOrRecover();
    void open();
    void close();
    void checkContents();
    void load();
    void write(std::string_view key, Value value);
    bool writeRow(std::string_view key, const Value& value, std::string& error);
    void reportUnsaved(const std::string& error);
    void retryUnsaved();
    [[noreturn]] void fail(const std::string& what, const std::exception& e) const;
};

// Bad contents are moved aside and an empty store takes their place; I/O and locking
// trouble is thrown to the caller.
void KeyValueStore::Impl::openOrRecover() {
    std::string reason;
    try {
        open();
        return;
    } catch (const SqliteError& e) {
        if (!e.isBadContent()) throw;
        reason = sqlite3_errstr(e.code());
    } catch (const BadStoreFile& e) {
        reason = e.what();
    }
    close();
    moveCorruptFileAside(file, reason);
    open();
}

void KeyValueStore::Impl::open() {
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    db.reset(raw);
    if (rc != SQLITE_OK) throw SqliteError(rc, raw ? sqlite3_errmsg(raw) : sqlite3_errstr(rc));
    // SQLite falls back to reading a file it may not write; the WAL switch would then fail
    // as a bare "disk I/O error". Say what is wrong instead.
    if (sqlite3_db_readonly(db.get(), "main") == 1) throw ReadOnlyStore(file);

    // Until the file is known to be ours, closing must not fold a WAL into it: a file we
    // move aside keeps the bytes it had.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Exclusive: no second process can change the file behind the in-memory mirror, and
    // WAL runs without a shared-memory index.
    sqliteExec(db.get(), "PRAGMA locking_mode=EXCLUSIVE");
    checkContents();

    SqliteStatement mode(db.get(), "PRAGMA journal_mode=WAL");
    if (!mode.step() || mode.columnText(0) != "wal")
        throw SqliteError(SQLITE_ERROR, "the file cannot be switched to WAL mode");
    mode.reset();
    // NORMAL in WAL mode: a commit has reached the OS once the write returns, so a crash or
    // kill of the game loses nothing, at a few microseconds a write. Only a power cut can
    // drop the writes since the last checkpoint (never corrupting the file); save() and the
    // automatic checkpoints sync to disk. FULL would sync every write, near 100 us each.
    sqliteExec(db.get(), "PRAGMA synchronous=NORMAL");
    sqliteExec(db.get(),
               "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)");
    // Take the exclusive lock now rather than at the first write.
    sqliteExec(db.get(), "BEGIN IMMEDIATE; COMMIT");

    upsert = SqliteStatement(db.get(),
                             "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
                             "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
    remove = SqliteStatement(db.get(), "DELETE FROM kv WHERE key = ?1");
    load();
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

void KeyValueStore::Impl::close() {
    upsert = SqliteStatement();
    remove = SqliteStatement();
    db.reset();
    cache.clear();
}

// An empty file is a new store; anything else must be our table and pass a page check.
void KeyValueStore::Impl::checkContents() {
    SqliteStatement objects(db.get(), "SELECT count(*) FROM sqlite_schema");
    objects.step();
    const int64_t count = objects.columnInt(0);
    objects.reset();
    if (count == 0) return;

    SqliteStatement columns(db.get(), "SELECT name, pk FROM pragma_table_info('kv') ORDER BY cid");
    std::string found;
    bool keyIsPrimary = false;
    while (columns.step()) {
        if (!found.empty()) found += ", ";
        found += columns.columnText(0);
        if (columns.columnText(0) == "key") keyIsPrimary = columns.columnInt(1) == 1;
    }
    if (found.empty()) throw BadStoreFile("it holds no key-value table");
    if (found != "key, type, value" || !keyIsPrimary)
        throw BadStoreFile("its key-value table has the columns (" + found + ")");

    SqliteStatement check(db.get(), "PRAGMA quick_check(1)");
    const std::string verdict = check.step() ? check.columnText(0) : std::string("no answer");
    check.reset();
    if (verdict != "ok") throw BadStoreFile("the page check failed: " + verdict);
}

void KeyValueStore::Impl::load() {
    SqliteStatement rows(db.get(), "SELECT key, type, value FROM kv");
    while (rows.step()) {
        std::string key = rows.columnText(0);
        const int64_t type = rows.columnInt(1);
        const int storage = rows.columnType(2);
        if (type == kInt && storage == SQLITE_INTEGER && rows.columnInt(2) >= std::numeric_limits<int32_t>::min() &&
            rows.columnInt(2) <= std::numeric_limits<int32_t>::max()) {
            cache.emplace(std::move(key), static_cast<int32_t>(rows.columnInt(2)));
        } else if (type == kFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            cache.emplace(std::move(key), static_cast<float>(rows.columnDouble(2)));
        } else if (type == kFloat && storage == SQLITE_NULL) {
            // SQLite stores a NaN as NULL.
            cache.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
        } else if (type == kString && storage == SQLITE_TEXT) {
            cache.emplace(std::move(key), rows.columnText(2));
        } else {
            Log::warning("store " + file.string() + ": key \"" + key +
                         "\" holds a value of an unknown kind; reads give the default until it is written");
        }
    }
}

void KeyValueStore::Impl::write(std::string_view key, Value value) {
    if (const float* f = std::get_if<float>(&value); f && *f != *f)
        value = std::numeric_limits<float>::quiet_NaN();  // what a reload gives back
    std::lock_guard lock(mutex);
    auto it = cache.find(key);
    if (it != cache.end() && sameValue(it->second, value)) return;  // the file already holds it

    std::string error;
    if (writeRow(key, value, error)) {
        if (auto u = unsaved.find(key); u != unsaved.end()) unsaved.erase(u);
        retryUnsaved();
    } else {
        // The game goes on with the value in memory; the file gets it once there is room.
        unsaved.emplace(key);
        reportUnsaved(error);
    }
    if (it != cache.end())
        it->second = std::move(value);
    else
        cache.emplace(std::string(key), std::move(value));
}

bool KeyValueStore::Impl::writeRow(std::string_view key, const Value& value, std::string& error) {
    upsert.bindText(1, key);
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
        upsert.bindInt(2, kInt);
        upsert.bindInt(3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        upsert.bindInt(2, kFloat);
        upsert.bindDouble(3, *f);
    } else {
        upsert.bindInt(2, kString);
        upsert.bindText(3, std::get<std::string>(value));
    }
    try {
        upsert.step();
        return true;
    } catch (const SqliteError& e) {
        upsert.reset();
        const int primary = e.code() & 0xff;
        if (primary == SQLITE_FULL) error = "the disk is full";
        else if (primary == SQLITE_READONLY) error = "the file has become read-only";
        else error = e.what();
        return false;
    }
}

void KeyValueStore::Impl::reportUnsaved(const std::string& error) {
    // Once a minute, not once a write: a full disk fails every write.
    const auto now = std::chrono::steady_clock::now();
    if (lastWriteReport && now - *lastWriteReport < std::chrono::minutes(1)) return;
    lastWriteReport = now;
    Log::error(file.filename().string() + ": " + error + "; " + std::to_string(unsaved.size()) +
               " changed value(s) are kept in memory and saved once there is room again: " + file.string());
}

void KeyValueStore::Impl::retryUnsaved() {
    if (unsaved.empty()) return;
    for (auto it = unsaved.begin(); it != unsaved.end();) {
        auto value = cache.find(*it);
        std::string error;
        if (value == cache.end() || writeRow(*it, value->second, error)) {
            it = unsaved.erase(it);
        } else {
            return;  // still no room
        }
    }
    Log::warning(file.filename().string() + ": the values kept in memory are saved again: " + file.string());
    lastWriteReport.reset();
}

void KeyValueStore::Impl::fail(const std::string& what, const std::exception& e) const {
    const std::string message = what + " (store " + file.string() + "): " + e.what();
    Log::error(message);
    throw std::runtime_error(message);
}

KeyValueStore::KeyValueStore(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
    impl_->file = file;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) impl_->fail("cannot create the data folder " + file.parent_path().string(), std::system_error(ec));

    try {
        impl_->openOrRecover();
    } catch (const ReadOnlyStore& e) {
        Log::error(e.what());
        throw std::runtime_error(e.what());
    } catch (const SqliteError& e) {
        const int primary = e.code() & 0xff;
        // A folder that may not be written: the WAL beside the file cannot be made.
        if (primary == SQLITE_READONLY || ((primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR) &&
                                           access(file.parent_path().empty() ? "." : file.parent_path().c_str(), W_OK) != 0)) {
            const std::string message = ReadOnlyStore(file).what();
            Log::error(message);
            throw std::runtime_error(message);
        }
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            impl_->fail("cannot open the store: the file is already open in another store or process", e);
        impl_->fail("cannot open the store", e);
    } catch (const BadStoreFile& e) {
        impl_->fail("cannot open the store", e);
    }
    Log::debug("store: opened " + file.string() + " (" + std::to_string(impl_->cache.size()) + " keys)");
}

KeyValueStore::~KeyValueStore() {
    if (gCurrent == this) gCurrent = nullptr;
}

int32_t KeyValueStore::getInt(std::string_view key, int32_t def) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return def;
    const int32_t* value = std::get_if<int32_t>(&it->second);
    return value ? *value : def;
}

float KeyValueStore::getFloat(std::string_view key, float def) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return def;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : def;
}

std::string KeyValueStore::getString(std::string_view key, std::string_view def) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return std::string(def);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : std::string(def);
}

void KeyValueStore::setInt(std::string_view key, int32_t value) { impl_->write(key, value); }

void KeyValueStore::setFloat(std::string_view key, float value) { impl_->write(key, value); }

void KeyValueStore::setString(std::string_view key, std::string_view value) {
    impl_->write(key, std::string(value));
}

bool KeyValueStore::hasKey(std::string_view key) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->cache.find(key) != impl_->cache.end();
}

void KeyValueStore::deleteKey(std::string_view key) {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->cache.find(key);
    if (it == impl_->cache.end()) return;
    impl_->remove.bindText(1, key);
    try {
        impl_->remove.step();
    } catch (const SqliteError& e) {
        impl_->fail("cannot delete key \"" + std::string(key) + "\"", e);
    }
    impl_->cache.erase(it);
}

void KeyValueStore::save() {
    std::lock_guard lock(impl_->mutex);
    const int rc = sqlite3_wal_checkpoint_v2(impl_->db.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) impl_->fail("cannot flush", SqliteError(rc, sqlite3_errmsg(impl_->db.get())));
}

const std::filesystem::path& KeyValueStore::file() const { return impl_->file; }

size_t KeyValueStore::unsavedCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->unsaved.size();
}

void KeyValueStore::limitFilePages(int pages) {
    std::lock_guard lock(impl_->mutex);
    const std::string sql = "PRAGMA max_page_count=" + std::to_string(pages);
    sqliteExec(impl_->db.get(), sql.c_str());
}

KeyValueStore* KeyValueStore::current() { return gCurrent; }

void KeyValueStore::setCurrent(KeyValueStore* store) { gCurrent = store; }

}  // namespace sky
