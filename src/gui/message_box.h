#pragma once
// The message box: a text and up to four buttons (OK, Yes, No, Cancel), sized to them. Its parts are
// made by the type and shared by every box of the type (see dialog_parts.h).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "entity/definition.h"
#include "gui/dialog_parts.h"

class VXEntityMessageBox;

class VXEntityMessageBoxType : public VXEntityTypeOf<VXEntityMessageBox, VXEntityPartsDialogType> {
public:
    enum Slot { kText = 0, kOKButton, kYesButton, kNoButton, kCancelButton };

    explicit VXEntityMessageBoxType(VXEntityDefinition& definition);

    bool IsA(uint32_t classCode) override;
};

class VXEntityMessageBox : public VXEntityPartsDialog {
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
    bool Draw() override;
    void SetSize(int32_t newWidth, int32_t newHeight) override;
    bool OnMouseUp(const VXPoint& point, int32_t button) override;
    bool OnKeyDown(int32_t key) override;
    bool IsShown(int32_t slot) const override { return shown[static_cast<size_t>(slot)]; }

    void SetText(const std::string& newText);
    void SetButtons(int32_t flags);

    const std::string& GetText() const { return text; }
    int32_t GetTextWidth() const { return textWidth; }
    int32_t GetTextHeight() const { return textHeight; }
    VXEntityMessageBoxType* GetMessageBoxType() const { return static_cast<VXEntityMessageBoxType*>(type); }

private:
    void Resize();

    std::string text;
    std::array<bool, VXDialogParts::kCount> shown{};
    int32_t textWidth = 0;
    int32_t textHeight = 0;
};
