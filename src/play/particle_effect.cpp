/*
 * Sizes and holds the picture that a particle effect draws into, and resets an effect to a cleared
 * picture with no particles. The picture lives in the type, so every effect element of one type
 * shares it, and GetPicture hands out a pointer into it.
 */
#include "play/particle_effect.h"

#include <algorithm>

#include "entity/definition.h"

MQParticleEffectType::MQParticleEffectType(VXEntityDefinition& definition)
    : VXEntity2DGUIElementType(definition) {
    if (definition.FindKey("Width")) definition.ReadInts(&width, 1);
    if (definition.FindKey("Height")) definition.ReadInts(&height, 1);
    // A negative size from the definition becomes 0, giving an empty picture.
    width = std::max(width, 0);
    height = std::max(height, 0);
}

MQParticleEffectType::~MQParticleEffectType() {
    UnloadResources();
}

void MQParticleEffectType::LoadTypeResources() {
    picture.width = static_cast<uint32_t>(width);
    picture.height = static_cast<uint32_t>(height);
    picture.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

void MQParticleEffectType::UnloadTypeResources() {
    picture = VXImage();
}

MQEntityParticleEffect::MQEntityParticleEffect(VXEntityBaseType* type) : VXEntity2DGUIElement(type) {
    if (MQParticleEffectType* effectType = GetEffectType()) {
        effectType->LoadResources(false);
        width = effectType->GetWidth();
        height = effectType->GetHeight();
    }
    SetVisible(false);
}

void MQEntityParticleEffect::Reset() {
    ReturnParticles();
    running = false;
    MQParticleEffectType* effectType = GetEffectType();
    if (effectType == nullptr) return;
    // Loaded before clearing, so the fill works on a picture of width × height pixels even after
    // an unload.
    effectType->LoadResources(false);
    std::fill(effectType->GetPicture().pixels.begin(), effectType->GetPicture().pixels.end(), 0);
}

VXImage* MQEntityParticleEffect::GetPicture() {
    MQParticleEffectType* effectType = GetEffectType();
    return effectType != nullptr ? &effectType->GetPicture() : nullptr;
}

void MQEntityParticleEffect::MarkDirty(const VXRect& area) {
    if (VXScreen2D* screen = VXGetScreen()) screen->AddDirtyRect(area, false);
}
