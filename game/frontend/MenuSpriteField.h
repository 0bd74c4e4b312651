/*
 * Lets the reflection layer save and load a MenuSprite field as an asset value, choosing between
 * the sprite and texture kinds by name when loading.
 */
#pragma once
// Reading and writing a MenuSprite field; include in the .cpp that registers one.
#include <string>

#include "engine/core/Reflect.h"
#include "engine/core/Resources.h"
#include "game/frontend/MenuSprite.h"

template <>
struct sky::FieldCodec<stunts::MenuSprite> {
    static const char* kind() { return "asset:sprite"; }
    static json save(const stunts::MenuSprite& s, SaveContext& ctx) { return saveAssetValue(s.asset, ctx); }
    static void load(stunts::MenuSprite& s, const json& j, LoadContext& ctx) {
        // Only a nonempty string that names no sprite takes the texture path; every other value
        // goes to the sprite loader.
        if (j.is_string() && !j.get<std::string>().empty() && !Resources::exists("sprite", j.get<std::string>())) {
            s.asset = loadAssetValue("texture", j, ctx);
            return;
        }
        s.asset = loadAssetValue("sprite", j, ctx);
    }
};
