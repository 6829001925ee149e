/*
 * Implements the button type and its instances. The type reads image references and sound file
 * names from the definition. On load it creates the image entities through the registry and holds
 * the sounds through the resource cache, so buttons only borrow them. Each Update takes the hit
 * rectangle and size from the main image, tracks hovering against the mouse, plays the enter and
 * press sounds once per entry and invalidates the images involved. Draw chooses images from the
 * disabled, hovered, held and stuck-down state, then clears hovered so the next Update sets it
 * again. Properties other than stuck-down go to the main image when there is one.
 */
#include "gui/button.h"

#include "base/globals.h"
#include "entity/registry.h"
#include "resources/resource_cache.h"
#include "sound/sound_manager.h"

namespace {

// Property ids that Update asks of the main image for its width and height.
constexpr int32_t kPropertyImageWidth = 769;
constexpr int32_t kPropertyImageHeight = 770;

// In the order of the Image and Sound enums, so entry i names the key for slot i.
const char* const kImageKeys[VXEntity2DGUIButtonType::kImageCount] = {
    "MainImageEnt", "DownImageEnt", "HighlightImageEnt", "DisabledImageEnt"};
const char* const kSoundKeys[VXEntity2DGUIButtonType::kSoundCount] = {"ContentSound", "ClickSound",
                                                                      "DownSound"};

bool LeftButtonHeld() {
    return VXMouse().leftButton != 0;
}

} // namespace

VXEntity2DGUIButtonType::VXEntity2DGUIButtonType(VXEntityDefinition& definition)
    : VXEntityTypeOf(definition) {
    for (size_t i = 0; i < kImageCount; ++i) {
        // An absent key leaves the default reference, whose empty class name makes the load skip
        // that slot.
        if (definition.FindKey(kImageKeys[i])) definition.ReadEntityRef(&imageRefs[i]);
    }
    for (size_t i = 0; i < kSoundCount; ++i) {
        if (definition.FindKey(kSoundKeys[i])) definition.ReadString(&soundFiles[i]);
    }
    int32_t asFrame = 1;
    // When the key is absent or cannot be read as an int, the default of true stays.
    if (definition.FindKey("HighlightAsFrame") && definition.ReadInts(&asFrame, 1))
        highlightAsFrame = asFrame != 0;
}

VXEntity2DGUIButtonType::~VXEntity2DGUIButtonType() {
    UnloadResources();
}

void VXEntity2DGUIButtonType::LoadTypeResources() {
    VXEntityTypeRegistry* registry = VXGetTypeRegistry();
    // Only slots that are still empty are filled, so loading again keeps the entities already
    // made.
    for (size_t i = 0; i < kImageCount; ++i) {
        // Images are placed and faded with the button, so only GUI elements will do.
        if (images[i] == nullptr && registry != nullptr && !imageRefs[i].className.empty()) {
            images[i] =
                VXEntityCast<VXEntity2DGUIElement>(registry->CreateEntity(imageRefs[i], VXClassCode("GUIE")));
        }
    }
    VXResourceCache* cache = VXGetResourceCache();
    for (size_t i = 0; i < kSoundCount; ++i) {
        if (sounds[i] == nullptr && cache != nullptr && !soundFiles[i].empty()) {
            // The handle keeps the sound held until it is reset when the type unloads.
            sounds[i] = cache->HoldSound(soundFiles[i]);
        }
    }
}

void VXEntity2DGUIButtonType::UnloadTypeResources() {
    for (auto& image : images) image.reset();
    for (auto& sound : sounds) sound.reset();
}

bool VXEntity2DGUIButtonType::IsA(uint32_t classCode) {
    // Answers for its own class code and defers to the element type for the rest, so a button also
    // passes as a GUI element.
    return classCode == VXClassCode("BUTN") || VXEntity2DGUIElementType::IsA(classCode);
}

bool VXEntity2DGUIButtonType::PlaySound(Sound which) {
    VXSoundManager* soundManager = VXGetSoundManager();
    if (sounds[which] == nullptr || soundManager == nullptr) return false;
    // A fresh voice per playback: the manager releases it when it has played to its end.
    int32_t voice = -1;
    // PlayVoice runs only when a voice could be created.
    return soundManager->CreateVoice(sounds[which]->soundId, &voice, false) && soundManager->PlayVoice(voice);
}

VXEntity2DGUIButton::VXEntity2DGUIButton(VXEntityBaseType* type) : VXEntity2DGUIElement(type) {}

bool VXEntity2DGUIButton::SetUInt(int32_t id, uint32_t value) {
    if (id == kPropertyStuckDown) {
        const bool stuck = value != 0;
        // Invalidating before and after the change marks both the old look and the new one for
        // redrawing, since Invalidate picks images by stuckDown.
        if (stuck != stuckDown) {
            Invalidate();
            stuckDown = stuck;
            Invalidate();
        }
        return true;
    }
    VXEntity2DGUIButtonType* buttonType = GetButtonType();
    // Loads the type first so the main image exists to take the property; without a main image the
    // element's own handling applies.
    buttonType->LoadResources(false);
    VXEntity2DGUIElement* main = buttonType->GetImage(VXEntity2DGUIButtonType::kMainImage);
    return main != nullptr ? main->SetUInt(id, value) : VXEntity2DGUIElement::SetUInt(id, value);
}

bool VXEntity2DGUIButton::GetUInt(int32_t id, uint32_t* out) {
    if (id == kPropertyStuckDown) {
        if (out != nullptr) *out = stuckDown ? 1u : 0u;
        return true;
    }
    VXEntity2DGUIButtonType* buttonType = GetButtonType();
    buttonType->LoadResources(false);
    VXEntity2DGUIElement* main = buttonType->GetImage(VXEntity2DGUIButtonType::kMainImage);
    return main != nullptr ? main->GetUInt(id, out) : VXEntity2DGUIElement::GetUInt(id, out);
}

bool VXEntity2DGUIButton::Update(float elapsedMs) {
    VXEntity2DGUIButtonType* buttonType = GetButtonType();
    buttonType->LoadResources(false);

    if (VXEntity2DGUIElement* main = buttonType->GetImage(VXEntity2DGUIButtonType::kMainImage)) {
        main->Update(elapsedMs);
        uint32_t imageWidth = 0;
        uint32_t imageHeight = 0;
        main->GetUInt(kPropertyImageWidth, &imageWidth);
        main->GetUInt(kPropertyImageHeight, &imageHeight);
        // The rectangle is left, right, top, bottom: at x 100, y 50 an 80 by 20 image gives {100,
        // 180, 50, 70}.
        hit = {x, x + static_cast<int32_t>(imageWidth), y, y + static_cast<int32_t>(imageHeight)};
        width = static_cast<int32_t>(imageWidth);
        height = static_cast<int32_t>(imageHeight);
    }
    for (auto which : {VXEntity2DGUIButtonType::kDownImage, VXEntity2DGUIButtonType::kHighlightImage,
                       VXEntity2DGUIButtonType::kDisabledImage}) {
        if (VXEntity2DGUIElement* image = buttonType->GetImage(which)) image->Update(elapsedMs);
    }

    const VXMouseState& mouse = VXMouse();
    if (IsInsideHit({mouse.x, mouse.y})) {
        if (!hovered) {
            hovered = true;
            changed = true;
            // The flag is only cleared once the mouse is outside, so the enter sound plays again
            // on the next entry, not on every tick inside.
            if (!hoverSoundPlayed) {
                buttonType->PlaySound(VXEntity2DGUIButtonType::kContentSound);
                hoverSoundPlayed = true;
            }
        }
        if (LeftButtonHeld()) {
            // While the button is held inside, the down image is invalidated every tick so the
            // pressed look keeps being redrawn.
            InvalidateImage(buttonType->GetImage(VXEntity2DGUIButtonType::kDownImage));
            if (!downSoundPlayed) {
                buttonType->PlaySound(VXEntity2DGUIButtonType::kDownSound);
                downSoundPlayed = true;
            }
        }
    } else {
        if (hovered) {
            hovered = false;
            changed = true;
        }
        hoverSoundPlayed = false;
        downSoundPlayed = false;
    }

    VXEntity2DGUIElement* highlight = buttonType->GetImage(VXEntity2DGUIButtonType::kHighlightImage);
    // changed stays set while there is no highlight image to invalidate.
    if (changed && highlight != nullptr) {
        InvalidateImage(highlight);
        changed = false;
    }
    return VXEntity2DGUIElement::Update(elapsedMs);
}

bool VXEntity2DGUIButton::DrawImage(VXEntity2DGUIElement* image) {
    if (image == nullptr) return false;
    image->SetPos({x, y});
    image->SetAlpha(alpha);
    return image->Draw();
}

void VXEntity2DGUIButton::InvalidateImage(VXEntity2DGUIElement* image) {
    if (image == nullptr) return;
    image->SetPos({x, y});
    image->Invalidate();
}

bool VXEntity2DGUIButton::Draw() {
    if (!visible) return false;
    VXEntity2DGUIButtonType* buttonType = GetButtonType();
    VXEntity2DGUIElement* main = buttonType->GetImage(VXEntity2DGUIButtonType::kMainImage);
    VXEntity2DGUIElement* down = buttonType->GetImage(VXEntity2DGUIButtonType::kDownImage);
    VXEntity2DGUIElement* highlight = buttonType->GetImage(VXEntity2DGUIButtonType::kHighlightImage);
    VXEntity2DGUIElement* disabledImage = buttonType->GetImage(VXEntity2DGUIButtonType::kDisabledImage);
    // The pressed look needs a down image; without one the main or highlight image is drawn
    // instead.
    const bool pressedLook = (LeftButtonHeld() || stuckDown) && down != nullptr;

    if (disabled) {
        // A button without a disabled image looks the same as when enabled and not hovered, minus
        // the pulse.
        DrawImage(disabledImage != nullptr ? disabledImage : main);
    } else if (!hovered) {
        // Not hovered: a stuck-down button shows its down image, any other shows the main image
        // with its pulse.
        if (stuckDown && down != nullptr) {
            DrawImage(down);
        } else {
            if (main != nullptr) main->SetPulseState(pulseValue, pulseRate, 0);
            DrawImage(main);
        }
    } else if (!buttonType->IsHighlightAsFrame() && highlight != nullptr) {
        DrawImage(pressedLook ? down : highlight);
    } else {
        DrawImage(pressedLook ? down : main);
        DrawImage(highlight);
    }

    // The next update sets hovered again and invalidates the highlight, so a hovered button repaints
    // every tick.
    if (hovered) {
        hovered = false;
        changed = true;
    }
    return true;
}

void VXEntity2DGUIButton::SetPos(const VXPoint& point) {
    VXEntity2DGUIElement::SetPos(point);
    VXEntity2DGUIButtonType* buttonType = GetButtonType();
    for (auto which : {VXEntity2DGUIButtonType::kMainImage, VXEntity2DGUIButtonType::kDownImage,
                       VXEntity2DGUIButtonType::kHighlightImage}) {
        if (VXEntity2DGUIElement* image = buttonType->GetImage(which)) image->SetPos(point);
    }
}

bool VXEntity2DGUIButton::IsInsideHit(const VXPoint& point) const {
    // The comparisons are strict, so the edge is outside: with {100, 180, 50, 70}, (100, 60)
    // misses and (101, 60) hits.
    return point.x > hit.left && point.x < hit.right && point.y > hit.top && point.y < hit.bottom;
}

bool VXEntity2DGUIButton::Click(const VXPoint& point) {
    // Only plays the click sound and repaints the down image; acting on a click is left to the
    // scene that gets true.
    if (disabled || !IsInsideHit(point)) return false;
    VXEntity2DGUIButtonType* buttonType = GetButtonType();
    buttonType->PlaySound(VXEntity2DGUIButtonType::kClickSound);
    InvalidateImage(buttonType->GetImage(VXEntity2DGUIButtonType::kDownImage));
    return true;
}

bool VXEntity2DGUIButton::IsOver(const VXPoint& point) {
    return IsInsideHit(point);
}

bool VXEntity2DGUIButton::IsPressed() const {
    // Reads hovered, which Draw clears and Update sets again, so the answer follows the mouse only
    // between an Update and the next Draw.
    return (hovered && LeftButtonHeld()) || stuckDown;
}

void VXEntity2DGUIButton::Invalidate() {
    VXEntity2DGUIButtonType* buttonType = GetButtonType();
    VXEntity2DGUIElement* main = buttonType->GetImage(VXEntity2DGUIButtonType::kMainImage);
    VXEntity2DGUIElement* down = buttonType->GetImage(VXEntity2DGUIButtonType::kDownImage);
    VXEntity2DGUIElement* highlight = buttonType->GetImage(VXEntity2DGUIButtonType::kHighlightImage);
    // Mirrors the choices of Draw so that exactly the images Draw would show are marked.
    if (!hovered) {
        InvalidateImage(main);
        if (buttonType->IsHighlightAsFrame()) InvalidateImage(highlight);
        return;
    }
    const bool pressedLook = (LeftButtonHeld() || stuckDown) && down != nullptr;
    InvalidateImage(pressedLook ? down : main);
    InvalidateImage(highlight);
}
