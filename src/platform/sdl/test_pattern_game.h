#pragma once
// A stand-in game until the real one is wired in: opens the window and shows a test pattern drawn with
// the screen's own operations (colour bars, grey ramp, a fine checkerboard to judge scaling, rectangles,
// lines, a bevel and a marker under the mouse). F7 or Alt+Enter switches full screen; closing the window
// quits. It redraws only what is dirty, so it sits idle like a real scene does.

#include "engine/game.h"
#include "render/types.h"

class VXScreen2D;

class VXTestPatternGame : public VXGame {
public:
    explicit VXTestPatternGame(bool fullScreen) : startFullScreen(fullScreen) {}

    bool Init() override;
    void ProcessEvents(VXEventQueue& queue) override;
    void RequestScene(const std::string&, const std::string&, int32_t) override {}

    bool HasFailed() const { return failed; }
    // Ticks that drew something; ticks with nothing dirty draw nothing.
    uint32_t GetDrawCount() const { return drawCount; }

    // Paints the pattern; drawing clips to the screen's dirty region. Exposed for tests.
    static void DrawPattern(VXScreen2D& screen, const VXPoint& marker);
    static VXRect MarkerRect(const VXPoint& marker);

private:
    bool startFullScreen = false;
    bool failed = false; // the window could not be opened
    VXPoint marker{320, 240};
    uint32_t drawCount = 0;
};
