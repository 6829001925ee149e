#pragma once
// The plain frame around a dialog box: a title bar by which the box is dragged and a title text entity.
// The box owns its frame; the frame reports drags to its owner.

#include <cstdint>
#include <memory>
#include <string>

#include "entity/definition.h"
#include "gui/element.h"

class VXEntityDialogBox;

class VXEntityDialogFrame;

class VXEntityDialogFrameType : public VXEntityTypeOf<VXEntityDialogFrame, VXEntity2DGUIElementType> {
public:
    explicit VXEntityDialogFrameType(VXEntityDefinition& definition);

    bool IsA(uint32_t classCode) override;

    bool HasTitle() const { return hasTitle; }
    int32_t GetTitleHeight() const { return titleHeight; }
    VXPoint GetTitleOffset() const { return titleOffset; }
    bool IsTitleCentred() const { return titleCentred; }
    const VXEntityRef& GetTitleTextRef() const { return titleTextRef; }

protected:
    bool hasTitle = false;     // "HasTitle"
    int32_t titleHeight = 12;  // "TitleHeight"
    VXPoint titleOffset{3, 3}; // "TitleOffset", from the top left, or from the top middle when centred
    bool titleCentred = false; // "TitleCentred": for a title text that centres itself on its position
    VXEntityRef titleTextRef;  // "TitleTextEnt"; none: no title shown
};

class VXEntityDialogFrame : public VXEntity2DGUIElement {
public:
    explicit VXEntityDialogFrame(VXEntityBaseType* type);
    ~VXEntityDialogFrame() override;

    bool Update(float elapsedMs) override;
    bool Draw() override;
    void SetPos(const VXPoint& point) override;
    void SetSize(int32_t newWidth, int32_t newHeight) override;
    void SetRect(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) override;
    void Invalidate() override;

    virtual void OnMouseUp(const VXPoint& point, int32_t button);
    // True when the press started a drag of the owner.
    virtual bool OnMouseDown(const VXPoint& point, int32_t button);
    virtual void SetTitle(const std::string& text);
    virtual VXPoint GetClientOrigin();
    virtual int32_t GetHorizontalChrome();
    virtual int32_t GetVerticalChrome();

    void SetOwner(VXEntityDialogBox* box) { owner = box; }
    VXEntityDialogBox* GetOwner() const { return owner; }
    const std::string& GetTitle() const { return title; }
    VXEntity2DGUIElement* GetTitleText() const { return titleText.get(); }
    VXEntityDialogFrameType* GetFrameType() const { return static_cast<VXEntityDialogFrameType*>(type); }

protected:
    // Strictly inside the title bar: x between left and right, y between top and top + TitleHeight.
    bool IsInTitleBar(const VXPoint& point) const;
    // Moves the title text to its place in the frame.
    void PlaceTitle();

    std::string title;
    VXEntityDialogBox* owner = nullptr; // not owned; the box owns the frame
    std::unique_ptr<VXEntity2DGUIElement> titleText;
};
