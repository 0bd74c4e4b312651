#pragma once
// A data asset: a reflected record of settings stored as a resource file
// {"dataAsset": "ClassName", "fields": {...}} and loaded by name.
#include "engine/core/Asset.h"
#include "engine/core/TypeInfo.h"

namespace sky {

class DataAsset : public Asset {
public:
    static constexpr const char* kAssetKind = "data";
    const char* assetKind() const override { return kAssetKind; }
    static const TypeInfo& staticType();
    const TypeInfo& type() const override { return staticType(); }
    static void reflect(TypeBuilder<DataAsset>&) {}
};

}  // namespace sky
