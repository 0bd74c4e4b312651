#pragma once
// A line or block of text in its rectangle: size in canvas units, colour, alignment,
// wrapping at the rectangle's width. Headless, only the content matters; layout happens
// when drawing.
#include <string>

#include "engine/ui/Graphic.h"

namespace sky {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

class Text : public Graphic {
    SKY_TYPE(Text, Graphic)
public:
    std::string text;
    std::string font;           // a font name for the render layer's font hook; empty: the default
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;

    void setText(std::string t) { text = std::move(t); }

    void draw(UiDrawContext& ctx, const UiFrame& frame, float groupAlpha) const override;
};

}  // namespace sky
