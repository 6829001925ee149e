#pragma once
// "MQHighScoresScene": the game's high scores screen. It shows the table of the ten best results, one row
// per entry ("Name<n>", "Level<n>": score and difficulty, "Score<n>": level and mode), the arrow beside the
// entry the game just made, plays the menu music, and on Done or Escape saves the table and goes back to
// the play scene's menu.

#include <cstdint>
#include <string>

#include "scores/high_score_scene.h"

class MQHighScore;
class MQEntityHighScoresScene;

class MQEntityHighScoresSceneType
    : public VXEntityTypeOf<MQEntityHighScoresScene, VXEntityHighScoreSceneType> {
public:
    // Also reads "Level1".."Level10".
    explicit MQEntityHighScoresSceneType(VXEntityDefinition& definition);
};

class MQEntityHighScoresScene : public VXEntityHighScoreScene {
public:
    static constexpr int32_t kMusic = 1;
    static constexpr float kMusicFadeInMs = 2000.0f;
    static constexpr VXPoint kArrowAway{-500, -500};

    explicit MQEntityHighScoresScene(VXEntityBaseType* type);

    bool Update(float elapsedMs) override;
    bool OnKeyDown(int32_t key) override;
    bool OnMouseUp(const VXPoint& point, int32_t button) override;

    // The row texts of an entry: "3456 - Hard" (score and difficulty) and "12 - Action" (level and mode).
    static std::string ScoreAndDifficulty(const MQHighScore& entry);
    static std::string LevelAndMode(const MQHighScore& entry);

private:
    void FillRows();
    // Saves the table and asks for the play scene.
    void Leave();
};
