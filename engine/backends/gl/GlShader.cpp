/*
 * Compiles a vertex and a fragment body behind the prelude that suits the current GL context, then
 * links them into one program. Build stops at the first failure, puts the driver's log in `error`
 * and leaves no shader or program behind, so 0 marks failure throughout. A context must be
 * current, since it decides between desktop GLSL and ES.
 */
#include "engine/backends/gl/GlShader.h"

#include <vector>

namespace engine::gl {

namespace {
// The same bodies compile as desktop GLSL 3.30 and as GLSL ES 3.00; ES wants the samplers'
// precision said.
const char* kDesktopPrelude = "#version 330 core\nprecision highp float;\n";
const char* kEsPrelude =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2DArray;\n"
    "precision highp sampler2DShadow;\n";

GLuint Compile(GLenum type, const char* defines, const char* body, std::string& error) {
    GLuint s = glCreateShader(type);
    // GL joins the three strings in order. The prelude leads because #version must come before any
    // other code, and the defines precede the body that tests them.
    const char* sources[] = {epoxy_is_desktop_gl() ? kDesktopPrelude : kEsPrelude, defines, body};
    glShaderSource(s, 3, sources, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // The extra byte keeps the buffer non-empty and zero-terminated even when the driver reports
    // no log.
    std::vector<char> log(static_cast<size_t>(len) + 1);
    glGetShaderInfoLog(s, len, nullptr, log.data());
    error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(s);
    return 0;
}
}  // namespace

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

bool GlShader::Build(const char* vertexBody, const char* fragmentBody, std::string& error, const char* defines) {
    GLuint vs = Compile(GL_VERTEX_SHADER, defines, vertexBody, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, defines, fragmentBody, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    char log[1024] = {};
    glGetProgramInfoLog(program_, sizeof log, nullptr, log);
    error = std::string("shader link: ") + log;
    glDeleteProgram(program_);
    // Keeps the destructor from deleting the same program again.
    program_ = 0;
    return false;
}

}  // namespace engine::gl
