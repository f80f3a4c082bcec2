/*
 * Removes a substring by copying the stretches between its matches.
 */
#include "game/hooks/Tools.h"

std::string Tools::T_Replace(const std::string& origin, const std::string& clear) {
    // An empty `clear` would match everywhere without advancing, so it is turned away here.
    if (clear.empty() || origin.find(clear) == std::string::npos) return origin;
    std::string out;
    size_t pos = 0;
    for (size_t hit = origin.find(clear); hit != std::string::npos; hit = origin.find(clear, pos)) {
        out.append(origin, pos, hit - pos);
        pos = hit + clear.size();
    }
    out.append(origin, pos, std::string::npos);
    return out;
}
