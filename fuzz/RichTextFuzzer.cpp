// Any label text: the markup parser ends, and the plain text never holds more than was written.
#include <cstdlib>

#include "engine/ui/RichText.h"
#include "fuzz/FuzzRuntime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view markup = fuzz::Text(data, size);
    const auto runs = engine::ParseRichText(markup, engine::TextStyle{});
    size_t total = 0;
    for (auto& r : runs) {
        total += r.text.size();
        if (r.style.size <= 0 || r.style.size > 1000) std::abort();
    }
    if (total > markup.size()) std::abort();
    return 0;
}
