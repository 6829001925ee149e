#pragma once
// The SDL2 back end for the portable frame: an SDL window screen, SDL sound, the settings file in the
// user's config folder, loose files from disk and the SDL event pump.

#include "engine/frame.h"

#include <cstdint>

class VXSDLBackEnd : public VXBackEnd {
public:
    std::unique_ptr<VXScreen2D> CreateScreen(VXGame* game) override;
    std::unique_ptr<VXSoundManager> CreateSoundManager() override;
    std::unique_ptr<VXSettingsManager> CreateSettingsManager(const std::string& companyName,
                                                             const std::string& productName) override;
    std::unique_ptr<VXFileManager> CreateFileManager() override;
    std::unique_ptr<VXMessagePump> CreateMessagePump(VXGame& game, VXScreen2D& screen,
                                                     VXEventQueue& queue) override;

    // The window's first windowed size in points instead of the screen size (0 x 0: the screen size).
    void SetWindowSize(int32_t widthPoints, int32_t heightPoints) {
        windowWidth = widthPoints;
        windowHeight = heightPoints;
    }
    // Where settings and the data folders live; empty means the user's folders from the environment.
    void SetFolders(std::string config, std::string data) {
        configBase = std::move(config);
        dataBase = std::move(data);
    }
    // Sound through SDL (default) or none at all.
    void UseSound(bool use) { soundEnabled = use; }

private:
    int32_t windowWidth = 0; // points; 0: the screen size
    int32_t windowHeight = 0;
    std::string configBase; // empty: $XDG_CONFIG_HOME or ~/.config
    std::string dataBase;   // empty: $XDG_DATA_HOME or ~/.local/share
    bool soundEnabled = true;
};
