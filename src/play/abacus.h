#pragma once
// "MQAbacus": the bead frame beside the board that counts a level's goal. Each bead on the left of a rod
// is a triangle still to cut; every jewel that reaches the abacus slides one bead to the right.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gui/element.h"
#include "render/types.h"
#include "resources/resource_cache.h"

class MQEntityAbacus;

// The frame, its optional alpha map and the bead picture; the file names are fixed.
class MQEntityAbacusType : public VXEntityTypeOf<MQEntityAbacus, VXEntity2DGUIElementType> {
public:
    static constexpr const char* kFrameFile = "Resources/images/gui/abacus.bmp";
    static constexpr const char* kAlphaFile = "Resources/Images/abacus_alpha.bmp";
    static constexpr const char* kBeadFile = "Resources/images/gui/abacus_bead.bmp";

    explicit MQEntityAbacusType(VXEntityDefinition& definition);
    ~MQEntityAbacusType() override;

    VXImageEntry* GetFrame() const { return frame.get(); }
    VXImageEntry* GetBead() const { return bead.get(); }
    const VXBitmap* GetAlphaMap() const { return alphaMap.get(); }

protected:
    void LoadTypeResources() override;
    void UnloadTypeResources() override;

private:
    VXImageHandle frame;                // while loaded
    VXImageHandle bead;                 // while loaded
    std::unique_ptr<VXBitmap> alphaMap; // owned; null when absent or unusable
};

class MQEntityAbacus : public VXEntity2DGUIElement {
public:
    static constexpr int32_t kRows = 6;
    static constexpr int32_t kSlots = 35;
    static constexpr int32_t kTrackLeft = 32; // x of slot 0 inside the element
    static constexpr int32_t kSlotPitch = 3;  // pixels between slots
    static constexpr uint32_t kEmpty = 0;
    static constexpr uint32_t kNeeded = 1;  // left side: still to collect
    static constexpr uint32_t kCounted = 2; // right side: collected
    static constexpr std::array<int32_t, kRows> kRowOffsets{5, 18, 63, 76, 104, 117};

    struct MovingBead {
        float x = 0.0f; // pixels from the left of the bead track
        int32_t row = 0;
    };

    explicit MQEntityAbacus(VXEntityBaseType* type);

    bool Update(float elapsedMs) override;
    bool Draw() override;
    // The fade runs on the bead alpha below, so the frame stays while the beads fade.
    void FadeIn(float durationMs) override;
    void FadeOut(float durationMs) override;
    void SetAlpha(int32_t newAlpha) override;
    int32_t GetAlpha() override;
    void Invalidate() override;

    // Sets the goal and lays out one bead per triangle to cut (see the .cpp for goals above 210).
    void SetBeads(uint32_t count);
    // One jewel arrived: the right-most needed bead of the first row holding one starts to slide.
    void CountBead();

    uint32_t GetSlot(int32_t row, int32_t slot) const;
    uint32_t GetGoal() const { return goal; }
    // Triangles each bead stands for: 1 unless the goal does not fit the 210 slots.
    uint32_t GetBeadScale() const { return beadScale; }
    const std::vector<MovingBead>& GetMovingBeads() const { return moving; }
    MQEntityAbacusType* GetAbacusType() const { return static_cast<MQEntityAbacusType*>(type); }

    // Bead alpha 0..255 and its fade rate in alpha per ms (0: no fade). The play scene sets the rate
    // directly: (255 - beadAlpha) / 1000 fades in over a second, -beadAlpha / 1000 fades out.
    int32_t beadAlpha = 255;
    float beadFadeRate = 0.0f;

private:
    void MoveBeads(float elapsedMs);
    void FadeBeads(float elapsedMs);
    void StartBead();
    int32_t DrawFrame();

    std::array<std::array<uint32_t, kSlots>, kRows> grid{}; // kEmpty, kNeeded or kCounted
    uint32_t goal = 0;                                      // as given to SetBeads
    uint32_t beadScale = 1;                                 // triangles per bead
    uint32_t beadTotal = 0;                                 // beads laid out by SetBeads
    uint32_t counted = 0;                                   // CountBead calls since SetBeads
    uint32_t started = 0;                                   // beads set sliding since SetBeads
    std::vector<MovingBead> moving;                         // beads on their way right
};
