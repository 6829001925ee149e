/*
 * Loads and saves the process-wide options through the settings store and maps the detail level to
 * the five effect values. Loading reads each key only when the store has it, then runs SetDetail
 * on the resulting level so the effect values match it. Saving writes every key even after a
 * failed one and reports whether all succeeded. Both stop at once when the store cannot be opened.
 */
#include "game/options.h"

#include "engine/settings_manager.h"

namespace {

struct DetailValues {
    int32_t erosionSampling;
    int32_t formationSampling;
    int32_t firePoolOctaves;
    int32_t lavaRingPoints;
    int32_t lavaSamplingMode;
};

// Indexed by detail level 0 to 2; the columns follow the field order of DetailValues.
constexpr DetailValues kDetailTable[] = {
    {3, 4, 1, 0, 0},   // low
    {2, 1, 2, 100, 1}, // medium
    {1, 0, 3, 200, 2}, // high
};

// Reads an int key into a field only when the store has it.
void ReadInt(VXSettingsManager& settings, const char* key, int32_t& field) {
    int32_t value = 0;
    // Reading into a local first means a failed GetInt cannot alter the field.
    if (settings.GetInt(key, &value)) field = value;
}

} // namespace

void MQOptions::SetDetail(int32_t level) {
    detail = level;
    // An out-of-range level such as 5 is still stored, but the effect values keep whatever they
    // held before.
    if (level < 0 || level > 2) return;
    const DetailValues& values = kDetailTable[level];
    erosionSampling = values.erosionSampling;
    formationSampling = values.formationSampling;
    firePoolOctaves = values.firePoolOctaves;
    lavaRingPoints = values.lavaRingPoints;
    lavaSamplingMode = values.lavaSamplingMode;
}

MQOptions& MQGetOptions() {
    // Built on first use, so its constructor has already applied detail 2 before any caller sees
    // it.
    static MQOptions options;
    return options;
}

bool& MQGetModeSwitchFlag() {
    static bool flag = false;
    return flag;
}

bool MQLoadOptions(VXSettingsManager& settings, MQOptions& options, std::string& lastHighScoreName) {
    if (!settings.Open()) return false;
    ReadInt(settings, "Full Screen", options.fullScreen);
    ReadInt(settings, "Music On", options.soundOn);
    std::string name;
    if (settings.GetString("Last Highscore Name", &name)) lastHighScoreName = name;
    ReadInt(settings, "Show Warning", options.showWarning);
    ReadInt(settings, "Show Hints", options.showHints);
    // Starting from the current level means a missing "Detail" key reapplies that level rather
    // than leaving the effect values stale.
    int32_t detail = options.detail;
    ReadInt(settings, "Detail", detail);
    // The derived values follow the stored level.
    options.SetDetail(detail);
    std::string server;
    if (settings.GetString("Score Server", &server)) options.scoreServer = server;
    return true;
}

bool MQSaveOptions(VXSettingsManager& settings, const MQOptions& options,
                   const std::string& lastHighScoreName) {
    if (!settings.Open()) return false;
    bool ok = settings.SetInt("Full Screen", options.fullScreen);
    // The call comes before && ok, so every write runs even after an earlier one failed; the other
    // order would skip the rest.
    ok = settings.SetInt("Music On", options.soundOn) && ok;
    ok = settings.SetString("Last Highscore Name", lastHighScoreName) && ok;
    ok = settings.SetInt("Show Warning", options.showWarning) && ok;
    ok = settings.SetInt("Show Hints", options.showHints) && ok;
    ok = settings.SetInt("Detail", options.detail) && ok;
    ok = settings.SetString("Score Server", options.scoreServer) && ok;
    return ok;
}
