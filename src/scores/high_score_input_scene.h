#pragma once
// "VXHighScoreInputScene": the inside of the name-entry box of the high score scene, a one-line name
// editor ("NameEntry", a text) and "OKButton". It shows a name (the last one entered), or a prompt when
// there is none, that the first typed character, Backspace or Delete replaces; Enter or OK closes the box.

#include <cstdint>
#include <string>

#include "gui/named_elements.h"
#include "gui/scene.h"

class VXEntityHighScoreInputScene;

class VXEntityHighScoreInputSceneType
    : public VXEntityTypeOf<VXEntityHighScoreInputScene, VXEntityNamedSceneType> {
public:
    explicit VXEntityHighScoreInputSceneType(VXEntityDefinition& definition);

    bool IsA(uint32_t classCode) override; // 'HSIS', and a scene
};

class VXEntityHighScoreInputScene : public VXEntity2DScene {
public:
    static constexpr int32_t kMaxNameLength = 32;
    static constexpr const char* kPrompt = "Enter your name here ...";

    explicit VXEntityHighScoreInputScene(VXEntityBaseType* type);

    bool OnKeyDown(int32_t key) override;
    bool OnMouseUp(const VXPoint& point, int32_t button) override;

    // Shows the name in the editor, ready to be replaced by the first key.
    void SetName(const std::string& text);
    const std::string& GetName() const { return name; }
    bool IsShowingPrompt() const { return showingPrompt; }

private:
    VXEntity2DGUIElement* Element(const char* elementName) const;
    void CloseBox();

    std::string name;          // as typed; the prompt is never part of it
    bool showingPrompt = true; // the shown name (or prompt) goes as soon as the player types
};
