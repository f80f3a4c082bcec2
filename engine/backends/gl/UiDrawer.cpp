/*
 * Collects the UI as one list of coloured, textured triangles and draws it in a single call.
 * Prepare must run before Draw each frame: it walks the canvases' object trees, appends quads in
 * painting order and works out what full-window images do to everything beneath them. That effect
 * goes into the vertices already collected and into the returned cover, which the caller applies
 * to the scene.
 */
#include "engine/backends/gl/UiDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/backends/gl/TextLayout.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Widgets.h"

namespace engine::gl {

namespace {
// Positions arrive in window pixels with y pointing down, so y is flipped: y = 0 becomes 1, the
// top of clip space, and y = uSize.y becomes -1.
const char* kVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uSize;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uSize.x * 2.0 - 1.0, 1.0 - aPos.y / uSize.y * 2.0, 0.0, 1.0);
}
)";
// The atlas's red channel scales only the alpha, so glyph edges fade out while the colour stays
// the vertex's own.
const char* kFragment = R"(
uniform sampler2D uAtlas;
in vec2 vUV;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUV).r); }
)";
}  // namespace

UiDrawer::~UiDrawer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiDrawer::Init(std::string& error) {
    if (!shader_.Build(kVertex, kFragment, error)) return false;
    uSize_ = shader_.Uniform("uSize");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    // The vertex array remembers the buffer bound at this moment, and the offsets follow Vertex:
    // position, then uv, then colour. A change to that struct must be repeated here.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(sizeof(glm::vec2)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(2 * sizeof(glm::vec2)));
    glBindVertexArray(0);
    return atlas_.Init(error);
}

// A 1920 by 1080 window gives 1280 by 720. The lower bound of 1 keeps a window of no height from
// dividing by zero.
glm::vec2 UiDrawer::CanvasSize(glm::ivec2 window) {
    float h = std::max(window.y, 1);
    return {720.0f * static_cast<float>(window.x) / h, 720.0f};
}

UiDrawer::Cover UiDrawer::Prepare(Runtime& rt, glm::ivec2 size) {
    canvas_ = CanvasSize(size);
    window_ = glm::vec2(size);
    scale_ = static_cast<float>(size.y) / 720.0f;
    cover_ = {};
    vertices_.clear();
    canvases_.clear();
    for (Canvas* c : rt.instances().Live<Canvas>())
        if (c->isActiveAndEnabled()) canvases_.push_back(c);
    // The sort is stable, so canvases with equal sortOrder keep the order in which they were
    // listed and do not swap places between frames on account of the sort.
    std::stable_sort(canvases_.begin(), canvases_.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* c : canvases_) DrawTree(c->gameObject(), true);
    return cover_;
}

int UiDrawer::Draw(glm::ivec2 size) {
    if (vertices_.empty()) return 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has a source factor of one so that coverage accumulates: 0.5 over an empty pixel
    // stores 0.5, where the colour's factor would store 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    shader_.Use();
    glUniform2f(uSize_, static_cast<float>(size.x), static_cast<float>(size.y));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_.texture());
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return 1;
}

void UiDrawer::DrawTree(GameObject* go, bool root) {
    // An inactive object ends the walk here, so its children are not visited either.
    if (!go->activeInHierarchy()) return;
    if (!root && go->GetComponent<Canvas>()) return;  // a nested canvas draws in its own turn
    ScreenRect rect = ComputeRect(go, canvas_);
    rect.min *= scale_;
    rect.max *= scale_;
    if (const Image* img = go->GetComponent<Image>(); img && img->enabled()) {
        glm::vec4 color = img->color;
        if (const Button* b = go->GetComponent<Button>(); b && b->enabled())
            color *= b->interactable ? b->normalColor : b->disabledColor;
        // The half-pixel slack lets a rectangle that misses the window's edge by a rounding error
        // in the scaling still count as covering it.
        bool whole = glm::all(glm::lessThanEqual(rect.min, glm::vec2(0.5f))) &&
                     glm::all(glm::greaterThanEqual(rect.max, window_ - 0.5f));
        if (whole && color.a >= 1) {
            // Nothing drawn so far shows through: the renderer clears to its colour instead.
            vertices_.clear();
            // Replacing the whole cover also drops any veil gathered so far, since the scene it
            // applied to is now hidden.
            cover_ = {true, color, {}};
        } else if (whole && color.a > 0) {
            Veil(color);
        } else if (color.a > 0) {
            // Both corners use the same atlas point, so the quad has one flat colour and can share
            // the glyphs' shader and draw call.
            Quad(rect.min, rect.max, atlas_.whiteUV(), atlas_.whiteUV(), color);
        }
    }
    if (const Label* label = go->GetComponent<Label>(); label && label->enabled() && !label->text.empty())
        Text(*label, rect);
    for (Transform* child : go->transform()->children()) DrawTree(child->gameObject(), false);
}

void UiDrawer::Quad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color) {
    Vertex a{min, uvMin, color}, b{{max.x, min.y}, {uvMax.x, uvMin.y}, color}, c{max, uvMax, color},
        d{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
    vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
}

void UiDrawer::Veil(glm::vec4 color) {
    // Blending c over a pixel p gives p * (1 - a) + c * a; a quad blended before it ends the same
    // when its own colour is veiled (its alpha stays), since blending is affine in both colours.
    float keep = 1 - color.a;
    glm::vec3 add = glm::vec3(color) * color.a;
    // Colours are clamped first, as a fixed-point target does before blending: a channel of 2
    // under a half-transparent black veil must end at 0.5, not 1.
    auto veiled = [&](glm::vec4 c) { return glm::vec4(glm::clamp(glm::vec3(c), 0.0f, 1.0f) * keep + add, c.a); };
    for (Vertex& v : vertices_) v.color = veiled(v.color);
    // Over an opaque cover the veil tints its colour; otherwise veils compose, so a second one of
    // alpha 0.5 turns a keep of 0.5 into 0.25.
    if (cover_.whole) cover_.color = veiled(cover_.color);
    else cover_.veil = {cover_.veil.add * keep + add, cover_.veil.keep * keep};
}

void UiDrawer::Text(const Label& label, const ScreenRect& rect) {
    TextStyle base{label.color, label.bold, label.fontSize};
    // Labels hold the source text; the player reads it in the chosen language.
    Runtime* rt = Runtime::CurrentOrNull();
    std::string text = rt ? rt->strings.Translate(label.text) : label.text;
    std::vector<StyledRun> runs = label.richText ? ParseRichText(text, base) : std::vector<StyledRun>{{text, base}};
    const std::vector<PlacedGlyph> glyphs = LayOutText(atlas_, runs, rect, static_cast<int>(label.alignment), scale_);
    // Light text gets a soft dark shadow under it, so it still reads over a bright floor or a lamp.
    const glm::vec2 drop(std::max(1.0f, std::round(1.5f * scale_)));
    // All shadows go in before the first letter, so no shadow falls on a neighbouring glyph. The
    // weights give perceived brightness: yellow comes to 0.886 and gets a shadow, pure blue to
    // 0.114 and gets none.
    for (const PlacedGlyph& g : glyphs)
        if (g.color.a > 0 && glm::dot(glm::vec3(g.color), glm::vec3(0.299f, 0.587f, 0.114f)) > 0.5f)
            Quad(g.min + drop, g.max + drop, g.uvMin, g.uvMax, {0, 0, 0, 0.6f * g.color.a});
    for (const PlacedGlyph& g : glyphs)
        if (g.color.a > 0) Quad(g.min, g.max, g.uvMin, g.uvMax, g.color);
}

}  // namespace engine::gl
