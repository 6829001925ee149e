/*
 * Builds each scene from its type: the type reads element, cursor, tooltip and dialog-box
 * references from the definition, and creates, sorts and places the elements when its resources
 * load. Each frame, Update ages the dialogs, elements, cursor and tooltips; Draw then paints them
 * bottom to top. Input goes to the open dialogs through RouteToDialogs, which reads a snapshot of
 * the list because handlers may open or close dialogs. Closing a dialog runs its callback, which
 * may refuse, and moves the dialog into closedDialogs, where it lives until the next Update. The
 * tooltip and the notice share the type's single text element, so each one measures and redraws
 * its own text.
 */
#include "gui/scene.h"

#include <algorithm>

#include "base/globals.h"
#include "entity/registry.h"
#include "gui/dialog_box.h"
#include "gui/sprite_anim.h"
#include "gui/text.h"
#include "render/screen.h"

namespace {

// Showing or refreshing a tooltip gives it kTooltipHoldMs to live. Once remainingMs falls to
// kTooltipFadeMs or below, its alpha equals the remaining ms, so the last 255 ms fade linearly
// from 255 to 0.
constexpr float kTooltipHoldMs = 305.0f;
constexpr float kTooltipFadeMs = 255.0f;
// Caps only the background fill in DrawTextBox; the text itself may reach 255.
constexpr int32_t kTooltipMaxAlpha = 224;
constexpr float kNoticeMs = 1500.0f; // the last kTooltipFadeMs of it fade out
constexpr int32_t kNoticeTop = 12;
// Fallback for ScreenSize; CentreAndAdd centres dialogs on these fixed values directly.
constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;
// The font property of the tooltip's text element.
constexpr int32_t kTextFontProperty = 515;
constexpr int32_t kTextProperty = VXEntity2DGUIText::kPropertyText;
constexpr int32_t kTextGetProperty = VXEntity2DGUIText::kPropertyGetText;
constexpr int32_t kTextWidthProperty = VXEntity2DGUIText::kPropertyWidth;
constexpr int32_t kTextHeightProperty = VXEntity2DGUIText::kPropertyHeight;
constexpr int32_t kSpriteFrameProperty = VXEntity2DGUIAnimSprite::kPropertyFrame;

// A missing or unreadable key leaves the record's current value, and the position is taken only
// when both ints read. Capping at 999 keeps every element below the cursor's priority of 1000.
void ReadElementRecord(VXEntityDefinition& definition, const std::string& entKey, const std::string& posKey,
                       const std::string& priorityKey, VXSceneElement& record) {
    if (definition.FindKey(entKey)) definition.ReadEntityRef(&record.reference);
    int32_t position[2] = {0, 0};
    if (definition.FindKey(posKey) && definition.ReadInts(position, 2))
        record.position = {position[0], position[1]};
    int32_t priority = 0;
    if (definition.FindKey(priorityKey) && definition.ReadInts(&priority, 1)) record.priority = priority;
    record.priority = std::min(record.priority, 999);
}

// Creates a record's entity when it has none yet, loads its type and places it.
void LoadRecord(VXSceneElement& record) {
    // An entity that already exists is kept, so loading again creates nothing new; an empty class
    // name leaves the record without an entity.
    if (record.entity != nullptr) return;
    VXEntityTypeRegistry* registry = VXGetTypeRegistry();
    if (registry == nullptr || record.reference.className.empty()) return;
    record.entity =
        VXEntityCast<VXEntity2DGUIElement>(registry->CreateEntity(record.reference, VXClassCode("GUIE")));
    if (record.entity == nullptr) return;
    if (record.entity->GetType() != nullptr) record.entity->GetType()->LoadResources(false);
    record.entity->SetPos(record.position);
}

// Between a tooltip moved off its element and the element.
constexpr int32_t kTooltipGap = 4;

// Half-open test on all four edges, and an empty rectangle overlaps nothing, so a tooltip whose
// owner rectangle is empty stays where it was asked.
bool Overlaps(const VXRect& a, const VXRect& b) {
    return !a.IsEmpty() && !b.IsEmpty() && a.left < b.right && b.left < a.right && a.top < b.bottom &&
           b.top < a.bottom;
}

// Lower bound last, so a box larger than the screen still starts on it.
// The screen's size, or the game's 640 x 480 before there is one.
VXPoint ScreenSize() {
    // Each axis falls back on its own when the screen reports zero or less for it.
    VXScreen2D* screen = VXGetScreen();
    return {screen != nullptr && screen->GetWidth() > 0 ? screen->GetWidth() : kScreenWidth,
            screen != nullptr && screen->GetHeight() > 0 ? screen->GetHeight() : kScreenHeight};
}

// Puts the text into the tooltip's text element and returns the size of the box around it.
VXPoint MeasureTextBox(VXEntity2DGUIElement& textElement, const std::string& text, bool fresh) {
    textElement.SetString(kTextProperty, text);
    textElement.SetInt(kTextFontProperty, 1);
    // The element is updated with zero elapsed time only for a new tooltip or notice, before its
    // width and height are read.
    if (fresh) textElement.Update(0.0f);
    int32_t width = 0;
    int32_t height = 0;
    textElement.GetInt(kTextWidthProperty, &width);
    textElement.GetInt(kTextHeightProperty, &height);
    // The 4 gives a 2-pixel margin on each side, matching the text drawn at rect.left + 2,
    // rect.top + 2.
    return {width + 4, height + 4};
}

// Pushes the start back so the box ends inside the limit, then never below 0. Example: start 600,
// size 100, limit 640 gives min(600, 540) = 540; size 700 gives -60, raised to 0.
int32_t ClampStart(int32_t start, int32_t size, int32_t limit) {
    return std::max(std::min(start, limit - size), 0);
}

// Does nothing before a screen exists.
void MarkDirty(const VXRect& rect) {
    if (VXScreen2D* screen = VXGetScreen()) screen->AddDirtyRect(rect, true);
}

} // namespace

// ---- type ----

VXEntity2DSceneType::VXEntity2DSceneType(VXEntityDefinition& definition)
    : cursor(std::make_unique<VXSceneElement>()) {
    // 1000 is above the 999 cap that element priorities get.
    cursor->priority = 1000;
    if (definition.FindKey("CursorEnt")) definition.ReadEntityRef(&cursor->reference);
    int32_t position[2] = {0, 0};
    if (definition.FindKey("CursorEntPos") && definition.ReadInts(position, 2)) {
        cursor->position = {position[0], position[1]};
    }
    // A failed read leaves the timeout at 0.
    if (definition.FindKey("CursorMoveTimeOut")) definition.ReadInts(&cursorIdleTimeout, 1);
    // Given but unreadable, a box reference is empty: the scene raises no such box rather than a default.
    if (definition.FindKey("MessageBoxEnt")) definition.ReadEntityRef(&messageBoxRef);
    if (definition.FindKey("InputBoxEnt")) definition.ReadEntityRef(&inputBoxRef);
    if (definition.FindKey("ToolTipTextEnt")) definition.ReadEntityRef(&tooltipTextRef);
    if (definition.FindKey("ToolTipBGCol")) definition.ReadColour(&tooltipBackground);
    int32_t count = 0;
    if (definition.FindKey("NumGUIElements")) definition.ReadInts(&count, 1);
    // Negative or oversized counts read 0 or 64 records. Keys are numbered from 1, e.g.
    // GUIElement1Ent, GUIElement1Pos and GUIElement1Priority.
    count = std::clamp(count, 0, kMaxElements);
    for (int32_t n = 1; n <= count; ++n) {
        const std::string stem = "GUIElement" + std::to_string(n);
        VXSceneElement record;
        ReadElementRecord(definition, stem + "Ent", stem + "Pos", stem + "Priority", record);
        elements.push_back(std::move(record));
    }
    if (definition.FindKey("TransType")) definition.ReadInts(&transitionType, 1);
}

VXEntity2DSceneType::~VXEntity2DSceneType() = default;

// The record is appended unsorted and without an entity; nothing here loads it.
void VXEntity2DSceneType::ReadNamedElement(const std::string& name, VXEntityDefinition& definition,
                                           std::vector<VXSceneElement>& list) {
    VXSceneElement record;
    ReadElementRecord(definition, name + "Ent", name + "EntPos", name + "EntPriority", record);
    list.push_back(std::move(record));
}

void VXEntity2DSceneType::LoadTypeResources() {
    // A stable sort keeps definition order among equal priorities. DrawElements walks this order,
    // so lower priorities are drawn first and covered by higher ones.
    std::stable_sort(elements.begin(), elements.end(), [](const VXSceneElement& a, const VXSceneElement& b) {
        return a.priority < b.priority;
    });
    for (VXSceneElement& record : elements) LoadRecord(record);
    LoadRecord(*cursor);
    // Created once; it is neither loaded nor positioned here, because ShowTooltip, ShowNotice and
    // DrawTextBox place it each time.
    if (tooltipText == nullptr && !tooltipTextRef.className.empty()) {
        if (VXEntityTypeRegistry* registry = VXGetTypeRegistry()) {
            tooltipText = VXEntityCast<VXEntity2DGUIElement>(
                registry->CreateEntity(tooltipTextRef, VXClassCode("GUIE")));
        }
    }
}

void VXEntity2DSceneType::UnloadTypeResources() {
    // The references stay, so the next LoadTypeResources recreates the entities through
    // LoadRecord.
    for (VXSceneElement& record : elements) record.entity.reset();
    cursor->entity.reset();
    tooltipText.reset();
}

bool VXEntity2DSceneType::IsA(uint32_t classCode) {
    return classCode == VXClassCode("SCNE") || VXEntityBaseType::IsA(classCode);
}

// ---- scene ----

VXEntity2DScene::VXEntity2DScene(VXEntityBaseType* type) : VXEntityBase(type) {
    // Loads the type's elements at construction, so they exist before the first Update.
    if (type != nullptr) type->LoadResources(false);
}

VXEntity2DScene::~VXEntity2DScene() = default;

VXEntity2DScene* VXEntity2DScene::FromEntity(VXEntityBase* entity) {
    // The cast is made only after the type answers 'SCNE'.
    if (entity == nullptr || entity->GetType() == nullptr || !entity->GetType()->IsA(VXClassCode("SCNE"))) {
        return nullptr;
    }
    return static_cast<VXEntity2DScene*>(entity);
}

VXEntityDialogBox* VXEntity2DScene::GetDialog(int32_t index) const {
    // Out-of-range indices, negative ones included, give null.
    if (index < 0 || index >= static_cast<int32_t>(dialogs.size())) return nullptr;
    return dialogs[static_cast<size_t>(index)].get();
}

bool VXEntity2DScene::Update(float elapsedMs) {
    VXEntity2DSceneType* sceneType = GetSceneType();
    // Asked on every update, before the element list is walked.
    if (sceneType != nullptr) sceneType->LoadResources(false);
    // Dialogs closed during the previous frame are destroyed only here. A dialog that closes
    // itself from inside its own Update or handler is therefore not deleted while that call is
    // still running.
    closedDialogs.clear();

    // While modal, the scene's own elements are frozen.
    if (!modal && sceneType != nullptr) {
        for (VXSceneElement& record : sceneType->GetElements()) {
            if (record.entity != nullptr) record.entity->Update(elapsedMs);
        }
    }
    // A dialog may close itself (or open another) while updating, so walk a snapshot of the open list.
    if (modal && !dialogs.empty()) {
        // Only the first dialog in opening order is updated while modal.
        dialogs.front()->Update(elapsedMs);
    } else {
        std::vector<VXEntityDialogBox*> snapshot;
        for (const auto& dialog : dialogs) snapshot.push_back(dialog.get());
        for (VXEntityDialogBox* dialog : snapshot) dialog->Update(elapsedMs);
    }

    VXEntity2DGUIElement* cursorEntity = sceneType != nullptr ? sceneType->GetCursor().entity.get() : nullptr;
    if (cursorEntity != nullptr) {
        cursorEntity->Update(elapsedMs);
        cursorEntity->Invalidate();
        VXPoint at;
        cursorEntity->GetPos(&at);
        const VXMouseState& mouse = VXMouse();
        // Idle time grows while the mouse stays where the cursor was placed last frame; any move
        // resets it. Example: three 20 ms frames without moving give 60.
        if (mouse.x == at.x && mouse.y == at.y) {
            cursorIdleTime += elapsedMs;
        } else {
            cursorIdleTime = 0.0f;
        }
        VXRect rect;
        cursorEntity->GetRect(&rect);
        // The old rectangle is marked dirty before the move, so the area the cursor leaves is
        // redrawn.
        MarkDirty(rect);
        cursorEntity->SetPos({mouse.x, mouse.y});
        lastCursorX = mouse.x;
        lastCursorY = mouse.y;
    }

    AgeTooltip(currentTooltip, elapsedMs);
    AgeTooltip(previousTooltip, elapsedMs);
    AgeTooltip(notice, elapsedMs);
    return true;
}

// Before the fade window, alpha grows by the elapsed ms up to 255; inside it, alpha is the
// remaining time. Example: remaining 300 with a 16 ms frame becomes 284 and alpha gains 16;
// remaining 200 sets alpha to 200.
void VXEntity2DScene::AgeTooltip(std::unique_ptr<VXTooltip>& tooltip, float elapsedMs) {
    if (tooltip == nullptr) return;
    tooltip->remainingMs -= elapsedMs;
    // Marked dirty before any reset, so the area of an expiring box is redrawn once more.
    MarkDirty(tooltip->rect);
    if (tooltip->remainingMs < 0.0f) {
        tooltip.reset();
    } else if (tooltip->remainingMs > kTooltipFadeMs) {
        if (tooltip->alpha < 255.0f) tooltip->alpha = std::min(tooltip->alpha + elapsedMs, 255.0f);
    } else {
        tooltip->alpha = tooltip->remainingMs;
    }
}

void VXEntity2DScene::DrawElements(bool top) {
    VXEntity2DSceneType* sceneType = GetSceneType();
    if (sceneType == nullptr) return;
    for (VXSceneElement& record : sceneType->GetElements()) {
        // The pass with top true draws priorities of 500 and above; the pass with top false draws
        // the rest.
        if (record.entity == nullptr || (record.priority >= VXEntity2DSceneType::kTopPriority) != top)
            continue;
        if (record.entity->IsVisible()) record.entity->Draw();
    }
}

bool VXEntity2DScene::Draw() {
    // A suspended scene draws nothing but still reports success.
    if (suspended) return true;
    DrawElements(false);
    DrawTop();
    // Drawn in opening order, so newer dialogs cover older ones.
    for (const auto& dialog : dialogs) dialog->Draw();

    VXEntity2DSceneType* sceneType = GetSceneType();
    if (VXEntity2DGUIElement* tooltipText = sceneType != nullptr ? sceneType->GetTooltipText() : nullptr) {
        if (currentTooltip != nullptr) DrawTextBox(*tooltipText, *currentTooltip);
        // The notice comes after the tooltip so it lies over it.
        if (notice != nullptr) DrawTextBox(*tooltipText, *notice);
    }
    // The cursor is drawn last, over everything.
    if (sceneType != nullptr && sceneType->GetCursor().entity != nullptr)
        sceneType->GetCursor().entity->Draw();
    return true;
}

void VXEntity2DScene::DrawTextBox(VXEntity2DGUIElement& textElement, const VXTooltip& box) {
    // The tooltip and the notice share the type's one text element, so each puts its own text in.
    std::string shown;
    // The text is set only when it differs; a failed read counts as different.
    if (!textElement.GetString(kTextGetProperty, &shown) || shown != box.text)
        textElement.SetString(kTextProperty, box.text);
    textElement.SetPos({box.rect.left + 2, box.rect.top + 2});
    // Example: box.alpha 240 fills the background at 224 but draws the text at 240.
    const int32_t alpha = std::min(static_cast<int32_t>(box.alpha), kTooltipMaxAlpha);
    // Not null here: Draw calls this only after reaching the text element through the scene type.
    const VXColour background = GetSceneType()->GetTooltipBackground();
    if (VXScreen2D* screen = VXGetScreen())
        screen->FillRect(box.rect,
                         VXColour((background.value & 0x00FFFFFFu) | (static_cast<uint32_t>(alpha) << 24)));
    textElement.SetAlpha(static_cast<int32_t>(box.alpha));
    textElement.Draw();
}

void VXEntity2DScene::DrawTop() {
    DrawElements(true);
}

template <typename Offer> bool VXEntity2DScene::RouteToDialogs(Offer offer) {
    // A modal scene consumes every event, even when the dialog declines it.
    if (modal && !dialogs.empty()) {
        offer(dialogs.front().get());
        return true;
    }
    // A handler may close its dialog or open another one, so offer over a snapshot and skip the ones
    // that closed meanwhile.
    std::vector<VXEntityDialogBox*> snapshot;
    for (const auto& dialog : dialogs) snapshot.push_back(dialog.get());
    for (VXEntityDialogBox* dialog : snapshot) {
        const bool stillOpen = std::any_of(dialogs.begin(), dialogs.end(),
                                           [dialog](const auto& open) { return open.get() == dialog; });
        // The first dialog in opening order that accepts stops the offer; closed ones are skipped.
        if (stillOpen && offer(dialog)) return true;
    }
    return false;
}

bool VXEntity2DScene::OnMouseUp(const VXPoint& point, int32_t button) {
    return RouteToDialogs([&](VXEntityDialogBox* dialog) { return dialog->OnMouseUp(point, button); });
}

bool VXEntity2DScene::OnMouseMove(const VXPoint& point, int32_t button) {
    return RouteToDialogs([&](VXEntityDialogBox* dialog) { return dialog->OnMouseMove(point, button); });
}

bool VXEntity2DScene::OnMouseDown(const VXPoint& point, int32_t button) {
    return RouteToDialogs([&](VXEntityDialogBox* dialog) { return dialog->OnMouseDown(point, button); });
}

bool VXEntity2DScene::OnCommand(int32_t command) {
    return RouteToDialogs([&](VXEntityDialogBox* dialog) { return dialog->OnCommand(command); });
}

bool VXEntity2DScene::OnKeyDown(int32_t key) {
    return RouteToDialogs([&](VXEntityDialogBox* dialog) { return dialog->OnKeyDown(key); });
}

bool VXEntity2DScene::OnKeyUp(int32_t key) {
    return RouteToDialogs([&](VXEntityDialogBox* dialog) { return dialog->OnKeyUp(key); });
}

bool VXEntity2DScene::SetCursorFrame(int32_t frame) {
    VXEntity2DSceneType* sceneType = GetSceneType();
    VXEntity2DGUIElement* cursorEntity = sceneType != nullptr ? sceneType->GetCursor().entity.get() : nullptr;
    if (cursorEntity == nullptr) return false;
    cursorEntity->Invalidate();
    // Invalidated before the frame changes, so the old image's area is redrawn.
    cursorEntity->SetUInt(kSpriteFrameProperty, static_cast<uint32_t>(frame));
    return true;
}

bool VXEntity2DScene::SetCursorVisible(bool show) {
    VXEntity2DSceneType* sceneType = GetSceneType();
    VXEntity2DGUIElement* cursorEntity = sceneType != nullptr ? sceneType->GetCursor().entity.get() : nullptr;
    if (cursorEntity == nullptr) return false;
    cursorEntity->SetVisible(show);
    return true;
}

void VXEntity2DScene::AddDialog(int32_t id, std::unique_ptr<VXEntityDialogBox> dialog,
                                VXDialogCallback callback, void* callbackData, bool modalDialog) {
    if (dialog == nullptr) return;
    // Modal is cleared only when the last dialog closes, so one modal dialog keeps the scene modal
    // until every dialog is gone, including those opened after it.
    if (modalDialog) modal = true;
    dialog->Attach(this, id, callback, callbackData);
    dialog->Invalidate();
    dialogs.push_back(std::move(dialog));
    // Tracks the size of dialogs: CloseDialog decrements it only when it erases an entry.
    ++dialogCount;
}

bool VXEntity2DScene::OnDialogClose(VXEntityDialogBox*) {
    // Accepts every close.
    return true;
}

// Reaches the scene through the dialog, not the data: a caller may pass its own data with no callback.
bool VXEntity2DScene::DefaultDialogCallback(void*, VXEntityDialogBox* dialog) {
    VXEntity2DScene* scene = dialog != nullptr ? dialog->GetParentScene() : nullptr;
    // With no scene to ask, true lets the dialog close.
    return scene == nullptr || scene->OnDialogClose(dialog);
}

void VXEntity2DScene::CloseDialog(VXEntityDialogBox* dialog) {
    auto isThis = [dialog](const auto& open) { return open.get() == dialog; };
    // Unknown or already-closed dialogs are ignored, so closing twice does nothing.
    if (dialog == nullptr || std::none_of(dialogs.begin(), dialogs.end(), isThis)) return;
    if (VXDialogCallback callback = dialog->GetCallback()) {
        // Callbacks given no data receive the scene.
        void* data = dialog->GetCallbackData() != nullptr ? dialog->GetCallbackData() : this;
        // A refusal leaves the dialog open and untouched.
        if (!callback(data, dialog)) return;
    }
    // The callback may have opened or closed dialogs, so look the dialog up again.
    auto found = std::find_if(dialogs.begin(), dialogs.end(), isThis);
    if (found == dialogs.end()) return;
    // Invalidated so the area it covered is redrawn.
    dialog->Invalidate();
    std::unique_ptr<VXEntityDialogBox> closing = std::move(*found);
    dialogs.erase(found);
    --dialogCount;
    if (dialogCount == 0) modal = false;
    // The dialog is kept alive in closedDialogs until the next Update clears it.
    closedDialogs.push_back(std::move(closing));
}

void VXEntity2DScene::CloseAllDialogs(int32_t result) {
    std::vector<VXEntityDialogBox*> snapshot;
    for (const auto& dialog : dialogs) snapshot.push_back(dialog.get());
    for (VXEntityDialogBox* dialog : snapshot) {
        const bool stillOpen = std::any_of(dialogs.begin(), dialogs.end(),
                                           [dialog](const auto& open) { return open.get() == dialog; });
        if (!stillOpen) continue;
        // The result is set before closing so the callback can read it; a callback that refuses
        // leaves that dialog open.
        dialog->SetResult(result);
        CloseDialog(dialog);
    }
}

void VXEntity2DScene::ShowTooltip(VXEntity2DGUIElement* element, int32_t x, int32_t y,
                                  const std::string& text) {
    VXEntity2DSceneType* sceneType = GetSceneType();
    VXEntity2DGUIElement* tooltipText = sceneType != nullptr ? sceneType->GetTooltipText() : nullptr;
    if (tooltipText == nullptr) return;
    bool fresh = false;
    // A new owner starts a fresh tooltip at alpha 0. The old one moves to previousTooltip,
    // replacing whatever was there, and keeps ageing and marking its rectangle dirty until it
    // expires.
    if (currentTooltip == nullptr || currentTooltip->owner != element) {
        previousTooltip = std::move(currentTooltip);
        currentTooltip = std::make_unique<VXTooltip>();
        currentTooltip->owner = element;
        fresh = true;
    } else {
        // For the same owner, each call refreshes the hold time, so a caller repeating every frame
        // keeps the tooltip alive; identical text skips measuring and placing.
        currentTooltip->remainingMs = kTooltipHoldMs;
        if (currentTooltip->text == text) return;
    }
    currentTooltip->remainingMs = kTooltipHoldMs;
    const VXPoint boxSize = MeasureTextBox(*tooltipText, text, fresh);
    VXRect owner;
    // With a null element the owner rectangle is left as constructed.
    if (element != nullptr) element->GetRect(&owner);
    currentTooltip->rect = PlaceTooltip({x, y}, boxSize, owner, ScreenSize());
    tooltipText->SetPos({currentTooltip->rect.left + 2, currentTooltip->rect.top + 2});
    currentTooltip->text = text;
}

void VXEntity2DScene::ShowNotice(const std::string& text) {
    VXEntity2DSceneType* sceneType = GetSceneType();
    VXEntity2DGUIElement* textElement = sceneType != nullptr ? sceneType->GetTooltipText() : nullptr;
    if (textElement == nullptr) return;
    // The old notice is dropped without ageing, so its area is marked dirty here.
    if (notice != nullptr) MarkDirty(notice->rect);
    notice = std::make_unique<VXTooltip>();
    notice->text = text;
    // A notice starts fully opaque, unlike a tooltip, which grows from 0.
    notice->alpha = 255.0f;
    notice->remainingMs = kNoticeMs;
    const VXPoint boxSize = MeasureTextBox(*textElement, text, true);
    // Example: a 640-wide screen and a 200-wide box give a left edge of 220; a box wider than the
    // screen starts at 0.
    const int32_t left = std::max((ScreenSize().x - boxSize.x) / 2, 0);
    // Fields in left, right, top, bottom order, as in PlaceTooltip's boxAt.
    notice->rect = {left, left + boxSize.x, kNoticeTop, kNoticeTop + boxSize.y};
    MarkDirty(notice->rect);
}

VXRect VXEntity2DScene::PlaceTooltip(const VXPoint& asked, const VXPoint& size, const VXRect& owner,
                                     const VXPoint& screenSize) {
    const int32_t left = ClampStart(asked.x, size.x, screenSize.x);
    auto boxAt = [&](int32_t top) { return VXRect{left, left + size.x, top, top + size.y}; };
    const VXRect wanted = boxAt(ClampStart(asked.y, size.y, screenSize.y));
    if (!Overlaps(wanted, owner)) return wanted;
    // Example: a box of 80 x 20 asked at (100, 200), an owner spanning 90..300 across and 190..230
    // down, and a 640 x 480 screen. Wanted is 200..220, which overlaps the owner. Above would be
    // 166 and below 234, and both fit. The centre sums are 420 and 420, so the box does not lean
    // above and goes below at 234.
    const int32_t above = owner.top - kTooltipGap - size.y;
    const int32_t below = owner.bottom + kTooltipGap;
    const bool roomAbove = above >= 0;
    const bool roomBelow = below + size.y <= screenSize.y;
    // Clear of the element on the side the box leans to, else on the other side.
    const bool leansAbove = wanted.top + wanted.bottom < owner.top + owner.bottom;
    if (roomAbove && (leansAbove || !roomBelow)) return boxAt(above);
    if (roomBelow) return boxAt(below);
    return wanted; // the element leaves no room on either side
}

std::unique_ptr<VXEntityDialogBox> VXEntity2DScene::CreateDialog(const VXEntityRef& reference,
                                                                 uint32_t classCode) {
    VXEntityTypeRegistry* registry = VXGetTypeRegistry();
    if (registry == nullptr) return nullptr;
    return VXEntityCast<VXEntityDialogBox>(registry->CreateEntity(reference, classCode));
}

void VXEntity2DScene::CentreAndAdd(std::unique_ptr<VXEntityDialogBox> box, int32_t id,
                                   VXDialogCallback callback, void* callbackData) {
    VXRect rect;
    box->GetRect(&rect);
    // Halving by shift. Example: a 300 x 200 box goes to (170, 140).
    box->SetPos({(kScreenWidth - rect.Width()) >> 1, (kScreenHeight - rect.Height()) >> 1});
    // Every box placed here is modal, and a null callback becomes DefaultDialogCallback.
    AddDialog(id, std::move(box), callback != nullptr ? callback : DefaultDialogCallback, callbackData, true);
}

void VXEntity2DScene::ShowMessageBox(const std::string& text, int32_t id, int32_t buttons,
                                     VXDialogCallback callback, void* callbackData) {
    VXEntity2DSceneType* sceneType = GetSceneType();
    if (sceneType == nullptr) return;
    std::unique_ptr<VXEntityDialogBox> box = CreateDialog(sceneType->GetMessageBoxRef(), VXClassCode("MSGB"));
    if (box == nullptr) return;
    box->SetString(VXEntityDialogBox::kPropertyMessageText, text);
    box->SetInt(VXEntityDialogBox::kPropertyMessageButtons, buttons);
    CentreAndAdd(std::move(box), id, callback, callbackData);
}

void VXEntity2DScene::ShowTimedMessageBox(const std::string& text, float timeoutMs, int32_t id,
                                          int32_t buttons, VXDialogCallback callback, void* callbackData) {
    VXEntity2DSceneType* sceneType = GetSceneType();
    if (sceneType == nullptr) return;
    std::unique_ptr<VXEntityDialogBox> box = CreateDialog(sceneType->GetMessageBoxRef(), VXClassCode("MSGB"));
    if (box == nullptr) return;
    box->SetString(VXEntityDialogBox::kPropertyMessageText, text);
    box->SetInt(VXEntityDialogBox::kPropertyMessageButtons, buttons);
    // The timeout is set before the box joins the scene, like the text and buttons.
    box->SetTimeOut(timeoutMs);
    CentreAndAdd(std::move(box), id, callback, callbackData);
}

void VXEntity2DScene::ShowInputBox(const std::string& prompt, const std::string& text, int32_t maxLength,
                                   int32_t id, VXDialogCallback callback, void* callbackData) {
    VXEntity2DSceneType* sceneType = GetSceneType();
    if (sceneType == nullptr) return;
    std::unique_ptr<VXEntityDialogBox> box = CreateDialog(sceneType->GetInputBoxRef(), VXClassCode("INPT"));
    if (box == nullptr) return;
    box->SetString(VXEntityDialogBox::kPropertyInstructions, prompt);
    // The limit is set before the starting text.
    box->SetInt(VXEntityDialogBox::kPropertyInputMaxLength, maxLength);
    box->SetString(VXEntityDialogBox::kPropertyInput, text);
    CentreAndAdd(std::move(box), id, callback, callbackData);
}
