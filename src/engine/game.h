#pragma once
// The engine application: the quit and activity flags the main loop reads, the loading progress the
// loading thread writes, the music table, and the current scene. The game application derives from it and
// supplies start-up, event processing and scene switching.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "resources/resource_cache.h"

class VXEventQueue;
class VXEntityBase;
class VXEntity2DScene;

// One piece of music: the cached sound and the voice playing it.
struct VXMusicEntry {
    VXSoundHandle sound;  // empty when loading failed
    int32_t voiceId = -1; // -1 while no voice exists
};

class VXGame {
public:
    VXGame();
    virtual ~VXGame();
    VXGame(const VXGame&) = delete;
    VXGame& operator=(const VXGame&) = delete;

    virtual void LoadContent() {}
    virtual bool Init() = 0;
    virtual void ProcessEvents(VXEventQueue& queue) = 0;
    virtual void Shutdown();
    virtual void RequestQuit() { quitRequested = true; }
    virtual void RequestScene(const std::string& className, const std::string& typeName,
                              int32_t transition) = 0;
    virtual void AddMusic(int32_t id, const std::string& fileName);
    virtual void PlayMusic(int32_t id, float fadeInMs);
    virtual void StopMusic(float fadeOutMs);
    virtual void Reserved(int32_t, int32_t) {} // an unused hook kept for the slot order
    virtual bool IsMusicPlaying();
    // Writes the options at once, so a change survives a crash; the game writes them at exit too.
    virtual void SaveSettings() {}

    // The current scene, owned by the game; null before the first scene exists. Held through its entity
    // base, as the registry makes it; GetScene answers it as a scene.
    VXEntityBase* GetCurrentScene() const { return currentScene.get(); }
    VXEntity2DScene* GetScene() const;
    int32_t GetCurrentMusicId() const { return currentMusicId; }
    const std::map<int32_t, VXMusicEntry>& GetMusicTable() const { return musicTable; }

    // Main thread only.
    bool quitRequested = false;
    bool inactive = false; // the application is deactivated
    // Written by the loading thread while the main thread polls them, hence atomic.
    std::atomic<int32_t> loadingTotal{0}; // progress maximum
    std::atomic<int32_t> loadingCount{0}; // progress so far
    std::atomic<bool> loadingDone{false};
    std::atomic<bool> loadingStarted{false};

protected:
    // Replaces the current scene (null ends it) and publishes it as the scene on screen.
    void SetCurrentScene(std::unique_ptr<VXEntityBase> scene);

    std::map<int32_t, VXMusicEntry> musicTable;
    int32_t currentMusicId = -1; // -1 when none

private:
    std::unique_ptr<VXEntityBase> currentScene;
};
