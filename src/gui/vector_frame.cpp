#include "gui/vector_frame.h"

#include <algorithm>

#include "base/globals.h"
#include "gui/dialog_box.h"
#include "render/screen.h"

namespace {

// Room between the rim and the content: at the sides, under the title band, above the bottom rim.
constexpr int32_t kSidePadding = 9;
constexpr int32_t kTopPadding = 8;
constexpr int32_t kBottomPadding = 11;
// The rule under the title stops this far from the rim.
constexpr int32_t kRuleInset = 8;

bool StrictlyInside(const VXRect& rect, const VXPoint& point) {
    return point.x > rect.left && point.x < rect.right && point.y > rect.top && point.y < rect.bottom;
}

uint32_t MixChannel(uint32_t from, uint32_t to, int32_t step, int32_t steps) {
    return (from * static_cast<uint32_t>(steps - step) + to * static_cast<uint32_t>(step)) /
           static_cast<uint32_t>(steps);
}

// step of steps along the way from one colour to another, alpha included.
VXColour Mix(VXColour from, VXColour to, int32_t step, int32_t steps) {
    if (steps <= 0) return from;
    return VXColour::FromRGBA(
        MixChannel(from.Red(), to.Red(), step, steps), MixChannel(from.Green(), to.Green(), step, steps),
        MixChannel(from.Blue(), to.Blue(), step, steps), MixChannel(from.Alpha(), to.Alpha(), step, steps));
}

// A one-pixel ring just inside rect: lit top and left, shaded right and bottom, the two corners where
// light meets shade in the middle colour. Filled rectangles keep to rect and to the dirty region.
void Ring(VXScreen2D& screen, const VXRect& rect, VXColour light, VXColour dark, VXColour middle) {
    if (rect.IsEmpty()) return;
    const int32_t l = rect.left, r = rect.right, t = rect.top, b = rect.bottom;
    screen.FillRect({l, r - 1, t, t + 1}, light);
    screen.FillRect({l, l + 1, t + 1, b - 1}, light);
    screen.FillRect({r - 1, r, t + 1, b}, dark);
    screen.FillRect({l + 1, r - 1, b - 1, b}, dark);
    screen.FillRect({r - 1, r, t, t + 1}, middle);
    screen.FillRect({l, l + 1, b - 1, b}, middle);
}

// A round-headed rivet three pixels across, centred on (cx, cy), lit from the top left.
void Rivet(VXScreen2D& screen, int32_t cx, int32_t cy, VXColour light, VXColour dark, VXColour middle) {
    screen.FillRect({cx - 1, cx + 2, cy - 1, cy + 2}, middle);
    screen.FillRect({cx - 1, cx + 1, cy - 1, cy}, light);
    screen.FillRect({cx - 1, cx, cy, cy + 1}, light);
    screen.FillRect({cx, cx + 2, cy + 1, cy + 2}, dark);
    screen.FillRect({cx + 1, cx + 2, cy, cy + 1}, dark);
}

} // namespace

VXEntityVectorFrameType::VXEntityVectorFrameType(VXEntityDefinition& definition)
    : VXEntityTypeOf(definition) {
    if (definition.FindKey("Face")) definition.ReadColour(&face);
    faceBottom = face;
    if (definition.FindKey("FaceBottom")) definition.ReadColour(&faceBottom);
    if (definition.FindKey("Rim")) definition.ReadColour(&rim);
    if (definition.FindKey("Highlight")) definition.ReadColour(&highlight);
    if (definition.FindKey("Shadow")) definition.ReadColour(&shadow);
    if (definition.FindKey("RimWidth")) definition.ReadInts(&rimWidth, 1);
    rimWidth = std::max(rimWidth, 1);
    int32_t flag = 1;
    if (definition.FindKey("SysClose") && definition.ReadInts(&flag, 1)) sysClose = flag != 0;
}

VXEntityVectorFrame::VXEntityVectorFrame(VXEntityBaseType* type) : VXEntityDialogFrame(type) {}

VXRect VXEntityVectorFrame::GetCloseBox() const {
    const VXEntityVectorFrameType* vectorType = GetVectorType();
    if (vectorType == nullptr || !vectorType->HasCloseBox()) return {};
    const int32_t rim = vectorType->GetRimWidth();
    // The band between the top rim and the two lines of the rule.
    const int32_t band = vectorType->GetTitleHeight() - 2 - rim;
    const int32_t size = std::min(kCloseBoxSize, band - 2);
    const int32_t right = x + width - rim - (band - size) / 2 - 1;
    const int32_t top = y + rim + (band - size) / 2;
    // Too small to aim at, or wider than the body holds: none.
    if (size < 5 || right - size <= x + rim) return {};
    return {right - size, right, top, top + size};
}

bool VXEntityVectorFrame::IsOnCloseBox(const VXPoint& point) const {
    const VXRect closeBox = GetCloseBox();
    return !closeBox.IsEmpty() && StrictlyInside(closeBox, point);
}

bool VXEntityVectorFrame::Update(float elapsedMs) {
    // The box is redrawn whole on every update, so the close box's hover look needs no rectangle of its own.
    Invalidate();
    if (titleText != nullptr) titleText->Update(elapsedMs);
    hoverClose = IsOnCloseBox(VXEntityDialogBox::CursorPosition());
    return VXEntity2DGUIElement::Update(elapsedMs);
}

void VXEntityVectorFrame::DrawRim(VXScreen2D& screen) const {
    const VXEntityVectorFrameType* vectorType = GetVectorType();
    const int32_t rim = vectorType->GetRimWidth();
    const VXColour middle = vectorType->GetRim();
    // Ring by ring from the lit and shaded outer edges to the rim's middle colour.
    for (int32_t ring = 0; ring < rim; ++ring) {
        Ring(screen, {x + ring, x + width - ring, y + ring, y + height - ring},
             Mix(vectorType->GetHighlight(), middle, ring, rim - 1),
             Mix(vectorType->GetShadow(), middle, ring, rim - 1), middle);
    }
    // A rim wide enough holds a rivet in each corner, when the corners are apart.
    if (rim < 5 || width < 2 * rim || height < 2 * rim) return;
    const int32_t near = rim / 2, farX = width - 1 - rim / 2, farY = height - 1 - rim / 2;
    for (const VXPoint corner :
         {VXPoint{near, near}, VXPoint{farX, near}, VXPoint{near, farY}, VXPoint{farX, farY}})
        Rivet(screen, x + corner.x, y + corner.y, vectorType->GetHighlight(), vectorType->GetShadow(),
              middle);
}

void VXEntityVectorFrame::DrawBody(VXScreen2D& screen) const {
    const VXEntityVectorFrameType* vectorType = GetVectorType();
    const int32_t rim = vectorType->GetRimWidth();
    const VXRect body{x + rim, x + width - rim, y + rim, y + height - rim};
    if (body.IsEmpty()) return;
    for (int32_t row = body.top; row < body.bottom; ++row) {
        screen.FillRect(
            {body.left, body.right, row, row + 1},
            Mix(vectorType->GetFace(), vectorType->GetFaceBottom(), row - body.top, body.Height()));
    }
    // The body sits a step below the rim: shaded along its top and left edges.
    Ring(screen, body, vectorType->GetShadow(), vectorType->GetFaceBottom(), vectorType->GetFaceBottom());
    if (!vectorType->HasTitle()) return;
    // The rule under the title: a cut line with a lit lip below it.
    const int32_t ruleY = y + vectorType->GetTitleHeight() - 2;
    const int32_t left = body.left + kRuleInset, right = body.right - kRuleInset;
    if (ruleY <= body.top || ruleY + 2 > body.bottom || left >= right) return;
    screen.FillRect({left, right, ruleY, ruleY + 1}, vectorType->GetShadow());
    screen.FillRect({left, right, ruleY + 1, ruleY + 2}, vectorType->GetRim());
}

void VXEntityVectorFrame::DrawCloseBox(VXScreen2D& screen) const {
    const VXEntityVectorFrameType* vectorType = GetVectorType();
    const VXRect closeBox = GetCloseBox();
    if (closeBox.IsEmpty()) return;
    // A bronze stud with a cross cut into it; under the cursor the cross lights up.
    screen.FillRect(closeBox, vectorType->GetRim());
    Ring(screen, closeBox, vectorType->GetHighlight(), vectorType->GetShadow(), vectorType->GetRim());
    const VXColour cross = hoverClose ? vectorType->GetHighlight() : vectorType->GetShadow();
    const int32_t inset = 4, last = closeBox.Width() - 1 - inset;
    for (int32_t step = inset; step <= last; ++step) {
        const int32_t left = closeBox.left + step, top = closeBox.top + step,
                      bottom = closeBox.bottom - 1 - step;
        screen.FillRect({left, left + 1, top, top + 1}, cross);
        screen.FillRect({left, left + 1, bottom, bottom + 1}, cross);
    }
}

bool VXEntityVectorFrame::Draw() {
    VXScreen2D* screen = VXGetScreen();
    if (GetVectorType() == nullptr || screen == nullptr) return true;
    DrawRim(*screen);
    DrawBody(*screen);
    DrawCloseBox(*screen);
    return VXEntityDialogFrame::Draw();
}

bool VXEntityVectorFrame::OnMouseDown(const VXPoint& point, int32_t button) {
    if (owner != nullptr && IsOnCloseBox(point)) owner->Close(0);
    return VXEntityDialogFrame::OnMouseDown(point, button);
}

VXPoint VXEntityVectorFrame::GetClientOrigin() {
    const VXEntityVectorFrameType* vectorType = GetVectorType();
    if (vectorType == nullptr) return {kSidePadding, kTopPadding};
    const int32_t rim = vectorType->GetRimWidth();
    const int32_t top = vectorType->HasTitle() ? vectorType->GetTitleHeight() : rim;
    return {rim + kSidePadding, top + kTopPadding};
}

int32_t VXEntityVectorFrame::GetHorizontalChrome() {
    const int32_t rim = GetVectorType() != nullptr ? GetVectorType()->GetRimWidth() : 0;
    return 2 * (rim + kSidePadding);
}

int32_t VXEntityVectorFrame::GetVerticalChrome() {
    const int32_t rim = GetVectorType() != nullptr ? GetVectorType()->GetRimWidth() : 0;
    return GetClientOrigin().y + rim + kBottomPadding;
}
