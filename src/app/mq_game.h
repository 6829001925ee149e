#pragma once
// The game application: mounts the archives, registers the entity classes, opens the window, shows the
// loading scene while a second thread loads every definition, turns queued events into calls on the
// current scene, switches scenes behind a one-second page curl, and handles the two global keys (F5 sound,
// F7 full screen). It owns the type registry and the current scene.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/game.h"
#include "render/screen.h"
#include "render/types.h"

class VXEntity2DScene;
struct VXEvent;
class VXEntityTypeRegistry;
class VXFileManager;
class VXFileSystem;

// A copy of the whole screen taken when a scene switch starts or ends; the lock info points into pixels.
struct MQSnapshot {
    VXLockInfo info;
    std::vector<uint8_t> pixels; // height x pitch bytes
};

class MQGame : public VXGame {
public:
    static constexpr float kTransitionMs = 1000.0f;
    static constexpr int32_t kCurlBand = 50;  // rows or columns of the rolled edge
    static constexpr int32_t kSkipFrames = 2; // ticks after a switch that do not advance the transition

    // A full-screen choice given here holds for this run only; the stored option changes only through F7.
    // While the game runs, the "Full Screen" option always says whether the window is full screen.
    explicit MQGame(std::optional<bool> fullScreenOverride = std::nullopt);
    ~MQGame() override;

    void LoadContent() override;
    bool Init() override;
    void ProcessEvents(VXEventQueue& queue) override;
    void Shutdown() override;
    void SaveSettings() override;
    void RequestScene(const std::string& className, const std::string& typeName, int32_t transition) override;

    void StartLoadingThread();
    void WaitForLoading();

    // Creates the registry, makes it the global one and registers the entity classes.
    void CreateRegistry();

    // The folders the program looked in for its data, named in the message when the data cannot be read.
    void SetSearchedFolders(std::vector<std::string> folders) { searchedFolders = std::move(folders); }

    VXEntityTypeRegistry* GetRegistry() const { return registry.get(); }
    // The window could not be opened, or the data could not be read.
    bool HasFailed() const { return windowFailed || !startupError.empty(); }
    bool HasWindowFailed() const { return windowFailed; }
    // Why the game could not start, for the player; empty when it started.
    const std::string& GetStartupError() const { return startupError; }
    bool IsTransitionRunning() const { return transitionRunning; }
    float GetTransitionElapsed() const { return transitionElapsed; }
    int32_t GetTransitionKind() const { return transitionKind; }
    int32_t GetRequestedTransition() const { return requestedTransition; }
    bool IsSwitchPending() const { return switchPending; }
    float GetTickTime() const { return tickTime; }

    // Paints one transition frame into locked 16-bit memory: old and new are whole-screen pictures of the
    // same layout as the destination, f the elapsed fraction.
    static void DrawTransitionFrame(const VXLockInfo& destination, const VXLockInfo& oldPicture,
                                    const VXLockInfo& newPicture, int32_t kind, float f, int32_t band);
    // The source line shown by the curl line at band index i (0 <= i < band) when the fold is at p.
    static int32_t CurlSourceLine(int32_t p, int32_t i, int32_t band, int32_t lineCount);

protected:
    // The manager the loading thread reads through (under the empty root); plain files by default.
    virtual std::unique_ptr<VXFileManager> CreateLoadingFileManager();

private:
    void HandleEvent(const VXEvent& event);
    void HandleKey(int32_t key);
    void SwitchSceneStep();
    bool TransitionStep();
    void StopTransition();
    bool TakeSnapshot(MQSnapshot& snapshot);
    void RunLoadingThread();
    void JoinLoadingThread();
    // Mounts every archive of the data folder; returns the names of those that could not be read.
    static std::vector<std::string> MountArchives(VXFileSystem& fileSystem);
    std::string DescribeUnreadableData(const std::vector<std::string>& damagedArchives) const;

    bool transitionRunning = false;
    MQSnapshot oldSnapshot; // the picture being left
    MQSnapshot newSnapshot; // the first picture of the new scene
    float transitionDuration = kTransitionMs;
    float transitionElapsed = 0.0f;
    int32_t curlBand = kCurlBand;
    int32_t transitionKind = 0; // 0 from the top, 1 from the bottom, 2 from the right, 3 from the left
    int32_t framesToSkip = 0;
    float tickTime = 0.0f; // elapsed ms of the current tick
    std::string requestedClass;
    std::string requestedType;
    int32_t requestedTransition = 0; // already resolved to 0..3
    bool switchPending = false;

    std::optional<bool> fullScreenOverride; // this run only; never saved
    int32_t storedFullScreen = 1;           // the "Full Screen" choice to save: as read, or as F7 last set it
    VXScreenSettings displaySettings;
    bool windowFailed = false;
    std::vector<std::string> searchedFolders;
    std::string startupError;
    bool shutDown = false;
    bool highScoresLoaded = false; // only a table that was loaded is saved: a failed start keeps the file
    std::unique_ptr<VXEntityTypeRegistry> registry;
    std::thread loadingThread; // joinable from StartLoadingThread until joined at shut-down
    std::unique_ptr<VXFileManager> loadingManager; // handed to the loading thread, which takes it
};
