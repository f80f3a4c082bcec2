/*
 * Finds required references that are still empty by running a component's own Fields() with a
 * visitor that looks at just two things in a slot: its rule and its isSet. The slots' set
 * callbacks are never called, so the visitor itself fills nothing in. Each finding becomes one
 * message in the caller's list.
 */
#include "engine/scene/Fields.h"

namespace engine {
namespace {

// Walks the fields and looks only at the references' rule; values are left alone.
class RequiredFieldsCheck : public FieldVisitor {
public:
    explicit RequiredFieldsCheck(std::vector<std::string>& errors) : errors_(errors) {}

    void Value(std::string_view, bool&) override {}
    void Value(std::string_view, int&) override {}
    void Value(std::string_view, float&) override {}
    void Value(std::string_view, std::string&) override {}
    void Value(std::string_view, glm::vec2&) override {}
    void Value(std::string_view, glm::vec3&) override {}
    void Value(std::string_view, glm::vec4&) override {}
    void Value(std::string_view, glm::quat&) override {}
    void Ref(std::string_view name, RefSlot slot) override { Check(name, slot.required, slot.isSet); }
    void Asset(std::string_view name, AssetSlot slot) override { Check(name, slot.required, slot.isSet); }
    void List(std::string_view, ListSlot) override {}
    void Struct(std::string_view name, std::function<void(FieldVisitor&)> fields) override {
        // The prefix is put back afterwards so that it marks only fields inside the struct: "hand"
        // within "grip" reads "grip.hand is not set", while the field after the struct is plain
        // again.
        std::string outer = prefix_;
        prefix_ += std::string(name) + ".";
        fields(*this);
        prefix_ = outer;
    }

private:
    void Check(std::string_view name, bool required, const std::function<bool()>& isSet) {
        // A slot without an isSet callback is passed over, since calling an empty std::function
        // throws.
        if (required && isSet && !isSet()) errors_.push_back(prefix_ + std::string(name) + " is not set");
    }

    std::vector<std::string>& errors_;
    std::string prefix_;
};

}  // namespace

void CheckRequiredFields(Component& component, std::vector<std::string>& errors) {
    RequiredFieldsCheck check(errors);
    component.Fields(check);
}

}  // namespace engine
