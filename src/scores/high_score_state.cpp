/*
 * Each piece of shared high score state is a function-local static, built on its first call and
 * returned by reference, so scenes read and change it in place. The file path is the exception: it
 * is rebuilt on every call from the current settings.
 */
#include "scores/high_score_state.h"

#include "base/globals.h"
#include "engine/settings_manager.h"

VXHighScoreList& VXGetHighScoreList() {
    static VXHighScoreList list;
    return list;
}

std::unique_ptr<MQHighScore>& MQGetPendingHighScore() {
    static std::unique_ptr<MQHighScore> pending;
    return pending;
}

std::string& MQGetLastHighScoreName() {
    static std::string name;
    return name;
}

std::array<std::string, 2>& MQGetCongratulationLines() {
    static std::array<std::string, 2> lines;
    return lines;
}

std::string& MQGetHighScoreGameCode() {
    static std::string code = "0";
    return code;
}

std::string MQGetHighScoreFilePath() {
    VXSettingsManager* settings = VXGetSettings();
    if (settings == nullptr) return {};
    const std::string folder = settings->GetSharedDataFolder("");
    // A missing or empty folder gives an empty path rather than the bare file name.
    return folder.empty() ? std::string() : folder + kMQHighScoreFileName;
}

bool MQLoadHighScores() {
    MQHighScore prototype(0, 0, 0, 0, MQGetLastHighScoreName());
    return VXGetHighScoreList().Load(MQGetHighScoreFilePath(), prototype);
}

bool MQSaveHighScores() {
    return VXGetHighScoreList().Save(MQGetHighScoreFilePath());
}
