#pragma once
// The input box: an instruction text, a one-line text field inside a frame image, and OK / Cancel. The
// field is sized for maxLength of the widest character; keys other than Enter and Escape go to the
// field's line editor. The caller reads the field's content when the box closes with OK (3).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "gui/dialog_parts.h"

class VXEntityInputBox;

class VXEntityInputBoxType : public VXEntityTypeOf<VXEntityInputBox, VXEntityPartsDialogType> {
public:
    enum Slot { kInstructions = 0, kInputFrame, kInput, kOKButton, kCancelButton };

    explicit VXEntityInputBoxType(VXEntityDefinition& definition);

    bool IsA(uint32_t classCode) override;
};

class VXEntityInputBox : public VXEntityPartsDialog {
public:
    static constexpr int32_t kResultOK = 3;
    static constexpr int32_t kResultCancel = 4;
    static constexpr int32_t kDefaultMaxLength = 32;
    // The field is measured with this many characters at most, so a wild length cannot exhaust memory.
    static constexpr int32_t kLongestInput = 4096;

    explicit VXEntityInputBox(VXEntityBaseType* type);

    bool SetInt(int32_t id, int32_t value) override;
    bool SetString(int32_t id, const std::string& value) override;
    bool GetString(int32_t id, std::string* out) override;
    bool Draw() override;
    void SetSize(int32_t newWidth, int32_t newHeight) override;
    bool OnMouseUp(const VXPoint& point, int32_t button) override;
    bool OnKeyDown(int32_t key) override;

    void SetInstructions(const std::string& text);
    void SetInput(int32_t newMaxLength, const std::string& initial);
    void LayoutButtons();

    const std::string& GetInstructions() const { return instructions; }
    const std::string& GetInput() const { return input; }
    int32_t GetMaxLength() const { return maxLength; }
    int32_t GetInputWidth() const { return inputWidth; }
    int32_t GetInputHeight() const { return inputHeight; }
    int32_t GetInstructionsHeight() const { return instructionsHeight; }
    VXEntityInputBoxType* GetInputBoxType() const { return static_cast<VXEntityInputBoxType*>(type); }

private:
    void Resize();

    std::string instructions;
    std::string input; // the field's content as last edited
    int32_t maxLength = kDefaultMaxLength;
    int32_t instructionsWidth = 0;
    int32_t instructionsHeight = 0;
    int32_t inputWidth = 0;
    int32_t inputHeight = 0;
};
