// contactsheet OUT.png COLUMNS WIDTH IN.png...: every picture scaled to WIDTH pixels across
// (hard edges) and laid out in rows of COLUMNS, in the order given, on dark grey.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

namespace {
// Three bytes a pixel, rows from the top with no padding: pixel (x, y) starts at (y * w + x) * 3.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
};
}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: contactsheet OUT.png COLUMNS WIDTH IN.png...\n");
        return 2;
    }
    // atoi gives 0 for text that is not a number; the lower bounds keep `columns` from dividing by
    // zero below.
    int columns = std::max(1, std::atoi(argv[2])), width = std::max(8, std::atoi(argv[3]));
    std::vector<Picture> pictures;
    int cellHeight = 0;
    for (int i = 4; i < argc; ++i) {
        Picture p;
        int n = 0;
        // The last argument asks for three channels whatever the file holds; `n` receives the
        // file's own count.
        unsigned char* data = stbi_load(argv[i], &p.w, &p.h, &n, 3);
        if (!data) {
            std::fprintf(stderr, "contactsheet: cannot read %s\n", argv[i]);
            return 1;
        }
        p.rgb.assign(data, data + static_cast<size_t>(p.w) * p.h * 3);
        stbi_image_free(data);
        // Rows share the height of the tallest scaled picture; a shorter one leaves grey beneath
        // it.
        cellHeight = std::max(cellHeight, p.h * width / p.w);
        pictures.push_back(std::move(p));
    }
    const int gap = 4;
    // Rounds up: 7 pictures in 3 columns make (7 + 2) / 3 = 3 rows.
    int rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
    int W = columns * (width + gap) + gap, H = rows * (cellHeight + gap) + gap;
    std::vector<unsigned char> sheet(static_cast<size_t>(W) * H * 3, 40);
    for (size_t k = 0; k < pictures.size(); ++k) {
        const Picture& p = pictures[k];
        int ox = gap + static_cast<int>(k % columns) * (width + gap), oy = gap + static_cast<int>(k / columns) * (cellHeight + gap);
        int h = p.h * width / p.w;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < width; ++x) {
                // Takes the nearest source pixel by whole-number division: from 8 to 32 across, x
                // = 31 reads column 7.
                const unsigned char* s = &p.rgb[(static_cast<size_t>(y * p.h / h) * p.w + x * p.w / width) * 3];
                std::copy_n(s, 3, &sheet[(static_cast<size_t>(oy + y) * W + ox + x) * 3]);
            }
    }
    if (!stbi_write_png(argv[1], W, H, 3, sheet.data(), W * 3)) {
        std::fprintf(stderr, "contactsheet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
