#pragma once

#include <GLES3/gl3.h>

#include <string_view>
#include <utility>

/// Owners of OpenGL objects. All of them must go before the Window does.
namespace engine::desktop::gl {

/// Makes one object with `Create` and deletes it with `Delete`.
template <auto Create, auto Delete>
class Handle {
public:
    Handle() { Create(1, &id_); }
    Handle(Handle&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
    Handle& operator=(Handle&& other) noexcept {
        std::swap(id_, other.id_);
        return *this;
    }
    ~Handle() { Delete(1, &id_); }

    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
};

using Buffer = Handle<glGenBuffers, glDeleteBuffers>;
using Texture = Handle<glGenTextures, glDeleteTextures>;
using VertexArray = Handle<glGenVertexArrays, glDeleteVertexArrays>;

/// A linked pair of shaders.
class Program {
public:
    /// The sources leave out the version and precision lines. Throws with the compiler's message.
    Program(std::string_view vertex_source, std::string_view fragment_source);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    ~Program() { glDeleteProgram(id_); }

    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    GLuint id_;
};

/// Feeds the shader input at `location` from the bound array buffer. A `normalized` integer reads as a share
/// of its type's greatest value, 0..1 for a byte; another as the number it holds.
void SetAttribute(GLuint location, int count, GLenum type, size_t stride, size_t offset,
                  bool normalized = false);

inline void SetEnabled(GLenum capability, bool enabled) {
    enabled ? glEnable(capability) : glDisable(capability);
}

}  // namespace engine::desktop::gl
