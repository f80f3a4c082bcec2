#pragma once
#include <string>

class Tools {
public:
    // `origin` with every occurrence of `clear` removed.
    static std::string T_Replace(const std::string& origin, const std::string& clear);
};
