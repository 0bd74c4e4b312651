#include "engine/render/gl/ImGuiLayer.h"

#include <SDL2/SDL.h>
#include <filesystem>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

#include "engine/core/Log.h"
#include "engine/render/Fonts.h"
#include "engine/render/gl/UiRenderer.h"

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
    io.BackendRendererName = "skyway_ui";
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;  // 16-bit indices, lists over 64k vertices
    renderer_ = std::make_unique<UiRenderer>();
    renderer_->uploadFonts();
}

ImGuiLayer::~ImGuiLayer() {
    if (inFrame_) ImGui::EndFrame();
    renderer_.reset();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    Fonts::set(nullptr, nullptr);
}

void ImGuiLayer::processEvent(const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); }
bool ImGuiLayer::wantsMouse() const { return ImGui::GetIO().WantCaptureMouse; }
bool ImGuiLayer::wantsKeyboard() const { return ImGui::GetIO().WantCaptureKeyboard; }

void ImGuiLayer::beginFrame() {
    // A font added since (none is, today) is built and uploaded before it is drawn.
    if (!ImGui::GetIO().Fonts->IsBuilt()) renderer_->uploadFonts();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    inFrame_ = true;
}

void ImGuiLayer::finishFrame() {
    if (!inFrame_) return;
    ImGui::Render();
    inFrame_ = false;
    finished_ = true;
}

void ImGuiLayer::drawFrame() {
    if (!finished_) return;
    finished_ = false;
    if (ImDrawData* data = ImGui::GetDrawData()) {
        const int w = (int)(data->DisplaySize.x * data->FramebufferScale.x);
        const int h = (int)(data->DisplaySize.y * data->FramebufferScale.y);
        renderer_->render(*data, w, h);
    }
}

}  // namespace sky::gl
