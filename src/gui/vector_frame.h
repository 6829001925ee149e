#pragma once
// A dialog frame drawn with the screen's shapes: a bevelled rim around a body that shades from its top to
// its bottom, a rule under the title, and an optional close box in the title band that closes its box
// with result 0.

#include <cstdint>
#include <memory>

#include "gui/dialog_frame.h"
#include "render/types.h"

class VXEntityVectorFrame;
class VXScreen2D;

class VXEntityVectorFrameType : public VXEntityTypeOf<VXEntityVectorFrame, VXEntityDialogFrameType> {
public:
    explicit VXEntityVectorFrameType(VXEntityDefinition& definition);

    VXColour GetFace() const { return face; }
    VXColour GetFaceBottom() const { return faceBottom; }
    VXColour GetRim() const { return rim; }
    VXColour GetHighlight() const { return highlight; }
    VXColour GetShadow() const { return shadow; }
    int32_t GetRimWidth() const { return rimWidth; }
    // Only a frame with a title band has room for the close box.
    bool HasCloseBox() const { return sysClose && HasTitle(); }

protected:
    VXColour face{0xE0004672u};       // "Face": the body's top
    VXColour faceBottom{0xE0004672u}; // "FaceBottom": the body's bottom; unset: Face
    VXColour rim{0xE018BBFFu};        // "Rim": the middle of the rim
    VXColour highlight{0xE018BBFFu};  // "Highlight": the rim's lit outer edge
    VXColour shadow{0xE018BBFFu};     // "Shadow": the rim's shaded outer edge
    int32_t rimWidth = 1;             // "RimWidth" in pixels, at least 1
    bool sysClose = true;             // "SysClose"
};

class VXEntityVectorFrame : public VXEntityDialogFrame {
public:
    static constexpr int32_t kCloseBoxSize = 15;

    explicit VXEntityVectorFrame(VXEntityBaseType* type);

    bool Update(float elapsedMs) override;
    bool Draw() override;
    bool OnMouseDown(const VXPoint& point, int32_t button) override;
    VXPoint GetClientOrigin() override;
    int32_t GetHorizontalChrome() override;
    int32_t GetVerticalChrome() override;

    bool IsHoverClose() const { return hoverClose; }
    // The close box: a square at the right of the title band; empty when the frame has none.
    VXRect GetCloseBox() const;
    VXEntityVectorFrameType* GetVectorType() const { return static_cast<VXEntityVectorFrameType*>(type); }

protected:
    bool IsOnCloseBox(const VXPoint& point) const;
    void DrawRim(VXScreen2D& screen) const;
    void DrawBody(VXScreen2D& screen) const;
    void DrawCloseBox(VXScreen2D& screen) const;

    bool hoverClose = false; // the cursor is over the close box
};
