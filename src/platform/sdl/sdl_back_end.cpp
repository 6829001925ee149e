/*
 * Makes the parts the portable frame asks for when running on SDL: a window screen with any window
 * size override applied, SDL sound or a silent manager, a settings file under the configured
 * folders, loose files and an SDL event pump. The pump must be created after the screen and sound,
 * since it is wired to both.
 */
#include "platform/sdl/sdl_back_end.h"

#include "base/globals.h"
#include "engine/file_settings_manager.h"
#include "files/loose_file_manager.h"
#include "platform/sdl/sdl_event_pump.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/sdl/sdl_sound_manager.h"

std::unique_ptr<VXScreen2D> VXSDLBackEnd::CreateScreen(VXGame* game) {
    auto screen = std::make_unique<VXSDLScreen2D>(game);
    // A size of 0 by 0, the default, keeps the window at the screen size.
    screen->SetWindowSizeOverride(windowWidth, windowHeight);
    return screen;
}

std::unique_ptr<VXSoundManager> VXSDLBackEnd::CreateSoundManager() {
    if (!soundEnabled) return std::make_unique<VXNullSoundManager>();
    return std::make_unique<VXSDLSoundManager>();
}

std::unique_ptr<VXSettingsManager> VXSDLBackEnd::CreateSettingsManager(const std::string& companyName,
                                                                       const std::string& productName) {
    return std::make_unique<VXFileSettingsManager>(companyName, productName, configBase, dataBase);
}

std::unique_ptr<VXFileManager> VXSDLBackEnd::CreateFileManager() {
    return std::make_unique<VXLooseFileManager>();
}

std::unique_ptr<VXMessagePump> VXSDLBackEnd::CreateMessagePump(VXGame& game, VXScreen2D& screen,
                                                               VXEventQueue& queue) {
    // The frame hands back the screen this back end made.
    auto* sdlScreen = static_cast<VXSDLScreen2D*>(&screen);
    // The cast gives null when the current sound manager is not an SDL one, such as the silent one
    // made when sound is off; the pump is then handed null.
    auto* sound = dynamic_cast<VXSDLSoundManager*>(VXGetSoundManager());
    return std::make_unique<VXSDLEventPump>(game, *sdlScreen, queue, sound);
}
