/*
 * Turns a JSON resource into an instance of a registered data asset class. The loader is
 * registered during static initialisation; it reads the file, picks the class by its "dataAsset"
 * name, creates the object and fills it from "fields".
 */
#include "engine/core/DataAsset.h"

#include "engine/core/ContentReader.h"
#include "engine/core/Resources.h"

namespace sky {

const TypeInfo& DataAsset::staticType() {
    static const TypeInfo& info = TypeRegistry::add("DataAsset", &Object::staticType());
    return info;
}

namespace {
std::shared_ptr<Asset> loadDataAsset(const std::filesystem::path& file, const std::string& name) {
    json j = readContentFile(file);
    LoadContext ctx;
    ctx.file = file.string();
    // Null means the file is not a data asset; once the key is present, a fault throws instead.
    if (!j.is_object() || !j.contains("dataAsset")) return nullptr;  // another kind of .json resource
    if (!j["dataAsset"].is_string()) {
        KeyScope at(ctx, "dataAsset");
        ctx.failGot("expected the name of a data asset class", j["dataAsset"]);
    }
    std::string typeName = j["dataAsset"].get<std::string>();
    const TypeInfo* type = TypeRegistry::find(typeName);
    // The isA check is what makes the static_cast below valid.
    if (!type || !type->isA(DataAsset::staticType()) || !type->creatable())
        ctx.fail("unknown data asset class \"" + typeName + "\"");
    std::unique_ptr<Object> obj = type->create();
    std::shared_ptr<DataAsset> asset(static_cast<DataAsset*>(obj.release()));
    asset->setName(name);
    ctx.objectPath = name;
    if (auto f = j.find("fields"); f != j.end()) {
        if (!f->is_object()) {
            KeyScope at(ctx, "fields");
            ctx.failGot("expected an object of field values", *f);
        }
        for (auto it = f->begin(); it != f->end(); ++it) {
            ctx.fieldName = typeName + "." + it.key();
            // Fields the file leaves out keep the values the object was created with, while an
            // unknown key stops the load.
            const FieldInfo* fi = type->findField(it.key());
            if (!fi) ctx.fail("unknown field");
            fi->load(*asset, it.value(), ctx);
        }
    }
    return asset;
}

// The variable exists so that its initialiser makes the registration.
const bool registered = [] {
    Resources::registerLoader(DataAsset::kAssetKind, {".json"}, loadDataAsset);
    return true;
}();
}  // namespace

}  // namespace sky
