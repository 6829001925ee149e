#pragma once
// The headless screen: a VXScreen2D without a window.
// Implements: Create, Destroy, Present (dirty rectangles into a second "presented" surface), Minimise,
// SetHighPriority, ShowCursor, SetCursorPos, GetCursorPos (all recorded, nothing shown), and
// SaveScreenshot of the presented surface as a 24-bit Windows bitmap. Drawing, Lock and Clear come from
// VXScreen2D.

#include <cstdint>
#include <string>
#include <vector>

#include "render/screen.h"

class VXMemoryScreen2D : public VXScreen2D {
public:
    explicit VXMemoryScreen2D(VXGame* game = nullptr) : VXScreen2D(game) {}
    ~VXMemoryScreen2D() override;

    // Refused while locked, without settings, or for a depth other than 15/16 or a size below 1 x 1.
    bool Create(VXScreenSettings* settings, const std::string& title) override;
    int32_t Destroy() override;
    // Refused while locked or before Create; copies exactly the dirty rectangles, then empties the region.
    bool Present() override;
    int32_t Minimise(bool minimise) override;
    void SetHighPriority(bool high) override { highPriority = high; }
    int32_t ShowCursor(bool show) override;
    void SetCursorPos(const VXPoint& point) override { cursor = point; }
    void GetCursorPos(VXPoint& point) override { point = cursor; }

    // The picture as last presented: width x height 5-5-5 pixels, rows from the top. Empty before Create.
    const std::vector<uint16_t>& GetPresented() const { return presented; }
    // Writes the presented picture as a 24-bit bitmap file; false when not created or the write fails.
    bool SaveScreenshot(const std::string& path) const;

    bool IsMinimised() const { return minimised; }
    bool IsHighPriority() const { return highPriority; }
    uint32_t GetPresentCount() const { return presentCount; } // Presents that copied something

private:
    std::vector<uint16_t> presented; // what a window would show
    VXPoint cursor;                  // last position set, in screen coordinates
    bool minimised = false;
    bool highPriority = false;
    uint32_t presentCount = 0;
};
