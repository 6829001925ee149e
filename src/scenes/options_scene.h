#pragma once
// "MQOptionsScene": the scene inside the options box. One toggle per option, each change written into the
// options at once (and saved); sound and full screen take effect at once. At the menu it offers Close,
// during a game End Game (result 1) and Return to Game (result 0); a web button opens the maker's page.

#include <cstdint>

#include "gui/named_elements.h"
#include "gui/scene.h"
#include "play/options_setup.h"

class MQEntityOptionsScene;

class MQEntityOptionsSceneType : public VXEntityTypeOf<MQEntityOptionsScene, VXEntityNamedSceneType> {
public:
    static constexpr const char* kSoundButton = "SoundButton";
    static constexpr const char* kFullScreenButton = "FullScreenButton";
    static constexpr const char* kHintsButton = "HintsButton";
    static constexpr const char* kDetailButton = "DetailButton";
    static constexpr const char* kWarningButton = "WarningButton";
    static constexpr const char* kEndGameButton = "EndGameButton";
    static constexpr const char* kReturnGameButton = "ReturnGameButton";
    static constexpr const char* kCloseButton = "CloseButton";
    static constexpr const char* kWebButton = "WebButton";

    explicit MQEntityOptionsSceneType(VXEntityDefinition& definition);

    bool IsA(uint32_t classCode) override;
};

class MQEntityOptionsScene : public VXEntity2DScene, public MQOptionsSetup {
public:
    explicit MQEntityOptionsScene(VXEntityBaseType* type);

    void SetInGame(bool running) override { inGame = running; }
    void Refresh() override;
    bool IsInGame() const { return inGame; }

    bool Update(float elapsedMs) override;
    bool OnMouseUp(const VXPoint& point, int32_t button) override;
    bool OnKeyDown(int32_t key) override;

private:
    VXEntity2DGUIElement* Get(const char* name) const;
    bool Clicked(const char* name, const VXPoint& point) const;
    int32_t StateOf(const char* name) const;
    void CloseBox(int32_t result);

    bool inGame = true;
};
