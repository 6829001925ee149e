#pragma once
// Two ready-made dialog boxes share the pattern here: five sub-entities named by definition keys, made
// by the type's LoadResources and shared by every box of the type. The message box shows a text and up
// to four buttons (OK, Yes, No, Cancel) and sizes itself to them.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "entity/definition.h"
#include "gui/dialog_box.h"

// The five sub-entities of a message or input box type.
class VXDialogParts {
public:
    static constexpr int32_t kCount = 5;

    void Read(VXEntityDefinition& definition, const std::array<const char*, kCount>& keys);
    // Makes every missing part that names a GUI element and loads its type.
    void Load();
    void Unload();
    VXEntity2DGUIElement* Get(int32_t slot) const {
        return slot >= 0 && slot < kCount ? parts[slot].get() : nullptr;
    }

private:
    std::array<VXEntityRef, kCount> refs;
    std::array<std::unique_ptr<VXEntity2DGUIElement>, kCount> parts; // owned by the type
};

// Width and height of a part for layout: a text's measured size, otherwise its image size; 0 for none.
int32_t VXPartWidth(VXEntity2DGUIElement* part);
int32_t VXPartHeight(VXEntity2DGUIElement* part);

class VXEntityMessageBoxType : public VXEntityDialogBoxType {
public:
    enum Slot { kText = 0, kOKButton, kYesButton, kNoButton, kCancelButton };

    explicit VXEntityMessageBoxType(VXEntityDefinition& definition);
    ~VXEntityMessageBoxType() override;

    std::unique_ptr<VXEntityBase> CreateEntity() override;
    bool LoadResources(bool reload) override;
    bool UnloadResources() override;
    bool IsA(uint32_t classCode) override;

    VXEntity2DGUIElement* GetPart(int32_t slot) const { return parts.Get(slot); }

private:
    VXDialogParts parts;
};

class VXEntityMessageBox : public VXEntityDialogBox {
public:
    // Result codes given to Close.
    static constexpr int32_t kResultNone = 0; // Escape without a Cancel button
    static constexpr int32_t kResultOK = 1;
    static constexpr int32_t kResultYes = 2;
    static constexpr int32_t kResultNo = 3;
    static constexpr int32_t kResultCancel = 4;
    // Button flags of SetButtons.
    static constexpr int32_t kButtonOK = 1;
    static constexpr int32_t kButtonYes = 2;
    static constexpr int32_t kButtonNo = 4;
    static constexpr int32_t kButtonCancel = 8;

    explicit VXEntityMessageBox(VXEntityBaseType* type);

    bool SetInt(int32_t id, int32_t value) override;
    bool SetString(int32_t id, const std::string& value) override;
    bool Update(float elapsedMs) override;
    bool Draw() override;
    void SetSize(int32_t newWidth, int32_t newHeight) override;
    bool OnMouseUp(const VXPoint& point, int32_t button) override;
    bool OnKeyDown(int32_t key) override;

    void SetText(const std::string& newText);
    void SetButtons(int32_t flags);

    const std::string& GetText() const { return text; }
    bool IsShown(int32_t slot) const { return shown[slot]; }
    VXPoint GetOffset(int32_t slot) const { return offsets[slot]; }
    int32_t GetTextWidth() const { return textWidth; }
    int32_t GetTextHeight() const { return textHeight; }
    int32_t GetButtonsWidth() const { return buttonsWidth; }
    int32_t GetButtonsHeight() const { return buttonsHeight; }
    VXEntityMessageBoxType* GetMessageBoxType() const { return static_cast<VXEntityMessageBoxType*>(type); }

private:
    void Resize();
    // Moves a part to the box position + client origin + its offset.
    void Place(int32_t slot);

    std::string text;
    std::array<bool, VXDialogParts::kCount> shown{};
    std::array<VXPoint, VXDialogParts::kCount> offsets{};
    int32_t textWidth = 0;
    int32_t textHeight = 0;
    int32_t buttonsWidth = 0;
    int32_t buttonsHeight = 0;
};

class VXEntityMessageBoxPrototype : public VXEntityTypePrototype {
public:
    std::unique_ptr<VXEntityBaseType> CreateType(VXEntityDefinition& definition) override;
};
