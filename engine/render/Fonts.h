#pragma once
// The UI's fonts (DejaVu Sans), loaded into ImGui when the window opens. Null headless,
// and before the window exists; ImGui then uses its built-in font.
struct ImFont;

namespace sky {

class Fonts {
public:
    static ImFont* regular();        // 18 px: the inspector, small labels
    static ImFont* large();          // 48 px: UI text; scale it down with AddText's size
    static float regularSize() { return 18.0f; }
    static float largeSize() { return 48.0f; }

    // For the ImGui layer.
    static void set(ImFont* regular, ImFont* large);
};

}  // namespace sky
