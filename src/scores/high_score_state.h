#pragma once
// The high score state the game shares between its scenes (main thread): the table, the result a finished
// game leaves for the high scores scene, the name last typed there, the two congratulation lines shown
// above the table, and the game code of the upload record. The table is stored in "Scores.mq" in the
// shared data folder: loaded at start-up, saved at shutdown and when the player leaves the high scores
// scene.

#include "scores/mq_high_score.h"

#include <array>
#include <memory>
#include <string>

inline constexpr const char* kMQHighScoreFileName = "Scores.mq";

// The one table of the ten best results, whatever mode, difficulty and level.
VXHighScoreList& VXGetHighScoreList();

// The result of the game that just ended, until the high scores scene takes it (it inserts it into the
// table and deletes it); empty otherwise.
std::unique_ptr<MQHighScore>& MQGetPendingHighScore();

// "Last Highscore Name": read from the settings at start-up, written back at shutdown; it names every new
// pending score. Empty by default.
std::string& MQGetLastHighScoreName();

// The two lines the high scores scene shows above the table and then clears; written when a game ends.
std::array<std::string, 2>& MQGetCongratulationLines();

// The first character of the upload record: "0" until the game's high scores scene sets "1".
std::string& MQGetHighScoreGameCode();

// The settings' shared data folder + "Scores.mq"; empty while there are no settings.
std::string MQGetHighScoreFilePath();

// Loads the table from MQGetHighScoreFilePath(), reading records through an entry named with the last
// high score name. True when a table was read.
bool MQLoadHighScores();
// Saves the table to MQGetHighScoreFilePath(); false when it was not written.
bool MQSaveHighScores();
