#pragma once
// The two contexts that reading and writing objects as JSON share with field codecs.
// Scene files, template files, instantiate (a copy is written then read back) and
// scenario dumps all go through them.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace sky {

class Object;
class Asset;
class GameObject;

// Broken content: names the file, the object and the field.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LoadContext {
public:
    std::string file;          // for error messages
    std::string objectPath;    // object being read
    std::string fieldName;     // field being read
    // Where inside the value being read: ".networks[2].appId". Records and arrays extend it
    // as they descend (see KeyScope), so an error names the exact key.
    std::string keyPath;

    void registerId(long long id, Object* target);
    Object* lookup(long long id) const;  // nullptr when unknown
    // Objects outside the tree being read (instantiate of a live object keeps them).
    std::vector<Object*> externals;
    std::vector<std::shared_ptr<Asset>> assets;
    std::vector<GameObject*> roots;  // for {"find": "path"} references

    [[noreturn]] void fail(const std::string& what) const;
    // The same, for a check made after loading: throws the ContentError naming file, object
    // path and field.
    [[noreturn]] static void refuse(const std::string& file, const std::string& objectPath, const std::string& field,
                                    const std::string& what);
    // "expected a string, got 12": `expected` is what the content should have held.
    [[noreturn]] void failGot(const std::string& expected, const nlohmann::json& got) const;

private:
    std::map<long long, Object*> ids_;
};

// Extends the key path of a context for as long as it lives: a record key or an array index.
class KeyScope {
public:
    KeyScope(LoadContext& ctx, const std::string& key) : ctx_(ctx), size_(ctx.keyPath.size()) { ctx.keyPath += "." + key; }
    KeyScope(LoadContext& ctx, size_t index) : ctx_(ctx), size_(ctx.keyPath.size()) {
        ctx.keyPath += "[" + std::to_string(index) + "]";
    }
    ~KeyScope() { ctx_.keyPath.resize(size_); }
    KeyScope(const KeyScope&) = delete;
    KeyScope& operator=(const KeyScope&) = delete;

private:
    LoadContext& ctx_;
    size_t size_;
};

class SaveContext {
public:
    // Objects inside the tree being written get local ids; everything else is external.
    long long localId(const Object* target) const;  // -1 when not local
    void assignId(const Object* target, long long id) { ids_[target] = id; }
    long long nextId() const { return (long long)ids_.size() + 1; }
    size_t addExternal(Object* target);
    size_t addAsset(std::shared_ptr<Asset> asset);
    bool forDisplay = false;  // dumps: write references as paths/names, not ids

    std::vector<Object*> externals;
    std::vector<std::shared_ptr<Asset>> assets;

private:
    std::map<const Object*, long long> ids_;
};

}  // namespace sky
