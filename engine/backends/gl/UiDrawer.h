#pragma once
#include <string>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/backends/gl/GlShader.h"
#include "engine/backends/gl/GlyphAtlas.h"
#include "engine/backends/gl/PostPass.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIRect.h"

namespace engine {
class Runtime;
class GameObject;
class Label;
class Canvas;
}

namespace engine::gl {

// The UI pass: canvases in sort order, each object's Image and Label in tree order, in window
// pixels scaled from the 720-pixel-high reference canvas. Culling stays off (quads face either
// way); one draw call for every canvas (they share the glyph atlas). An opaque image over the
// whole window hides everything before it: the 3D scene is not drawn under it at all. A
// translucent one (a fade) is not drawn either: blending it over every window pixel is dear on
// software GL, and it does to each pixel under it what the veil does, so the UI drawn before it
// has its colours veiled here and the scene's picture is veiled by the grade.
class UiDrawer {
public:
    struct Cover {
        bool whole = false;  // an opaque image fills the window
        glm::vec4 color{0};
        PostPass::Veil veil;  // what translucent images over the whole window do to the scene
    };

    ~UiDrawer();
    bool Init(std::string& error);
    // Lays out this frame's quads; says whether they hide the whole window.
    Cover Prepare(Runtime& rt, glm::ivec2 size);
    // Draws what Prepare laid out (only what lies over the cover) into the bound framebuffer.
    int Draw(glm::ivec2 size);

    // The reference canvas for a window: 720 high, as wide as the window's shape.
    static glm::vec2 CanvasSize(glm::ivec2 window);

private:
    struct Vertex {
        glm::vec2 pos, uv;
        glm::vec4 color;
    };
    void DrawTree(GameObject* go, bool root);
    void Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color);
    void Veil(glm::vec4 color);
    void Text(const Label& label, const ScreenRect& rect);

    GlShader shader_;
    GlyphAtlas atlas_;
    GLuint vao_ = 0, vbo_ = 0;
    GLint uSize_ = -1;
    std::vector<Vertex> vertices_;
    std::vector<Canvas*> canvases_;  // this frame's, in drawing order
    glm::vec2 canvas_{1280, 720};
    glm::vec2 window_{1280, 720};
    float scale_ = 1;
    Cover cover_;
};

}  // namespace engine::gl
