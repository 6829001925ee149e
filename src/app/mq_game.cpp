#include "app/mq_game.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <list>
#include <numbers>
#include <system_error>

#include "app/class_table.h"
#include "base/globals.h"
#include "base/log.h"
#include "base/random.h"
#include "engine/event.h"
#include "engine/input.h"
#include "engine/settings_manager.h"
#include "entity/registry.h"
#include "files/archive_manager.h"
#include "files/file_system.h"
#include "files/loose_file_manager.h"
#include "game/options.h"
#include "gui/scene.h"
#include "scores/high_score_state.h"
#include "sound/sound_manager.h"

namespace {

uint8_t* RowOf(const VXLockInfo& info, int32_t y) {
    return info.bits + static_cast<size_t>(y) * info.pitch;
}

bool SameLayout(const VXLockInfo& a, const VXLockInfo& b) {
    return a.bits != nullptr && b.bits != nullptr && a.bytesPerPixel == 2 && b.bytesPerPixel == 2 &&
           a.width == b.width && a.height == b.height && a.pitch >= a.width * 2 && b.pitch >= b.width * 2;
}

} // namespace

MQGame::MQGame(std::optional<bool> fullScreenOverride) : fullScreenOverride(fullScreenOverride) {}

MQGame::~MQGame() {
    // Never leave with the loading thread still filling the registry.
    JoinLoadingThread();
    SetCurrentScene(nullptr); // scenes refer to the registry's types
    if (registry != nullptr && VXGetTypeRegistry() == registry.get())
        VXGlobal<VXEntityTypeRegistry>::Set(nullptr);
}

void MQGame::LoadContent() {
    if (registry == nullptr) return;
    registry->LoadAllDefinitionFiles();
    registry->LoadAllTypes(false, 0);
}

void MQGame::CreateRegistry() {
    if (registry != nullptr && VXGetTypeRegistry() == registry.get())
        VXGlobal<VXEntityTypeRegistry>::Set(nullptr);
    registry = std::make_unique<VXEntityTypeRegistry>();
    VXGlobal<VXEntityTypeRegistry>::Set(registry.get());
    MQRegisterEntityClasses(*registry);
}

bool MQGame::Init() {
    MQOptions& options = MQGetOptions();
    if (VXSettingsManager* settings = VXGetSettings())
        MQLoadOptions(*settings, options, MQGetLastHighScoreName());
    storedFullScreen = options.fullScreen;
    displaySettings = VXScreenSettings{};
    displaySettings.fullScreen = fullScreenOverride.value_or(options.fullScreen != 0);

    std::vector<std::string> damagedArchives;
    if (VXFileSystem* fileSystem = VXGetFileSystem()) damagedArchives = MountArchives(*fileSystem);

    CreateRegistry();
    registry->SetLoadingProgress({&loadingTotal, &loadingCount});
    if (!registry->LoadDefinitionFile("LoadingScene.ent")) {
        // Without its first definition the game can show nothing: say why and end the run, never open
        // a window that waits for nothing.
        startupError = DescribeUnreadableData(damagedArchives);
        Log(startupError);
        RequestQuit();
        return false;
    }

    VXScreen2D* screen = VXGetScreen();
    windowFailed = screen == nullptr || !screen->Create(&displaySettings, "Tessarine");
    if (windowFailed) {
        // A game nobody can see would only wait for a quit that never comes.
        startupError = "Tessarine cannot start: its window cannot be opened.\n";
        Log(startupError);
        RequestQuit();
        return false;
    }
    // The option tells the truth about the window for this run (the web button relies on it), whether the
    // command line chose the mode or the screen had to differ; what is stored changes only through F7.
    options.fullScreen = screen->IsFullScreen() ? 1 : 0;

    if (VXSoundManager* sound = VXGetSoundManager()) {
        // The portable back ends need no window for their sound; the native one takes it from its screen.
        sound->SetWindow(nullptr);
        sound->Create();
        sound->SetSoundEnabled(options.soundOn != 0);
        sound->SetMasterVolume(1.0f);
    }
    // Played by the play scene once its menu is up.
    AddMusic(1, "Resources/sounds/foresthymn_mono8bit.wav");

    SetCurrentScene(registry->CreateEntity("MQLoadingScene", "MQLoadingScene", VXClassCode("SCNE")));
    if (screen != nullptr) screen->ShowCursor(false); // the scenes draw their own cursor
    MQLoadHighScores();
    highScoresLoaded = true;
    StartLoadingThread();
    return true;
}

std::unique_ptr<VXFileManager> MQGame::CreateLoadingFileManager() {
    return std::make_unique<VXLooseFileManager>();
}

std::vector<std::string> MQGame::MountArchives(VXFileSystem& fileSystem) {
    std::list<std::string> found;
    fileSystem.FindFiles("*.vxa", "", false, found);
    std::vector<std::string> damaged;
    for (const std::string& name : found) {
        auto archive = std::make_unique<VXArchiveManager>(&fileSystem, name);
        if (!archive->IsOpen()) damaged.push_back(name);
        fileSystem.AddManager(std::move(archive), "");
    }
    return damaged;
}

std::string MQGame::DescribeUnreadableData(const std::vector<std::string>& damagedArchives) const {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    std::string text = "Tessarine cannot start: its game data is missing or damaged.\n";
    for (const std::string& name : damagedArchives)
        text += "The archive " + (folder / name).string() + " cannot be read.\n";
    if (damagedArchives.empty()) text += "There is no Tessarine.vxa in " + folder.string() + ".\n";
    if (!searchedFolders.empty()) {
        text += "Folders searched for it:\n";
        for (const std::string& searched : searchedFolders) text += "  " + searched + "\n";
    }
    text += "Reinstall the game, or name the folder that holds Tessarine.vxa with --data-dir.\n";
    return text;
}

void MQGame::StartLoadingThread() {
    // Marked before the thread runs, so a second call or a wait right after this one sees it.
    if (loadingStarted.exchange(true)) return;
    // Made here, on the main thread, so a derived game's override is never called from the thread.
    loadingManager = CreateLoadingFileManager();
    try {
        loadingThread = std::thread([this]() { RunLoadingThread(); });
    } catch (const std::system_error& error) {
        Log("Cannot start the loading thread (%s); loading now", error.what());
        RunLoadingThread();
    }
}

void MQGame::RunLoadingThread() {
    VXFileSystem fileSystem;
    fileSystem.AddManager(std::move(loadingManager), "");
    VXScopedFileSystem installed(&fileSystem);
    MountArchives(fileSystem);
    loadingStarted = true;
    LoadContent();
    loadingDone = true;
}

void MQGame::JoinLoadingThread() {
    if (loadingThread.joinable()) loadingThread.join();
}

void MQGame::WaitForLoading() {
    while (loadingStarted.load() && !loadingDone.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void MQGame::RequestScene(const std::string& className, const std::string& typeName, int32_t transition) {
    requestedClass = className;
    requestedType = typeName;
    // -1 asks for any of the four; other values outside 0..3 would draw nothing, so they pick one too.
    requestedTransition =
        transition >= 0 && transition <= 3 ? transition : static_cast<int32_t>(VXGetRandom().Random(4));
    switchPending = true;
}

void MQGame::ProcessEvents(VXEventQueue& queue) {
    while (!queue.Empty()) HandleEvent(queue.Pop());

    VXScreen2D* screen = VXGetScreen();
    if (screen == nullptr) return;

    VXMouseState& mouse = VXMouse();
    if (screen->IsFullScreen()) {
        const int32_t x = std::clamp(mouse.x, 0, screen->GetWidth());
        const int32_t y = std::clamp(mouse.y, 0, screen->GetHeight());
        if (x != mouse.x || y != mouse.y) {
            mouse.x = x;
            mouse.y = y;
            screen->SetCursorPos(VXPoint{x, y});
        }
    }
    if (VXSoundManager* sound = VXGetSoundManager()) sound->Update(tickTime);
    SwitchSceneStep();

    if (VXEntity2DScene* scene = GetScene()) {
        if (inactive) return;
        if (!TransitionStep()) {
            scene->Update(tickTime);
            if (inactive) return;
            // The scene that asked to leave may be gone by the next tick; its picture is not needed. Nor
            // is a picture the window would not show yet: the dirty region waits for the next one.
            if (!switchPending && screen->IsPictureDue()) {
                if (VXEntity2DScene* current = GetScene()) current->Draw();
            }
        }
    }
    if (!inactive) screen->Present();
}

void MQGame::HandleEvent(const VXEvent& event) {
    VXMouseState& mouse = VXMouse();
    VXEntity2DScene* scene = GetScene();
    const bool giveMouse = !transitionRunning && scene != nullptr;
    const VXPoint point{mouse.x, mouse.y};
    switch (event.type) {
    case VXEVENT_TICK:
        tickTime = static_cast<float>(event.param) * 0.1f;
        break;
    case VXEVENT_MOUSE_MOVE: {
        const VXPoint position = VXMousePosition(event.param);
        mouse.x = position.x;
        mouse.y = position.y;
        break;
    }
    case VXEVENT_LEFT_DOWN:
        mouse.leftButton = 1;
        if (giveMouse) scene->OnMouseDown(point, 1);
        break;
    case VXEVENT_LEFT_UP:
        mouse.leftButton = 0;
        if (giveMouse) scene->OnMouseUp(point, 1);
        break;
    case VXEVENT_RIGHT_DOWN:
        mouse.rightButton = 1;
        if (giveMouse) scene->OnMouseDown(point, 2);
        break;
    case VXEVENT_RIGHT_UP:
        mouse.rightButton = 0;
        if (giveMouse) scene->OnMouseUp(point, 2);
        break;
    case VXEVENT_KEY_DOWN:
        HandleKey(event.param);
        break;
    case VXEVENT_KEY_UP:
        if (scene != nullptr) scene->OnKeyUp(event.param);
        break;
    case VXEVENT_DEACTIVATED: {
        bool& modeSwitch = MQGetModeSwitchFlag();
        if (modeSwitch) {
            // The switch itself took the focus away; only that one deactivation is ignored.
            modeSwitch = false;
            break;
        }
        if (inactive) break;
        inactive = true;
        if (VXScreen2D* screen = VXGetScreen()) {
            screen->ShowCursor(true);
            if (screen->IsFullScreen()) screen->Minimise(true);
        }
        break;
    }
    case VXEVENT_ACTIVATED:
        MQGetModeSwitchFlag() = false;
        if (!inactive) break;
        inactive = false;
        if (VXScreen2D* screen = VXGetScreen()) {
            screen->ShowCursor(false);
            if (screen->IsFullScreen()) screen->Minimise(false);
            screen->ClearDirtyRegion();
            screen->AddDirtyRect(VXRect{0, 640, 0, 480}, true);
        }
        break;
    default:
        break; // the middle button and anything unknown
    }
}

void MQGame::HandleKey(int32_t key) {
    VXEntity2DScene* scene = GetScene();
    MQOptions& options = MQGetOptions();
    if (key == VXKEY_F5) {
        options.soundOn = options.soundOn != 0 ? 0 : 1;
        if (VXSoundManager* sound = VXGetSoundManager()) sound->SetSoundEnabled(options.soundOn != 0);
        if (scene != nullptr) {
            scene->ShowNotice(options.soundOn != 0 ? "Sound on" : "Sound off");
            scene->OnKeyDown(key);
        }
        SaveSettings();
        return;
    }
    if (key == VXKEY_F7) {
        // Reloading while the loading thread fills the registry, or mid-switch, would race with it.
        VXScreen2D* screen = VXGetScreen();
        if (!loadingDone.load() || switchPending || transitionRunning || screen == nullptr) return;
        screen->ToggleFullScreen();
        options.fullScreen = screen->IsFullScreen() ? 1 : 0;
        storedFullScreen = options.fullScreen;
        if (registry != nullptr) registry->LoadAllTypes(true, 1);
        MQGetModeSwitchFlag() = true;
        SaveSettings();
        return;
    }
    if (scene != nullptr) scene->OnKeyDown(key);
}

bool MQGame::TakeSnapshot(MQSnapshot& snapshot) {
    VXScreen2D* screen = VXGetScreen();
    VXLockInfo info;
    if (screen == nullptr || !screen->Lock(&info)) return false;
    if (info.bits == nullptr) {
        screen->Unlock();
        return false;
    }
    snapshot.pixels.assign(info.bits, info.bits + static_cast<size_t>(info.height) * info.pitch);
    snapshot.info = info;
    snapshot.info.bits = snapshot.pixels.data();
    screen->Unlock();
    return true;
}

void MQGame::StopTransition() {
    transitionRunning = false;
    oldSnapshot = MQSnapshot{};
    newSnapshot = MQSnapshot{};
}

void MQGame::SwitchSceneStep() {
    if (!switchPending) return;
    if (transitionRunning) StopTransition();
    VXScreen2D* screen = VXGetScreen();
    if (!TakeSnapshot(oldSnapshot)) {
        switchPending = false;
        return;
    }
    screen->Clear();
    // Cleared before the new scene runs, so a request it makes in its first update is kept.
    switchPending = false;

    std::unique_ptr<VXEntityBase> next;
    // Only a scene can be current: every later call treats it as one.
    if (registry != nullptr)
        next = registry->CreateEntity(requestedClass, requestedType, VXClassCode("SCNE"));
    if (next != nullptr) {
        next->GetType()->LoadResources(false);
        SetCurrentScene(std::move(next));
    }
    if (VXEntity2DScene* scene = GetScene()) {
        scene->Update(0.0f);
        scene->Draw();
    }
    if (!TakeSnapshot(newSnapshot)) {
        oldSnapshot = MQSnapshot{};
        return;
    }
    transitionRunning = true;
    curlBand = kCurlBand;
    transitionDuration = kTransitionMs;
    transitionElapsed = 0.0f;
    framesToSkip = kSkipFrames;
    transitionKind = requestedTransition;
}

bool MQGame::TransitionStep() {
    if (!transitionRunning) return false;
    VXScreen2D* screen = VXGetScreen();
    if (screen == nullptr) return false;
    screen->Clear(); // the whole screen is repainted
    if (framesToSkip > 0)
        --framesToSkip;
    else
        transitionElapsed += tickTime;
    if (transitionElapsed >= transitionDuration) {
        StopTransition();
        return false;
    }
    VXLockInfo info;
    if (!screen->Lock(&info)) return false;
    if (SameLayout(info, oldSnapshot.info) && SameLayout(info, newSnapshot.info)) {
        DrawTransitionFrame(info, oldSnapshot.info, newSnapshot.info, transitionKind,
                            transitionElapsed / transitionDuration, curlBand);
    }
    screen->Unlock();
    return true;
}

int32_t MQGame::CurlSourceLine(int32_t p, int32_t i, int32_t band, int32_t lineCount) {
    const double angle = std::acos(1.0 - 2.0 * static_cast<double>(i) / static_cast<double>(band));
    const int32_t line = p + 2 * band - static_cast<int32_t>(angle / std::numbers::pi * band);
    return std::clamp(line, 0, lineCount - 1);
}

void MQGame::DrawTransitionFrame(const VXLockInfo& destination, const VXLockInfo& oldPicture,
                                 const VXLockInfo& newPicture, int32_t kind, float f, int32_t band) {
    const int32_t height = static_cast<int32_t>(destination.height);
    const int32_t width = static_cast<int32_t>(destination.width);
    const size_t rowBytes = static_cast<size_t>(width) * 2;
    if (kind == 0 || kind == 1) {
        const int32_t p =
            kind == 0 ? static_cast<int32_t>(f * static_cast<float>(height))
                      : static_cast<int32_t>(static_cast<float>(height) - f * static_cast<float>(height));
        const VXLockInfo& above = kind == 0 ? newPicture : oldPicture;
        const VXLockInfo& below = kind == 0 ? oldPicture : newPicture;
        const int32_t bandEnd = std::min(p + band, height);
        // Row p - 1 stays cleared: a dark crease along the fold.
        for (int32_t y = 0; y < p - 1; ++y) std::memcpy(RowOf(destination, y), RowOf(above, y), rowBytes);
        for (int32_t y = std::max(p, 0); y < bandEnd; ++y) {
            const int32_t source = CurlSourceLine(p, y - p, band, height);
            std::memcpy(RowOf(destination, y), RowOf(newPicture, source), rowBytes);
        }
        for (int32_t y = std::max(bandEnd, 0); y < height; ++y)
            std::memcpy(RowOf(destination, y), RowOf(below, y), rowBytes);
        return;
    }
    if (kind != 2 && kind != 3) return;
    const int32_t p = kind == 3
                          ? static_cast<int32_t>(f * static_cast<float>(width))
                          : static_cast<int32_t>(static_cast<float>(width) - f * static_cast<float>(width));
    const VXLockInfo& left = kind == 3 ? newPicture : oldPicture;
    const VXLockInfo& right = kind == 3 ? oldPicture : newPicture;
    const VXLockInfo& curl = kind == 3 ? oldPicture : newPicture;
    const int32_t leftEnd = std::clamp(p, 0, width);
    const int32_t bandEnd = std::clamp(p + band, 0, width);
    // The curl's source columns are the same on every row.
    std::vector<int32_t> sources;
    for (int32_t x = leftEnd; x < bandEnd; ++x) sources.push_back(CurlSourceLine(p, x - p, band, width));
    for (int32_t y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<uint16_t*>(RowOf(destination, y));
        std::memcpy(out, RowOf(left, y), static_cast<size_t>(leftEnd) * 2);
        const auto* curlRow = reinterpret_cast<const uint16_t*>(RowOf(curl, y));
        for (int32_t x = leftEnd; x < bandEnd; ++x)
            out[x] = curlRow[sources[static_cast<size_t>(x - leftEnd)]];
        std::memcpy(out + bandEnd, reinterpret_cast<const uint16_t*>(RowOf(right, y)) + bandEnd,
                    static_cast<size_t>(width - bandEnd) * 2);
    }
}

void MQGame::Shutdown() {
    if (shutDown) return;
    shutDown = true;
    // Never tear down the registry under the loading thread.
    JoinLoadingThread();
    if (highScoresLoaded) MQSaveHighScores();
    if (VXScreen2D* screen = VXGetScreen()) screen->ShowCursor(true);
    StopTransition();
    SetCurrentScene(nullptr);
    if (registry != nullptr) {
        registry->Clear();
        if (VXGetTypeRegistry() == registry.get()) VXGlobal<VXEntityTypeRegistry>::Set(nullptr);
        registry.reset();
    }
    SaveSettings();
    VXGame::Shutdown();
}

void MQGame::SaveSettings() {
    VXSettingsManager* settings = VXGetSettings();
    if (settings == nullptr) return;
    MQOptions stored = MQGetOptions();
    stored.fullScreen = storedFullScreen;
    // One save for all the options: the file, and the backup it leaves, never hold half of a change.
    settings->BeginChanges();
    MQSaveOptions(*settings, stored, MQGetLastHighScoreName());
    settings->EndChanges();
}
