#pragma once
// A linked GLSL program with its uniform locations looked up once by name.
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>

namespace sky::gl {

class Program {
public:
    // Throws std::runtime_error with the compiler's log when the sources do not build.
    Program(const char* name, const std::string& vertex, const std::string& fragment);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void use() const;
    unsigned id() const { return id_; }
    int location(const char* uniform);

    void set(const char* u, int v);
    void set(const char* u, float v);
    void set(const char* u, const glm::vec2& v);
    void set(const char* u, const glm::vec3& v);
    void set(const char* u, const glm::vec4& v);
    void set(const char* u, const glm::mat4& v);

private:
    unsigned id_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace sky::gl
