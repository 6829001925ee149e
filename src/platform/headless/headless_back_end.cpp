/*
 * Builds the headless run's parts from its options. The screen and the script pump share the back
 * end's virtual clock, and the pump also gets the sound manager made here and the back end's
 * report. The sound manager is remembered only as a raw pointer, so CreateSoundManager has to run
 * before CreateMessagePump, or the pump is handed nullptr.
 */
#include "platform/headless/headless_back_end.h"

#include "engine/file_settings_manager.h"
#include "platform/headless/memory_settings_manager.h"
#include "platform/headless/memory_sound_manager.h"
#include "platform/headless/script_pump.h"

bool VXHeadlessScreen2D::Present() {
    if (!VXMemoryScreen2D::Present()) return false;
    // The time is stamped only after the base Present succeeds, so a refused Present never counts
    // for HasPresentedSince.
    lastPresent = clock.GetNanoseconds();
    presented = true;
    return true;
}

std::unique_ptr<VXScreen2D> VXHeadlessBackEnd::CreateScreen(VXGame* game) {
    return std::make_unique<VXHeadlessScreen2D>(game, clock);
}

std::unique_ptr<VXSoundManager> VXHeadlessBackEnd::CreateSoundManager() {
    auto manager = std::make_unique<VXMemorySoundManager>(options.soundRate);
    // Ownership goes to the caller; only this non-owning pointer is kept for the pump.
    sound = manager.get();
    return manager;
}

std::unique_ptr<VXSettingsManager> VXHeadlessBackEnd::CreateSettingsManager(const std::string& companyName,
                                                                            const std::string& productName) {
    // With no settings folder the settings live in memory, and the manager's empty default data
    // base picks the environment's data folder.
    if (options.settingsDir.empty())
        return std::make_unique<VXMemorySettingsManager>(companyName, productName);
    // The one folder fills both folder arguments of the file store, since the option covers the
    // settings file and the data folders alike.
    return std::make_unique<VXFileSettingsManager>(companyName, productName, options.settingsDir,
                                                   options.settingsDir);
}

std::unique_ptr<VXMessagePump> VXHeadlessBackEnd::CreateMessagePump(VXGame& game, VXScreen2D& screen,
                                                                    VXEventQueue& queue) {
    // The frame hands back the screen this back end made.
    auto& headlessScreen = static_cast<VXHeadlessScreen2D&>(screen);
    // The screen was made by CreateScreen above, so the downcast holds for screens from this back
    // end.
    return std::make_unique<VXScriptPump>(game, headlessScreen, queue, clock, sound, options.script,
                                          options.screenshotDir, report, options.soundRate);
}
