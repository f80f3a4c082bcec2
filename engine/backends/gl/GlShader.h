#pragma once
#include <string>

#include <epoxy/gl.h>

namespace engine::gl {

// A linked program from GLSL bodies written to the subset that desktop 3.3 core and ES 3.0
// share; the version line is added here.
class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // `defines` ("#define NAME\n" lines) goes before both bodies.
    bool Build(const char* vertexBody, const char* fragmentBody, std::string& error, const char* defines = "");
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
    GLuint program_ = 0;
};

}  // namespace engine::gl
