#pragma once
// A dialog frame drawn with bevels and colours, with an optional close box in the title bar that closes
// its box with result 0.

#include <cstdint>
#include <memory>

#include "gui/dialog_frame.h"
#include "render/types.h"

class VXEntityVectorFrame;

class VXEntityVectorFrameType : public VXEntityTypeOf<VXEntityVectorFrame, VXEntityDialogFrameType> {
public:
    explicit VXEntityVectorFrameType(VXEntityDefinition& definition);

    VXColour GetFace() const { return face; }
    VXColour GetHighlight() const { return highlight; }
    VXColour GetShadow() const { return shadow; }
    bool HasSysClose() const { return sysClose; }

protected:
    VXColour face{0xE0004672u};      // "Face"
    VXColour highlight{0xE018BBFFu}; // "Highlight"
    VXColour shadow{0xE018BBFFu};    // "Shadow"
    bool sysClose = true;            // "SysClose"
};

class VXEntityVectorFrame : public VXEntityDialogFrame {
public:
    explicit VXEntityVectorFrame(VXEntityBaseType* type);

    bool Update(float elapsedMs) override;
    bool Draw() override;
    bool OnMouseDown(const VXPoint& point, int32_t button) override;
    VXPoint GetClientOrigin() override;
    int32_t GetHorizontalChrome() override;
    int32_t GetVerticalChrome() override;

    bool IsHoverClose() const { return hoverClose; }
    // The close box square in the title bar.
    VXRect GetCloseBox() const;
    VXEntityVectorFrameType* GetVectorType() const { return static_cast<VXEntityVectorFrameType*>(type); }

protected:
    bool hoverClose = false; // the cursor is over the close box
};
