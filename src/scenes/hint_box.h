#pragma once
// "HintBoxMQ": a dialog showing one of the game's hints (its hosted scene holds the text), with a close
// button and a "don't show again" toggle beside its text, both along the bottom of the box. Closing with
// the button or Enter (result 1) switches hints off when the toggle is pressed; Escape (result 0) leaves
// the option as it was.

#include <cstdint>
#include <memory>

#include "gui/dialog_scene.h"

class MQEntityHintBox;

class MQEntityHintBoxType : public VXEntityTypeOf<MQEntityHintBox, VXEntityDialogSceneType> {
public:
    explicit MQEntityHintBoxType(VXEntityDefinition& definition);

    const VXEntityRef& GetCloseButtonRef() const { return closeButtonRef; }
    const VXEntityRef& GetDontShowButtonRef() const { return dontShowButtonRef; }
    const VXEntityRef& GetDontShowTextRef() const { return dontShowTextRef; }

private:
    VXEntityRef closeButtonRef;    // "CloseButtonEnt"
    VXEntityRef dontShowButtonRef; // "DontShowButtonEnt": a toggle, pressed means no more hints
    VXEntityRef dontShowTextRef;   // "DontShowTextEnt": its label
};

class MQEntityHintBox : public VXEntityDialogScene {
public:
    static constexpr int32_t kResultClosed = 1;
    static constexpr int32_t kResultEscaped = 0;

    explicit MQEntityHintBox(VXEntityBaseType* type);
    ~MQEntityHintBox() override;

    void SetSize(int32_t newWidth, int32_t newHeight) override;
    bool Update(float elapsedMs) override;
    bool Draw() override;
    bool OnMouseUp(const VXPoint& point, int32_t button) override;
    bool OnKeyDown(int32_t key) override;

    VXEntity2DGUIElement* GetCloseButton() const { return closeButton.get(); }
    VXEntity2DGUIElement* GetDontShowButton() const { return dontShowButton.get(); }
    VXEntity2DGUIElement* GetDontShowText() const { return dontShowText.get(); }

private:
    // Places the parts along the bottom of the client area of a box of the given size.
    void Layout(int32_t boxWidth, int32_t boxHeight);
    // Moves each part to the box position + client origin + its offset.
    void PlaceParts();
    void CloseWithButton();

    std::unique_ptr<VXEntity2DGUIElement> closeButton;
    std::unique_ptr<VXEntity2DGUIElement> dontShowButton;
    std::unique_ptr<VXEntity2DGUIElement> dontShowText;
    VXPoint closeOffset;
    VXPoint dontShowButtonOffset;
    VXPoint dontShowTextOffset;
};
