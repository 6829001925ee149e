#pragma once
// A button that cycles through up to eight buttons, one per state, advancing on each click. Scenes read
// the state as an integer (property 1025), for on/off and detail settings.

#include <array>
#include <cstdint>
#include <memory>

#include "entity/definition.h"
#include "gui/element.h"

class VXEntity2DGUIButton;
class VXEntity2DGUIToggleButton;

class VXEntity2DGUIToggleButtonType
    : public VXEntityTypeOf<VXEntity2DGUIToggleButton, VXEntity2DGUIElementType> {
public:
    static constexpr int32_t kMaxStates = 8;

    explicit VXEntity2DGUIToggleButtonType(VXEntityDefinition& definition);

    int32_t GetStateCount() const { return stateCount; }
    const VXEntityRef& GetButtonRef(int32_t state) const { return buttonRefs[static_cast<size_t>(state)]; }

private:
    int32_t stateCount = 0;                         // "NumStates", 0..8
    std::array<VXEntityRef, kMaxStates> buttonRefs; // "Button1Ent" ... for states 0 ...
};

class VXEntity2DGUIToggleButton : public VXEntity2DGUIElement {
public:
    static constexpr int32_t kPropertyState = 1025;

    explicit VXEntity2DGUIToggleButton(VXEntityBaseType* type);
    ~VXEntity2DGUIToggleButton() override;

    bool SetInt(int32_t id, int32_t value) override;
    bool GetInt(int32_t id, int32_t* out) override;
    bool GetUInt(int32_t id, uint32_t* out) override;
    bool Update(float elapsedMs) override;
    bool Draw() override;
    bool Click(const VXPoint& point) override;
    void SetDisabled(bool disable) override;
    void Invalidate() override;

    int32_t GetState() const { return state; }
    // The button of a state; null for an empty state or one beyond the count.
    VXEntity2DGUIButton* GetButton(int32_t which) const;
    int32_t GetStateCount() const;

private:
    VXEntity2DGUIButton* CurrentButton() const { return GetButton(state); }

    std::array<std::unique_ptr<VXEntity2DGUIButton>, VXEntity2DGUIToggleButtonType::kMaxStates> buttons;
    int32_t state = 0; // 0 .. count - 1
};
