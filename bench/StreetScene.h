/*
 * Builds the benchmark's street as a JSON scene document in memory, which the render benchmark
 * writes to disk and loads like any other scene. Build appends objects to one array, using Shape
 * for those that are a single mesh and adding scale, rotation or children afterwards, then returns
 * the array beside the render settings. House colours, tree offsets and figure placement draw from
 * one generator in sequence, so adding, removing or reordering a draw changes everything random
 * that follows and makes timings incomparable with earlier runs.
 */
#pragma once
// The heavy night street the frame benchmark draws, laid out here rather than kept as a file of
// thousands of lines: 20 houses a side with two trees each, fence panels and posts along both
// pavements, 16 spot-lit lamps and 30 figures scattered on the road, all from a fixed seed.
#include <cstdint>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

namespace street_scene {

using nlohmann::json;

// Without a colour the key is left out altogether rather than written as null. json::array makes
// the component list explicitly an array, even with its single entry.
inline json Shape(const std::string& name, json position, const std::string& mesh, const char* color = nullptr) {
    json renderer = {{"type", "MeshRenderer"}, {"mesh", mesh}};
    if (color) renderer["color"] = color;
    return {{"name", name}, {"position", std::move(position)}, {"components", json::array({renderer})}};
}

inline json Build() {
    std::mt19937 rng(20261223);
    // Dividing a 32-bit draw by 2^32 gives a fraction in [0, 1), so hi is excluded: a draw of
    // 2147483648 between 7.5 and 8.5 gives 8.0. The standard fixes mt19937's sequence but not the
    // algorithms of its distributions, so this arithmetic keeps the layout the same across
    // standard libraries.
    auto between = [&](double lo, double hi) { return lo + (hi - lo) * (rng() / 4294967296.0); };
    const char* houseColors[] = {"#E0D8D0", "#FFFFFF", "#D0D8E0"};

    json objects = json::array();
    // In these nested braces a list made up of string-first pairs becomes an object; the extra
    // pair of braces after "components" wraps that object in a one-element array.
    objects.push_back({{"name", "Camera"},
                       {"position", {0, 1.6, -2}},
                       {"rotation", {4, 0, 0}},
                       {"components", {{{"type", "Camera"}, {"fieldOfView", 60}, {"farClipPlane", 200}}}}});
    json ground = Shape("Ground", {0, 0, 100}, "plane", "#1E2A1E");
    ground["scale"] = {12, 1, 24};
    objects.push_back(ground);
    // For the box pieces y is half the height scale, so a unit box centred on its origin rests on
    // y = 0. Keep the two in step when changing a height.
    json road = Shape("Road", {0, 0.02, 100}, "box", "#26262A");
    road["scale"] = {8, 0.04, 240};
    objects.push_back(road);

    for (int side : {-1, 1}) {
        const std::string s = std::to_string(side);
        json pavement = Shape("Pavement " + s, {5 * side, 0.08, 100}, "box", "#4A4A4C");
        pavement["scale"] = {2, 0.16, 240};
        objects.push_back(pavement);
        for (int i = 0; i < 20; ++i) {
            // Houses stand every 11 units; the two trees of each fall in the gap before the next.
            // House 0 is at z = 6, its trees at 10 and 13.5, and house 1 at 17.
            json house = Shape("House " + s + " " + std::to_string(i), {12 * side, 0, 6 + 11 * i}, "house",
                               houseColors[rng() % 3]);
            house["rotation"] = {0, 90 * side, 0};
            objects.push_back(house);
            for (int j = 0; j < 2; ++j)
                objects.push_back(Shape("Tree " + s + " " + std::to_string(i) + " " + std::to_string(j),
                                        {side * between(7.5, 8.5), 0, 10 + 11 * i + 3.5 * j}, "tree"));
        }
        for (int k = 0; k < 60; ++k) {
            // A 3.4 panel centred at 2 starts at 0.3, where its post stands; the 3.6 pitch then
            // leaves 0.2 before the next panel.
            json fence = Shape("Fence " + s + " " + std::to_string(k), {6.5 * side, 0.5, 2 + 3.6 * k}, "box", "#5A4A3A");
            fence["scale"] = {0.08, 1, 3.4};
            objects.push_back(fence);
            json post = Shape("Post " + s + " " + std::to_string(k), {6.5 * side, 0.6, 0.3 + 3.6 * k}, "box", "#3A2E24");
            post["scale"] = {0.15, 1.2, 0.15};
            objects.push_back(post);
        }
    }
    for (int n = 0; n < 16; ++n) {
        int side = n % 2 ? 1 : -1;
        json lamp = Shape("Street Lamp " + std::to_string(n), {4.5 * side, 0, 4 + 14 * n}, "street_lamp");
        lamp["rotation"] = {0, 90 * side, 0};
        // The light is a child, so its offset turns with the lamp's yaw and the same local values
        // serve both sides of the street.
        lamp["children"] = {{{"name", "Light"},
                             {"position", {0, 3.8, -1}},
                             {"rotation", {90, 0, 0}},
                             {"components",
                              {{{"type", "Light"}, {"lightType", 1}, {"color", "#E8F0C0"}, {"intensity", 3}, {"range", 9},
                                {"spotAngle", 80}}}}}};
        objects.push_back(lamp);
    }
    for (int n = 0; n < 30; ++n) {
        // The x range keeps figures within the road's 8-unit width, and the yaw below stays within
        // 30 degrees of 180.
        json figure = Shape("Mother Clown " + std::to_string(n), {between(-3, 3), 0, between(25, 78)}, "mother_clown");
        figure["rotation"] = {0, between(150, 210), 0};
        objects.push_back(figure);
    }
    objects.push_back({{"name", "Moon"},
                       {"rotation", {40, 30, 0}},
                       {"components", {{{"type", "Light"}, {"lightType", 2}, {"color", "#4050A0"}, {"intensity", 0.35}}}}});
    json label = {{"name", "InteractText"},
                  {"components",
                   {{{"type", "UIRect"}, {"anchorMin", {0, 0.8}}, {"anchorMax", {1, 0.9}}},
                    {{"type", "Label"}, {"text", "上车 <color=#00FF00><b>[E]</b></color>"}, {"fontSize", 32}}}}};
    objects.push_back({{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {label}}});

    return {{"render",
             {{"ambientLight", {0.04, 0.045, 0.07, 1}},
              {"skyColor", "#05060C"},
              {"fog", true},
              {"fogColor", "#070910"},
              {"fogDensity", 0.035}}},
            {"objects", objects}};
}

}  // namespace street_scene
