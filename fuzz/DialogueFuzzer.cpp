// Any dialogue file: read or refused, and every line it holds can be typed out.
#include "engine/ui/RichText.h"
#include "fuzz/FuzzRuntime.h"
#include "game/dialogue/DialogueAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DialogueAsset asset;
    if (!fuzz::ReadAsset(data, size, asset)) return 0;
    for (auto& line : asset.dialogue) (void)engine::PlainText(line);
    return 0;
}
