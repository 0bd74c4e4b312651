#pragma once
// GLSL 3.30 sources of the renderer's programs. The lit and sky-dome sources come in variants:
// they need the "#version" line and their #defines put before them.
#include <string>

namespace sky::gl::shaders {

extern const std::string kLitVertex;
extern const std::string kLitFragment;
extern const std::string kDepthVertex;
extern const std::string kDepthFragment;
extern const std::string kFullscreenVertex;
extern const std::string kSkyVertex;
extern const std::string kSkyDomeVertex;
extern const std::string kSkyDomeFragment;
extern const std::string kSkyFragment;
extern const std::string kParticleVertex;
extern const std::string kParticleFragment;
extern const std::string kRadialBlurFragment;

}  // namespace sky::gl::shaders
