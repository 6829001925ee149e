#pragma once
// A game that does nothing but note what it is asked: scene requests, music started and stopped, settings
// saved. Its current scene is whatever the test sets, published as the scene on screen as the real game
// does.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/game.h"

namespace support {

class RecordingGame : public VXGame {
public:
    bool Init() override { return true; }
    void ProcessEvents(VXEventQueue&) override {}
    void RequestScene(const std::string& className, const std::string& typeName,
                      int32_t transition) override {
        requested.push_back(className + "," + typeName);
        transitions.push_back(transition);
    }
    void PlayMusic(int32_t id, float fadeInMs) override { music.push_back({id, fadeInMs}); }
    void StopMusic(float fadeOutMs) override { stops.push_back(fadeOutMs); }
    void SaveSettings() override { ++saves; }
    void SetScene(std::unique_ptr<VXEntityBase> scene) { SetCurrentScene(std::move(scene)); }

    std::vector<std::string> requested;           // "class,type" in order
    std::vector<int32_t> transitions;             // the transition of each request
    std::vector<std::pair<int32_t, float>> music; // id, fade-in ms
    std::vector<float> stops;                     // fade-out ms
    int32_t saves = 0;                            // settings written
};

} // namespace support
