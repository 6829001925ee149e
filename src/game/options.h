#pragma once
// The game options: one process-wide record read from the settings store at start-up and written back at
// exit, and the flag that lets a full-screen switch swallow the deactivation it causes. The last high score
// name is stored among the same keys but belongs to the high score state, which the caller passes in.

#include <cstdint>
#include <string>

class VXSettingsManager;

// Where scores would be sent; the game itself never contacts it.
inline constexpr const char* kMQDefaultScoreServer = "scores.harrowfen.net";

struct MQOptions {
    MQOptions() { SetDetail(2); }

    // Stores the level; 0, 1 and 2 also set the five values the effects read, any other level leaves them.
    void SetDetail(int32_t level);

    int32_t fullScreen = 1;  // "Full Screen", 0/1
    int32_t soundOn = 1;     // "Music On", 0/1 (all sound, not only the music)
    int32_t showHints = 1;   // "Show Hints", 0/1
    int32_t showWarning = 1; // "Show Warning", 0/1
    int32_t detail = 2;      // "Detail": 0 low, 1 medium, 2 high
    // Derived from the detail level by SetDetail.
    int32_t erosionSampling = 0;                     // erosion: sample every n-th pixel
    int32_t formationSampling = 0;                   // formation sampling step
    int32_t firePoolOctaves = 0;                     // fire pool noise octaves
    int32_t lavaRingPoints = 0;                      // lava pool ring points
    int32_t lavaSamplingMode = 0;                    // lava pool sampling mode
    std::string scoreServer = kMQDefaultScoreServer; // "Score Server"
};

// The process-wide records (main thread).
MQOptions& MQGetOptions();
bool& MQGetModeSwitchFlag(); // set by a full-screen switch, consumed by the next deactivation

// Reads the seven keys in their fixed order; a key not present keeps the value already in the record.
// False when the settings cannot be opened (nothing is read then).
bool MQLoadOptions(VXSettingsManager& settings, MQOptions& options, std::string& lastHighScoreName);
// Writes the seven keys in the same order; false when opening or any write failed.
bool MQSaveOptions(VXSettingsManager& settings, const MQOptions& options,
                   const std::string& lastHighScoreName);
