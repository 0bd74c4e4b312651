#pragma once
// A picture a material samples or the UI draws. Made from a sky::RgbaImage on the main thread
// (decoded files, downloaded icons, generated patterns); uploaded to the GPU when first
// drawn. Resources of kind "texture": NAME.png / NAME.jpg, or NAME.json describing a
// generated pattern:
//   {"texture": {"pattern": "checker"|"stripes"|"solid", "size": [64, 64], "cells": 8,
//                "colors": ["#ffffff", "#202020"], "filter": "Point"|"Bilinear"|"Trilinear",
//                "wrap": "Repeat"|"Clamp"}}
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/AlphaCoverage.h"
#include "engine/core/Asset.h"
#include "engine/core/RgbaImage.h"

namespace sky {

class GpuSlot;

enum class FilterMode { Point, Bilinear, Trilinear };
enum class WrapMode { Repeat, Clamp };

class Texture : public Asset {
public:
    static constexpr const char* kAssetKind = "texture";
    const char* assetKind() const override { return kAssetKind; }

    Texture();
    explicit Texture(RgbaImage image, std::string name = {});
    ~Texture() override;
    static std::shared_ptr<Texture> fromImage(RgbaImage image, std::string name = {});

    virtual int width() const { return image_.width; }
    virtual int height() const { return image_.height; }
    const RgbaImage& image() const { return image_; }  // empty for render targets
    void setImage(RgbaImage image);

    FilterMode filterMode = FilterMode::Trilinear;
    WrapMode wrapMode = WrapMode::Repeat;

    // Rows of images are stored top first (as ImGui expects, uv 0,0 = top left); render
    // targets bottom first. Materials account for it.
    virtual bool topRowFirst() const { return true; }
    virtual bool isRenderTarget() const { return false; }

    // The GL texture name, uploading first when needed (for ImGui's ImTextureID). 0 when
    // there is no GL context (headless) or the texture is empty.
    unsigned nativeHandle() const;

    // Where the picture shows at all, worked out on first use (empty for render targets).
    const AlphaCoverage& alphaCoverage() const;

    uint64_t version() const { return version_; }
    GpuSlot& gpu() const { return *gpu_; }

protected:
    void touch();

private:
    RgbaImage image_;
    uint64_t version_ = 0;
    std::unique_ptr<GpuSlot> gpu_;
    mutable AlphaCoverage coverage_;
    mutable uint64_t coverageVersion_ = 0;
};

}  // namespace sky
