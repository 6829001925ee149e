#pragma once
// A dialog box hosting a whole 2D scene inside its frame; the scene's elements are placed relative to the
// box and its input is offered to the hosted scene first.

#include <cstdint>
#include <memory>

#include "gui/dialog_box.h"
#include "gui/scene.h"

class VXEntityDialogScene;

class VXEntityDialogSceneType : public VXEntityTypeOf<VXEntityDialogScene, VXEntityDialogBoxType> {
public:
    explicit VXEntityDialogSceneType(VXEntityDefinition& definition);

    bool IsA(uint32_t classCode) override;

    const VXEntityRef& GetSceneRef() const { return sceneRef; }

protected:
    VXEntityRef sceneRef; // "SceneEnt"; must answer 'SCNE'; none: an empty box
};

class VXEntityDialogScene : public VXEntityDialogBox {
public:
    explicit VXEntityDialogScene(VXEntityBaseType* type);
    ~VXEntityDialogScene() override;

    bool Update(float elapsedMs) override;
    bool Draw() override;
    bool OnMouseUp(const VXPoint& point, int32_t button) override;
    bool OnMouseMove(const VXPoint& point, int32_t button) override;
    bool OnMouseDown(const VXPoint& point, int32_t button) override;
    bool OnCommand(int32_t command) override;
    bool OnKeyDown(int32_t key) override;

    virtual void LoadScene(bool force);
    virtual void UnloadScene();

    // Loads the hosted scene first; null when its definition is missing.
    VXEntity2DScene* GetScene();

protected:
    // Places every element of the hosted scene at box position + client origin + its scene placement.
    void PlaceElements();
    void DrawHostedElements(bool top);

    std::unique_ptr<VXEntity2DScene> scene; // created lazily from "SceneEnt"
    bool sceneLoaded = false;
};
