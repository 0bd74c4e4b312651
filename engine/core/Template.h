#pragma once
// A template: an object tree stored as a resource, copied into the scene by instantiate.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Asset.h"

namespace sky {

class GameObject;

class Template : public Asset {
public:
    static constexpr const char* kAssetKind = "template";
    const char* assetKind() const override { return kAssetKind; }

    Template(std::string name, std::string file, const nlohmann::json& root);
    ~Template() override;

    // A fresh, unplaced copy of the tree with its fields set; no hook has run.
    std::unique_ptr<GameObject> build() const;
    const nlohmann::json& root() const { return *root_; }
    const std::string& file() const { return file_; }

    static std::shared_ptr<Template> fromFile(const std::string& file, const std::string& name);

private:
    std::string file_;
    std::unique_ptr<nlohmann::json> root_;
};

}  // namespace sky
