#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace engine {

// The input-action layer: named actions (pressed in one frame only) and named axes.
class InputActions {
public:
    bool ready() const { return ready_; }
    void setReady(bool r) { ready_ = r; }

    bool WasPressedThisFrame(std::string_view action) const { return pressed_.count(std::string(action)) > 0; }
    float GetAxis(std::string_view axis) const;
    float GetAxisRaw(std::string_view axis) const;

    // Feeding: a press shows in the frame being built; an axis holds until changed.
    void Press(const std::string& action) { pressed_.insert(action); }
    void SetAxis(const std::string& axis, float value) { axes_[axis] = value; }
    void EndFrame() { pressed_.clear(); }

private:
    bool ready_ = true;
    std::set<std::string> pressed_;
    std::map<std::string, float, std::less<>> axes_;
};

}  // namespace engine
