/*
 * Runs the program on any back end. The game is made first, then the screen, file system, cache,
 * sound and settings, each published through its global access point before the game's Init runs.
 * After the loop, Shutdown runs and the objects go roughly in reverse.
 */
#include "engine/frame.h"

#include "base/globals.h"
#include "base/log.h"
#include "engine/event.h"
#include "engine/game.h"
#include "engine/main_loop.h"
#include "engine/settings_manager.h"
#include "engine/timer.h"
#include "files/file_system.h"
#include "files/loose_file_manager.h"
#include "render/screen.h"
#include "resources/resource_cache.h"
#include "sound/sound_manager.h"

std::unique_ptr<VXFileManager> VXBackEnd::CreateFileManager() {
    return std::make_unique<VXLooseFileManager>();
}

VXClock& VXBackEnd::GetClock() {
    return VXSystemClock();
}

int VXRunFrame(VXBackEnd& backEnd, const VXGameFactory& makeGame) {
    std::unique_ptr<VXGame> game = makeGame();
    // A factory that yields no game ends the run with exit code 1 before anything else is built or
    // published.
    if (game == nullptr) return 1;
    std::unique_ptr<VXScreen2D> screen = backEnd.CreateScreen(game.get());
    auto fileSystem = std::make_unique<VXFileSystem>();
    auto cache = std::make_unique<VXResourceCache>();
    std::unique_ptr<VXSoundManager> sound = backEnd.CreateSoundManager();
    std::unique_ptr<VXSettingsManager> settings =
        backEnd.CreateSettingsManager(kVXCompanyName, kVXProductName);
    VXTimer timer(backEnd.GetClock());
    VXEventQueue queue;

    VXGlobal<VXGame>::Set(game.get());
    VXGlobal<VXEventQueue>::Set(&queue);
    VXGlobal<VXResourceCache>::Set(cache.get());
    VXGlobal<VXScreen2D>::Set(screen.get());
    // Names resolve below "Resources/" first, then relative to the working directory.
    fileSystem->AddManager(backEnd.CreateFileManager(), "Resources/");
    fileSystem->AddManager(backEnd.CreateFileManager(), "");
    // The file system installed before the run is kept, so teardown can reinstall it before this
    // one is destroyed.
    VXFileSystem* previousFileSystem = VXGetFileSystem();
    VXSetFileSystem(fileSystem.get());
    VXGlobal<VXSoundManager>::Set(sound.get());
    VXGlobal<VXSettingsManager>::Set(settings.get());
    // The log lives in the user's data folder, known once the settings exist.
    VXScopedLogFolder logFolder(settings != nullptr ? settings->GetUserDataFolder("") : std::string());

    game->Init(); // a failed start still enters the loop, which shows whatever the game managed to set up

    timer.Reset();
    // The queue holds one tick, with an elapsed value of 0, before any real tick is measured.
    queue.Push(VXEvent{VXEVENT_TICK, 0});
    int exitCode = 0;
    // Without a screen or a message pump there is no loop: the exit code stays 0 and teardown
    // follows at once.
    if (screen != nullptr) {
        std::unique_ptr<VXMessagePump> pump = backEnd.CreateMessagePump(*game, *screen, queue);
        if (pump != nullptr) exitCode = VXRunMainLoop(*game, queue, timer, *pump);
    }

    game->Shutdown();
    queue.Clear();
    VXGlobal<VXEventQueue>::Set(nullptr);

    settings.reset();
    VXGlobal<VXSettingsManager>::Set(nullptr);
    VXSetLogFolder("");
    sound.reset();
    VXGlobal<VXSoundManager>::Set(nullptr);
    cache.reset();
    VXGlobal<VXResourceCache>::Set(nullptr);
    VXSetFileSystem(previousFileSystem);
    fileSystem.reset();
    screen.reset();
    VXGlobal<VXScreen2D>::Set(nullptr);
    // The game goes last, after the screen that was created with a pointer to it.
    game.reset();
    VXGlobal<VXGame>::Set(nullptr);
    return exitCode;
}
