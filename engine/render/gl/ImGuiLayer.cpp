#include "engine/render/gl/ImGuiLayer.h"

#include <SDL2/SDL.h>
#include <filesystem>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "engine/core/Log.h"
#include "engine/render/Fonts.h"

namespace sky::gl {

const char* ImGuiLayer::fontPath() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"; }

ImGuiLayer::ImGuiLayer(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImFont* regular = nullptr;
    ImFont* large = nullptr;
    if (std::filesystem::exists(fontPath())) {
        regular = io.Fonts->AddFontFromFileTTF(fontPath(), Fonts::regularSize());
        // Sideways oversampling sharpens the sub-pixel placement of small glyphs; at the large
        // size it shows no difference and would triple that font's share of the atlas.
        ImFontConfig once;
        once.OversampleH = 1;
        large = io.Fonts->AddFontFromFileTTF(fontPath(), Fonts::largeSize(), &once);
    }
    if (!regular) {
        Log::warning(std::string("UI font ") + fontPath() + " not found (package fonts-dejavu-core); using ImGui's own");
        regular = io.Fonts->AddFontDefault();
        large = regular;
    }
    Fonts::set(regular, large);
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

ImGuiLayer::~ImGuiLayer() {
    if (inFrame_) ImGui::EndFrame();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    Fonts::set(nullptr, nullptr);
}

void ImGuiLayer::processEvent(const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); }
bool ImGuiLayer::wantsMouse() const { return ImGui::GetIO().WantCaptureMouse; }
bool ImGuiLayer::wantsKeyboard() const { return ImGui::GetIO().WantCaptureKeyboard; }

void ImGuiLayer::beginFrame() {
    ImGui_ImplOpenGL3_NewFrame();
    // The font atlas is on the GPU once the first frame has begun: its CPU pixels (alpha and
    // RGBA, about 3 MB with the large font) are not read again; the backend rebuilds them
    // should it ever upload the atlas anew.
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    if (atlas->TexID && (atlas->TexPixelsAlpha8 || atlas->TexPixelsRGBA32)) atlas->ClearTexData();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    inFrame_ = true;
}

void ImGuiLayer::endFrame() {
    if (!inFrame_) return;
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    inFrame_ = false;
}

}  // namespace sky::gl
