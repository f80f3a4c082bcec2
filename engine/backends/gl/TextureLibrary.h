#pragma once
#include <filesystem>
#include <map>
#include <string>

#include <epoxy/gl.h>

namespace engine::gl {

// Every built texture (<folder>/<name>.png) in one array texture, one layer each at kSize by
// kSize (smaller pictures are scaled up with hard edges), with mipmaps; layer 0 is plain white,
// for surfaces without a texture. A material names its texture by <name>; a shader samples
// `sampler2DArray` at vec3(uv, layer). Pictures load when the library starts.
class TextureLibrary {
public:
    static constexpr int kSize = 128;

    ~TextureLibrary();
    // Loads the folder (see FindFolder); a missing folder leaves only the white layer.
    void Init(const std::filesystem::path& folder);
    // $BONKEROO_TEXTURES, else `textures/` beside the executable, else the build tree's.
    static std::filesystem::path FindFolder();

    // The layer of a texture by name; 0 (white) for none, and for an unknown name (reported once).
    int Layer(const std::string& name);
    GLuint texture() const { return texture_; }
    int count() const { return static_cast<int>(layers_.size()) + 1; }

private:
    GLuint texture_ = 0;
    std::map<std::string, int> layers_;
    std::map<std::string, bool> reported_;
};

}  // namespace engine::gl
