/*
 * Holds two font pointers that read null until set() stores both; nothing here frees them.
 */
#include "engine/render/Fonts.h"

namespace sky {
namespace {
ImFont* gRegular = nullptr;
ImFont* gLarge = nullptr;
}  // namespace

ImFont* Fonts::regular() { return gRegular; }
ImFont* Fonts::large() { return gLarge; }
void Fonts::set(ImFont* regular, ImFont* large) { gRegular = regular, gLarge = large; }

}  // namespace sky
