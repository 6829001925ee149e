/*
 * Runs the dialog box: it builds its frame from the type's definition, lets the frame start a drag
 * that Update then follows with the cursor, counts down an optional time-out shown in the title,
 * and closes through its scene. Position, size and title go to the frame as well as the box, and
 * the frame reports title-bar presses back through StartDrag and StopDrag. Close only stores the
 * result and asks the parent scene set by Attach to close the box.
 */
#include "gui/dialog_box.h"

#include <algorithm>
#include <cstdio>

#include "base/globals.h"
#include "entity/registry.h"
#include "gui/dialog_frame.h"
#include "render/screen.h"

namespace {

// Drag limits: with a width of 200 the left edge is held between 0 and 440.
constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;

} // namespace

// Each key is read only when present, so absent keys keep the header defaults (64 by 64, no title,
// no time-out).
VXEntityDialogBoxType::VXEntityDialogBoxType(VXEntityDefinition& definition) : VXEntityTypeOf(definition) {
    if (definition.FindKey("FrameEnt")) definition.ReadEntityRef(&frameRef);
    if (definition.FindKey("Width")) definition.ReadInts(&width, 1);
    if (definition.FindKey("Height")) definition.ReadInts(&height, 1);
    if (definition.FindKey("Title")) definition.ReadString(&title);
    if (definition.FindKey("TimeOut")) definition.ReadFloats(&timeOut, 1);
}

bool VXEntityDialogBoxType::IsA(uint32_t classCode) {
    return classCode == VXClassCode("DLGB") || VXEntity2DGUIElementType::IsA(classCode);
}

// Without a "FrameEnt" reference the box has no frame, and the frame calls below are skipped. The
// owner is set before the title and the size so the frame can pass its invalidation to this box.
VXEntityDialogBox::VXEntityDialogBox(VXEntityBaseType* type) : VXEntity2DGUIElement(type) {
    VXEntityDialogBoxType* dialogType = GetDialogType();
    if (dialogType == nullptr) return;
    if (dialogType->GetTimeOut() > 0.0f) {
        timing = true;
        timeLeft = dialogType->GetTimeOut();
    }
    VXEntityTypeRegistry* registry = VXGetTypeRegistry();
    if (registry != nullptr && !dialogType->GetFrameRef().className.empty()) {
        frame = VXEntityCast<VXEntityDialogFrame>(
            registry->CreateEntity(dialogType->GetFrameRef(), VXClassCode("DFRM")));
    }
    if (frame != nullptr) {
        frame->SetOwner(this);
        frame->SetTitle(dialogType->GetTitle());
    }
    // Goes through this class's SetSize, so the frame gets the same size.
    SetSize(dialogType->GetWidth(), dialogType->GetHeight());
}

VXEntityDialogBox::~VXEntityDialogBox() = default;

bool VXEntityDialogBox::SetInt(int32_t id, int32_t value) {
    if (id != kPropertyResult) return VXEntity2DGUIElement::SetInt(id, value);
    result = value;
    return true;
}

bool VXEntityDialogBox::SetFloat(int32_t id, float value) {
    if (id != kPropertyTimeOut) return VXEntity2DGUIElement::SetFloat(id, value);
    SetTimeOut(value);
    return true;
}

// Both ids return true even when out is null.
bool VXEntityDialogBox::GetInt(int32_t id, int32_t* out) {
    if (id == kPropertyResult || id == kPropertyDialogId) {
        if (out != nullptr) *out = id == kPropertyResult ? result : dialogId;
        return true;
    }
    return VXEntity2DGUIElement::GetInt(id, out);
}

VXPoint VXEntityDialogBox::CursorPosition() {
    return {VXMouse().x, VXMouse().y};
}

void VXEntityDialogBox::Attach(VXEntity2DScene* scene, int32_t id, VXDialogCallback newCallback,
                               void* newCallbackData) {
    parentScene = scene;
    dialogId = id;
    callback = newCallback;
    callbackData = newCallbackData;
}

// A drag puts the box at cursor minus dragOffset: cursor (300, 200) with offset (10, 5) gives
// (290, 195). The area is invalidated before and after the move so both the old and the new place
// are redrawn.
bool VXEntityDialogBox::Update(float elapsedMs) {
    if (dragging) {
        const VXPoint cursor = CursorPosition();
        VXPoint target{cursor.x - dragOffset.x, cursor.y - dragOffset.y};
        if (target.x != x || target.y != y) {
            Invalidate();
            if (target.x < 0) target.x = 0;
            if (target.x > kScreenWidth - width) target.x = kScreenWidth - width;
            if (target.y < 0) target.y = 0;
            if (target.y > kScreenHeight - height) target.y = kScreenHeight - height;
            SetPos(target);
            Invalidate();
        }
    }
    // The title shows whole seconds left, truncated: 2500 ms gives " (2)", and 999 ms gives "
    // (0)".
    if (timing) {
        timeLeft -= elapsedMs;
        if (timeLeft <= 0.0f) {
            // One shot: a callback that keeps the box open must not be asked again on every tick.
            timing = false;
            Close(kTimeOutResult);
        }
        const std::string plain = GetDialogType() != nullptr ? GetDialogType()->GetTitle() : std::string();
        char count[32];
        std::snprintf(count, sizeof(count), " (%d)", static_cast<int>(timeLeft / 1000.0f));
        ShowTitle(plain + count);
    }
    if (frame != nullptr) frame->Update(elapsedMs);
    return VXEntity2DGUIElement::Update(elapsedMs);
}

// The box itself draws only its frame; it returns true even without one.
bool VXEntityDialogBox::Draw() {
    if (frame != nullptr) frame->Draw();
    return true;
}

void VXEntityDialogBox::SetPos(const VXPoint& point) {
    if (frame != nullptr) frame->SetPos(point);
    VXEntity2DGUIElement::SetPos(point);
}

void VXEntityDialogBox::SetSize(int32_t newWidth, int32_t newHeight) {
    if (frame != nullptr) frame->SetSize(newWidth, newHeight);
    VXEntity2DGUIElement::SetSize(newWidth, newHeight);
}

void VXEntityDialogBox::SetRect(int32_t newX, int32_t newY, int32_t newWidth, int32_t newHeight) {
    if (frame != nullptr) frame->SetRect(newX, newY, newWidth, newHeight);
    VXEntity2DGUIElement::SetRect(newX, newY, newWidth, newHeight);
}

// Marks the whole box rectangle dirty; with no screen nothing is marked.
void VXEntityDialogBox::Invalidate() {
    VXScreen2D* screen = VXGetScreen();
    if (screen == nullptr) return;
    VXRect rect;
    GetRect(&rect);
    screen->AddDirtyRect(rect, true);
}

// Edges do not count: a point on the left edge x is outside.
bool VXEntityDialogBox::IsStrictlyInside(const VXPoint& point) const {
    return point.x > x && point.x < x + width && point.y > y && point.y < y + height;
}

void VXEntityDialogBox::ShowTitle(const std::string& text) {
    if (frame != nullptr) frame->SetTitle(text);
}

void VXEntityDialogBox::StopTimeOut() {
    if (!timing) return;
    timing = false;
    ShowTitle(GetDialogType() != nullptr ? GetDialogType()->GetTitle() : std::string());
}

// A release that ends a drag returns true without reaching the frame.
bool VXEntityDialogBox::OnMouseUp(const VXPoint& point, int32_t button) {
    StopTimeOut();
    if (dragging) {
        dragging = false;
        return true;
    }
    if (frame != nullptr) frame->OnMouseUp(point, button);
    return IsStrictlyInside(point);
}

bool VXEntityDialogBox::OnMouseMove(const VXPoint&, int32_t) {
    return true;
}

bool VXEntityDialogBox::OnMouseDown(const VXPoint& point, int32_t button) {
    if (frame != nullptr) frame->OnMouseDown(point, button);
    return IsStrictlyInside(point);
}

bool VXEntityDialogBox::OnCommand(int32_t) {
    return true;
}

bool VXEntityDialogBox::OnKeyDown(int32_t) {
    StopTimeOut();
    return false;
}

bool VXEntityDialogBox::OnKeyUp(int32_t) {
    return false;
}

// The result is stored first, so it is already set when the scene closes the box; without a scene
// only the result changes.
void VXEntityDialogBox::Close(int32_t newResult) {
    result = newResult;
    if (parentScene != nullptr) parentScene->CloseDialog(this);
}

// Zero or a negative value stops the count; unlike StopTimeOut, the title is left as it is.
void VXEntityDialogBox::SetTimeOut(float ms) {
    timing = ms > 0.0f;
    timeLeft = timing ? ms : 0.0f;
}

// The offset keeps the grabbed point under the cursor while Update moves the box.
void VXEntityDialogBox::StartDrag(const VXPoint& offset) {
    dragging = true;
    dragOffset = offset;
}

VXPoint VXEntityDialogBox::GetClientOrigin() const {
    return frame != nullptr ? frame->GetClientOrigin() : VXPoint{};
}

int32_t VXEntityDialogBox::GetHorizontalChrome() const {
    return frame != nullptr ? frame->GetHorizontalChrome() : 0;
}

int32_t VXEntityDialogBox::GetVerticalChrome() const {
    return frame != nullptr ? frame->GetVerticalChrome() : 0;
}
