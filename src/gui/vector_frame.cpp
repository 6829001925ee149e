#include "gui/vector_frame.h"

#include "base/globals.h"
#include "gui/dialog_box.h"
#include "render/screen.h"

namespace {

constexpr VXColour kCloseHoverOutline{0xFFFFFF00u};

bool StrictlyInside(const VXRect& rect, const VXPoint& point) {
    return point.x > rect.left && point.x < rect.right && point.y > rect.top && point.y < rect.bottom;
}

} // namespace

VXEntityVectorFrameType::VXEntityVectorFrameType(VXEntityDefinition& definition)
    : VXEntityTypeOf(definition) {
    if (definition.FindKey("Face")) definition.ReadColour(&face);
    if (definition.FindKey("Highlight")) definition.ReadColour(&highlight);
    if (definition.FindKey("Shadow")) definition.ReadColour(&shadow);
    int32_t flag = 1;
    if (definition.FindKey("SysClose") && definition.ReadInts(&flag, 1)) sysClose = flag != 0;
}

VXEntityVectorFrame::VXEntityVectorFrame(VXEntityBaseType* type) : VXEntityDialogFrame(type) {}

VXRect VXEntityVectorFrame::GetCloseBox() const {
    const int32_t titleHeight = GetVectorType() != nullptr ? GetVectorType()->GetTitleHeight() : 0;
    const int32_t left = x + width - 1 - titleHeight;
    const int32_t top = y + 3;
    const int32_t size = titleHeight - 3;
    return {left, left + size, top, top + size};
}

bool VXEntityVectorFrame::Update(float elapsedMs) {
    Invalidate();
    if (titleText != nullptr) titleText->Update(elapsedMs);
    const int32_t titleHeight = GetVectorType() != nullptr ? GetVectorType()->GetTitleHeight() : 0;
    const VXRect hoverArea{x + width - titleHeight - 1, x + width - 1, y, y + titleHeight};
    const bool over = StrictlyInside(hoverArea, VXEntityDialogBox::CursorPosition());
    if (over != hoverClose) {
        hoverClose = over;
        if (VXScreen2D* screen = VXGetScreen()) screen->AddDirtyRect(hoverArea, true);
    }
    return VXEntity2DGUIElement::Update(elapsedMs);
}

bool VXEntityVectorFrame::Draw() {
    VXEntityVectorFrameType* vectorType = GetVectorType();
    VXScreen2D* screen = VXGetScreen();
    if (vectorType == nullptr || screen == nullptr) return true;
    screen->DrawBevel({x, x + width, y, y + height}, vectorType->GetFace(), vectorType->GetHighlight(),
                      vectorType->GetShadow());
    if (vectorType->HasTitle()) {
        screen->FillRect({x + 2, x + width - 2, y + 2, y + 2 + vectorType->GetTitleHeight()},
                         vectorType->GetShadow());
    }
    if (vectorType->HasSysClose()) {
        const VXRect closeBox = GetCloseBox();
        screen->DrawBevel(closeBox, vectorType->GetFace(), vectorType->GetShadow(),
                          vectorType->GetHighlight());
        if (StrictlyInside(closeBox, VXEntityDialogBox::CursorPosition())) {
            screen->DrawRect({closeBox.left - 1, closeBox.right, closeBox.top - 1, closeBox.bottom},
                             kCloseHoverOutline);
        }
    }
    return VXEntityDialogFrame::Draw();
}

bool VXEntityVectorFrame::OnMouseDown(const VXPoint& point, int32_t button) {
    VXEntityVectorFrameType* vectorType = GetVectorType();
    if (vectorType != nullptr && vectorType->HasTitle() && vectorType->HasSysClose() && owner != nullptr &&
        StrictlyInside(GetCloseBox(), point)) {
        owner->Close(0);
    }
    return VXEntityDialogFrame::OnMouseDown(point, button);
}

VXPoint VXEntityVectorFrame::GetClientOrigin() {
    const int32_t titleHeight = GetVectorType() != nullptr ? GetVectorType()->GetTitleHeight() : 0;
    return {10, titleHeight + 8};
}

int32_t VXEntityVectorFrame::GetHorizontalChrome() {
    return 20;
}

int32_t VXEntityVectorFrame::GetVerticalChrome() {
    const int32_t titleHeight = GetVectorType() != nullptr ? GetVectorType()->GetTitleHeight() : 0;
    return titleHeight + 20;
}
