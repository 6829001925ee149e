#pragma once
// What the play scene needs of the scene inside its catch-up box, which lives in a layer above play:
// when a game starts at a later set, that scene counts the best scores of the skipped sets into the score.

#include <cstdint>

class MQCatchUpSetup {
public:
    // startLevel is the 1-based level the game starts at; sets 0..sets-1 are counted into *score from
    // bestScores (ten entries). Both pointers belong to the caller and must outlive the box.
    virtual void Setup(int32_t startLevel, int32_t sets, uint32_t* score, const uint32_t* bestScores) = 0;
    virtual ~MQCatchUpSetup() = default;
};
