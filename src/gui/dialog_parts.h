#pragma once
// What the two ready-made dialog boxes (message box, input box) share: five sub-entities named by
// definition keys, made when the type loads and shared by every box of the type, and a box that
// places them at offsets from its client origin, draws them and lays out a row of buttons among them.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "entity/definition.h"
#include "gui/dialog_box.h"

class VXEntity2DGUIText;

// The five sub-entities of a message or input box type.
class VXDialogParts {
public:
    static constexpr int32_t kCount = 5;

    void Read(VXEntityDefinition& definition, const std::array<const char*, kCount>& keys);
    // Makes every missing part that names a GUI element and loads its type.
    void Load();
    void Unload();
    VXEntity2DGUIElement* Get(int32_t slot) const {
        return slot >= 0 && slot < kCount ? parts[static_cast<size_t>(slot)].get() : nullptr;
    }

private:
    std::array<VXEntityRef, kCount> refs;
    std::array<std::unique_ptr<VXEntity2DGUIElement>, kCount> parts; // owned by the type
};

// Width and height of a part for layout: a text's measured size, otherwise its image size; 0 for none.
int32_t VXPartWidth(VXEntity2DGUIElement* part);
int32_t VXPartHeight(VXEntity2DGUIElement* part);
// The part as a text element; null when there is none or it is something else.
VXEntity2DGUIText* VXPartAsText(VXEntity2DGUIElement* part);

// A dialog box type whose parts are read from the given keys, in slot order.
class VXEntityPartsDialogType : public VXEntityDialogBoxType {
public:
    VXEntityPartsDialogType(VXEntityDefinition& definition,
                            const std::array<const char*, VXDialogParts::kCount>& keys);
    ~VXEntityPartsDialogType() override;

    VXEntity2DGUIElement* GetPart(int32_t slot) const { return parts.Get(slot); }

protected:
    void LoadTypeResources() override;
    void UnloadTypeResources() override;

private:
    VXDialogParts parts;
};

// A dialog box showing its type's parts, each at an offset from the box's client origin.
class VXEntityPartsDialog : public VXEntityDialogBox {
public:
    explicit VXEntityPartsDialog(VXEntityBaseType* type);

    // Places and updates every part.
    bool Update(float elapsedMs) override;

    // Whether a part is drawn and can be clicked; every part unless a box says otherwise.
    virtual bool IsShown(int32_t slot) const;

    VXPoint GetOffset(int32_t slot) const { return offsets[static_cast<size_t>(slot)]; }
    int32_t GetButtonsWidth() const { return buttonsWidth; }
    int32_t GetButtonsHeight() const { return buttonsHeight; }
    VXEntityPartsDialogType* GetPartsType() const { return static_cast<VXEntityPartsDialogType*>(type); }

protected:
    static constexpr int32_t kMinimumWidth = 150;
    static constexpr int32_t kMinimumHeight = 50;
    static constexpr int32_t kGap = 10; // between buttons, and around the parts

    // Moves a part to the box position + client origin + its offset.
    void Place(int32_t slot);
    // Draws the box and its shown parts. The first part is a text entity shared by every box of the
    // type, so it may hold another box's text: it is given firstText again when it differs.
    bool DrawParts(const std::string& firstText);
    // Sets buttonsWidth (the shown buttons of slots first..last side by side, kGap apart) and
    // buttonsHeight (the tallest); answers whether any button is shown.
    bool MeasureButtons(int32_t first, int32_t last);
    // Puts the shown buttons of slots first..last side by side, kGap apart, the row centred in a box of
    // boxWidth, at client y = top.
    void PlaceButtons(int32_t first, int32_t last, int32_t boxWidth, int32_t top);
    // The first shown button of slots first..last under the cursor; -1 for none.
    int32_t ClickedButton(int32_t first, int32_t last);

    std::array<VXPoint, VXDialogParts::kCount> offsets{};
    int32_t buttonsWidth = 0;
    int32_t buttonsHeight = 0;
};
