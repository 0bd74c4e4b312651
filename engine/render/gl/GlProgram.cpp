/*
 * Builds a GLSL program from two sources and sets its uniforms by name. The constructor compiles
 * both stages, links them and keeps just the program, or throws with the driver's log after
 * deleting what it had made. Afterwards use() has to come before set(), because these glUniform
 * calls write to the program in use, not to the one whose set() was called.
 */
#include "engine/render/gl/GlProgram.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>

namespace sky::gl {
namespace {
unsigned compile(const char* name, GLenum kind, const std::string& src) {
    unsigned s = glCreateShader(kind);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader ") + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                                 ": " + log);
    }
    return s;
}
}  // namespace

Program::Program(const char* name, const std::string& vertex, const std::string& fragment) {
    unsigned vs = compile(name, GL_VERTEX_SHADER, vertex);
    unsigned fs = 0;
    try {
        fs = compile(name, GL_FRAGMENT_SHADER, fragment);
    } catch (...) {
        // The vertex shader already exists when the fragment stage fails, and compile() deletes
        // only its own shader.
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Detached, the shader objects really go: attached, the driver would keep their source
    // and compiled form for the program's whole life.
    glDetachShader(id_, vs);
    glDetachShader(id_, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096];
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        // A constructor that throws gets no destructor call, so the program has to be deleted
        // here.
        glDeleteProgram(id_);
        id_ = 0;
        throw std::runtime_error(std::string("shader ") + name + " (link): " + log);
    }
}

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

void Program::use() const { glUseProgram(id_); }

int Program::location(const char* u) {
    auto it = locations_.find(u);
    if (it != locations_.end()) return it->second;
    int loc = glGetUniformLocation(id_, u);
    // A name that is not an active uniform gives -1, which is cached too. The glUniform calls
    // silently ignore -1, so setting such a name does nothing.
    locations_.emplace(u, loc);
    return loc;
}

void Program::set(const char* u, int v) { glUniform1i(location(u), v); }
void Program::set(const char* u, float v) { glUniform1f(location(u), v); }
void Program::set(const char* u, const glm::vec2& v) { glUniform2fv(location(u), 1, glm::value_ptr(v)); }
void Program::set(const char* u, const glm::vec3& v) { glUniform3fv(location(u), 1, glm::value_ptr(v)); }
void Program::set(const char* u, const glm::vec4& v) { glUniform4fv(location(u), 1, glm::value_ptr(v)); }
void Program::set(const char* u, const glm::mat4& v) { glUniformMatrix4fv(location(u), 1, GL_FALSE, glm::value_ptr(v)); }

}  // namespace sky::gl
