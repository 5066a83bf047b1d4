/*
 * Builds a program by compiling and attaching both stages, then linking, and points vertex inputs
 * at buffer data. Compile status is not checked on its own: a stage that fails makes the link
 * fail, and the messages gathered on the way go into the exception.
 */
#include "engine/desktop/gl.h"

#include <array>
#include <stdexcept>
#include <string>

namespace engine::desktop::gl {
namespace {

/// Returns the compiler's messages.
std::string Attach(GLuint program, GLenum stage, std::string_view source) {
    // The version directive has to come before the rest of the source, so it is put in front here.
    const std::string text = "#version 300 es\nprecision highp float;\n" + std::string(source);
    const char* const start = text.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &start, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    std::array<char, 1024> log{};
    glGetShaderInfoLog(shader, log.size(), nullptr, log.data());
    glDeleteShader(shader);  // Deferred until the program goes.
    return log.data();
}

}  // namespace

Program::Program(std::string_view vertex_source, std::string_view fragment_source) : id_(glCreateProgram()) {
    std::string messages = Attach(id_, GL_VERTEX_SHADER, vertex_source);
    messages += Attach(id_, GL_FRAGMENT_SHADER, fragment_source);
    glLinkProgram(id_);
    GLint linked = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &linked);
    if (linked) return;
    std::array<char, 1024> log{};
    glGetProgramInfoLog(id_, log.size(), nullptr, log.data());
    // A constructor that throws gets no destructor call, so the program is deleted by hand.
    glDeleteProgram(id_);
    throw std::runtime_error("A shader does not compile: " + messages + log.data());
}

void SetAttribute(GLuint location, int count, GLenum type, size_t stride, size_t offset, bool normalized) {
    glEnableVertexAttribArray(location);
    // With an array buffer bound, the pointer argument is read as a byte offset into it.
    glVertexAttribPointer(location, count, type, normalized, static_cast<GLsizei>(stride),
                          reinterpret_cast<const void*>(offset));
}

}  // namespace engine::desktop::gl
