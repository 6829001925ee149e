/*
 * A dialog box that owns a 2D scene made from its type's "SceneEnt" reference, puts the scene's
 * elements at offsets from the box's client origin and passes input to the scene before the box's
 * own handling. LoadScene tries to create the scene once, guarded by sceneLoaded, until
 * UnloadScene or a forced load clears it; GetScene and Update both call it lazily. Each call
 * forwarded to the scene first sets this box as the scene's owning dialog. Drawing goes in this
 * order: the box, the scene's lower elements, the scene's top layer, then its top-priority
 * elements.
 */
#include "gui/dialog_scene.h"

#include "base/globals.h"
#include "entity/registry.h"

VXEntityDialogSceneType::VXEntityDialogSceneType(VXEntityDefinition& definition)
    : VXEntityTypeOf(definition) {
    // Without the key sceneRef stays empty, so LoadScene creates nothing and the box shows only
    // its frame.
    if (definition.FindKey("SceneEnt")) definition.ReadEntityRef(&sceneRef);
}

bool VXEntityDialogSceneType::IsA(uint32_t classCode) {
    return classCode == VXClassCode("DLGS") || VXEntityDialogBoxType::IsA(classCode);
}

VXEntityDialogScene::VXEntityDialogScene(VXEntityBaseType* type) : VXEntityDialogBox(type) {
    // Called from the constructor, this runs this class's own LoadScene, not a derived override.
    LoadScene(false);
}

// Not virtual dispatch here: a derived class is already gone when this runs.
VXEntityDialogScene::~VXEntityDialogScene() {
    VXEntityDialogScene::UnloadScene();
}

void VXEntityDialogScene::LoadScene(bool force) {
    // A forced load unloads first, which clears sceneLoaded so that creation is tried again.
    if (force) UnloadScene();
    if (sceneLoaded) return;
    auto* sceneType = static_cast<VXEntityDialogSceneType*>(type);
    VXEntityTypeRegistry* registry = VXGetTypeRegistry();
    if (scene == nullptr && sceneType != nullptr && registry != nullptr &&
        !sceneType->GetSceneRef().className.empty()) {
        scene = VXEntityCast<VXEntity2DScene>(
            registry->CreateEntity(sceneType->GetSceneRef(), VXClassCode("SCNE")));
    }
    // This is set even when no scene was made, so a missing definition is not looked up again on
    // every frame.
    sceneLoaded = true;
}

void VXEntityDialogScene::UnloadScene() {
    scene.reset();
    sceneLoaded = false;
}

VXEntity2DScene* VXEntityDialogScene::GetScene() {
    LoadScene(false);
    return scene.get();
}

void VXEntityDialogScene::PlaceElements() {
    if (scene == nullptr || scene->GetSceneType() == nullptr) return;
    const VXPoint origin = GetClientOrigin();
    for (VXSceneElement& record : scene->GetSceneType()->GetElements()) {
        if (record.entity == nullptr) continue;
        // Box (100,50), client origin (4,20) and scene placement (10,10) put the element at
        // (114,80).
        record.entity->SetPos({x + origin.x + record.position.x, y + origin.y + record.position.y});
    }
}

bool VXEntityDialogScene::Update(float elapsedMs) {
    // The box updates first, so the scene elements are placed from the box's position for this
    // frame.
    VXEntityDialogBox::Update(elapsedMs);
    LoadScene(false);
    if (scene != nullptr) {
        PlaceElements();
        scene->SetOwningDialog(this);
        scene->Update(elapsedMs);
    }
    return true;
}

void VXEntityDialogScene::DrawHostedElements(bool top) {
    if (scene == nullptr || scene->GetSceneType() == nullptr) return;
    const VXPoint origin = GetClientOrigin();
    for (VXSceneElement& record : scene->GetSceneType()->GetElements()) {
        // One pass takes the elements below kTopPriority and the other takes those at or above it,
        // so each element is drawn exactly once.
        if (record.entity == nullptr || (record.priority >= VXEntity2DSceneType::kTopPriority) != top)
            continue;
        if (!record.entity->IsVisible()) continue;
        // This places the element again because the box may have moved since Update.
        record.entity->SetPos({x + origin.x + record.position.x, y + origin.y + record.position.y});
        record.entity->Draw();
    }
}

bool VXEntityDialogScene::Draw() {
    VXEntityDialogBox::Draw();
    if (scene == nullptr) return true;
    DrawHostedElements(false);
    // The scene's own top layer is drawn between the two element passes.
    scene->DrawTop();
    DrawHostedElements(true);
    return true;
}

bool VXEntityDialogScene::OnMouseUp(const VXPoint& point, int32_t button) {
    if (scene != nullptr) {
        scene->SetOwningDialog(this);
        scene->OnMouseUp(point, button);
    }
    // The scene's result is discarded; the box's handler decides the return value.
    return VXEntityDialogBox::OnMouseUp(point, button);
}

bool VXEntityDialogScene::OnMouseMove(const VXPoint& point, int32_t button) {
    if (scene != nullptr) {
        scene->SetOwningDialog(this);
        scene->OnMouseMove(point, button);
    }
    // The box's own mouse-move handling is not called, and the result is always true.
    return true;
}

bool VXEntityDialogScene::OnMouseDown(const VXPoint& point, int32_t button) {
    if (scene != nullptr) {
        scene->SetOwningDialog(this);
        scene->OnMouseDown(point, button);
    }
    return VXEntityDialogBox::OnMouseDown(point, button);
}

bool VXEntityDialogScene::OnCommand(int32_t command) {
    if (scene != nullptr) {
        scene->SetOwningDialog(this);
        scene->OnCommand(command);
    }
    return true;
}

bool VXEntityDialogScene::OnKeyDown(int32_t key) {
    bool taken = false;
    if (scene != nullptr) {
        scene->SetOwningDialog(this);
        taken = scene->OnKeyDown(key);
    }
    // The box handles the key even when the scene took it; the result is true if either one did.
    return VXEntityDialogBox::OnKeyDown(key) || taken;
}
