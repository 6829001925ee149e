#pragma once
// "MQCatchUpScene": shown in a dialog box when a game starts at a later set of levels. It counts the best
// scores of the skipped sets into the starting score, one set at a time once the player starts it (Enter
// or OK), each set's marker button going down and its amount rising from it; Escape or a second OK counts
// the rest at once. The box closes with result 0 when every set is counted.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gui/font.h"
#include "gui/named_elements.h"
#include "gui/scene.h"
#include "play/catch_up_setup.h"
#include "resources/resource_cache.h"

class MQEntityCatchUpScene;

class MQEntityCatchUpSceneType : public VXEntityTypeOf<MQEntityCatchUpScene, VXEntityNamedSceneType> {
public:
    static constexpr int32_t kSets = 10;
    // The named elements: the set markers, then these.
    static const char* const kMarkerNames[kSets];
    static constexpr const char* kLevel = "Level";
    static constexpr const char* kClickText = "ClickText";
    static constexpr const char* kOKButton = "OKButton";

    explicit MQEntityCatchUpSceneType(VXEntityDefinition& definition);

    bool IsA(uint32_t classCode) override;

    VXEntity2DGUIFont* GetScoreFont() const { return scoreFont.get(); }
    // Null: the font's own colour.
    const VXColour* GetScoreColour() const { return scoreColour.Alpha() != 0 ? &scoreColour : nullptr; }
    // Nothing plays without the sound.
    void PlayScoreSound();

protected:
    void LoadTypeResources() override;
    void UnloadTypeResources() override;

private:
    std::string scoreFontName;                    // "ScoreFont": a "font" definition
    VXColour scoreColour{0};                      // "ScoreColour": the rising amounts' tint; none
    std::string scoreSoundFile;                   // "ScoreSound"
    std::unique_ptr<VXEntity2DGUIFont> scoreFont; // while loaded
    VXSoundHandle scoreSound;                     // while loaded
};

class MQEntityCatchUpScene : public VXEntity2DScene, public MQCatchUpSetup {
public:
    static constexpr float kFirstStepMs = 100.0f;
    static constexpr float kStepMs = 600.0f;
    static constexpr float kRiseX = 0.03f; // pixels per ms
    static constexpr float kRiseY = -0.09f;

    struct FloatingText {
        float x = 0.0f, y = 0.0f, vx = 0.0f, vy = 0.0f;
        std::string text;
    };

    explicit MQEntityCatchUpScene(VXEntityBaseType* type);

    void Setup(int32_t startLevel, int32_t sets, uint32_t* score, const uint32_t* bestScores) override;

    bool Update(float elapsedMs) override;
    void DrawTop() override;
    bool OnKeyDown(int32_t key) override;
    bool OnMouseUp(const VXPoint& point, int32_t button) override;

    int32_t GetIndex() const { return index; }
    bool IsRunning() const { return running; }
    const std::vector<FloatingText>& GetFloatingTexts() const { return floatingTexts; }

private:
    MQEntityCatchUpSceneType* GetCatchUpType() const { return static_cast<MQEntityCatchUpSceneType*>(type); }
    void CountNextSet();
    // Counts every set not counted yet and closes the box.
    void Finish();
    void CloseBox();

    uint32_t* scoreTarget = nullptr;     // the play scene's score; not owned
    const uint32_t* setScores = nullptr; // ten best set scores; not owned
    int32_t setCount = 0;                // sets 0..setCount-1 are counted
    int32_t index = -1;                  // the last counted set
    bool running = false;                // the player started the count
    float timer = kFirstStepMs;          // ms to the next step
    std::vector<FloatingText> floatingTexts;
};
