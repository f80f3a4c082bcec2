/*
 * Packs a folder of PNG files into one GL array texture and maps file names to layer numbers. Init
 * needs a current GL context; it builds the pixels of all layers in memory, then uploads them in
 * one call. Layer only reads the map that Init filled, so a name asked for earlier gets the white
 * layer.
 */
#include "engine/backends/gl/TextureLibrary.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <stb_image.h>

#include "engine/core/Log.h"

namespace engine::gl {

TextureLibrary::~TextureLibrary() {
    if (texture_) glDeleteTextures(1, &texture_);
}

std::filesystem::path TextureLibrary::FindFolder() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("BONKEROO_TEXTURES"); env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && std::filesystem::is_directory(exe.parent_path() / "textures")) return exe.parent_path() / "textures";
    return BONKEROO_BUILT_TEXTURES;
}

void TextureLibrary::Init(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // When the folder cannot be opened, the iterator starts at its end and ec is set, so the
    // upload below still happens with the white layer alone.
    for (auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".png") files.push_back(e.path());
    if (ec) Log::Warning("No built textures in " + folder.string() + ": surfaces show their colours only");
    // Directory order is unspecified; sorting keeps the layer numbers the same from run to run for
    // the same readable files.
    std::sort(files.begin(), files.end());

    const size_t layerBytes = static_cast<size_t>(kSize) * kSize * 4;
    std::vector<uint8_t> pixels(layerBytes, 255);  // layer 0: white
    for (const auto& file : files) {
        int w = 0, h = 0, n = 0;
        unsigned char* data = stbi_load(file.c_str(), &w, &h, &n, 4);
        if (!data) {
            Log::Warning("Cannot read the texture " + file.string());
            continue;
        }
        // The buffer grows only once a picture has loaded, so an unreadable file leaves no gap in
        // the layers.
        size_t at = pixels.size();
        pixels.resize(at + layerBytes);
        // Nearest-pixel scaling to kSize: for a picture 64 wide, x = 127 reads column 63; for one
        // 256 wide, x = 1 reads column 2 and every other column is skipped.
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                // PNG rows run top down, texture rows bottom up: v = 1 is the picture's top.
                int sx = x * w / kSize, sy = (kSize - 1 - y) * h / kSize;
                std::copy_n(data + (static_cast<size_t>(sy) * w + sx) * 4, 4, &pixels[at + (static_cast<size_t>(y) * kSize + x) * 4]);
            }
        stbi_image_free(data);
        // The right side is evaluated before the new entry exists, so the first picture gets 1,
        // matching its place after the white layer.
        layers_[file.stem().string()] = static_cast<int>(layers_.size()) + 1;
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D_ARRAY, texture_);
    glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, kSize, kSize, count(), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
    // Hard texels up close (the look), mipmaps far away (no shimmer); one fetch a pixel.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

int TextureLibrary::Layer(const std::string& name) {
    if (name.empty()) return 0;
    if (auto it = layers_.find(name); it != layers_.end()) return it->second;
    if (!reported_[name]) {
        reported_[name] = true;
        Log::Warning("No texture \"" + name + "\" was built: the surface shows its colour only");
    }
    return 0;
}

}  // namespace engine::gl
