// The whole SDL path under the dummy video driver: the frame builds the SDL back end, the test pattern
// opens its window, the real main loop and event pump run, the window is resized mid-run, and the picture
// ends up scaled and letterboxed where the mapping says.

#include "base/globals.h"
#include "engine/event.h"
#include "engine/frame.h"
#include "platform/sdl/sdl_back_end.h"
#include "platform/sdl/sdl_screen.h"
#include "platform/sdl/test_pattern_game.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Observed {
    bool opened = false;
    VXRect destination;
    uint32_t cornerColour = 0;
    uint32_t borderColour = 0xFFFFFFFF;
    uint32_t drawsAfterResize = 0;
    uint32_t ticks = 0;
};

uint32_t SurfacePixel(SDL_Window* window, int x, int y) {
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    if (surface == nullptr || x >= surface->w || y >= surface->h) return 0xDEADBEEF;
    uint32_t raw = 0;
    std::memcpy(&raw,
                static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch +
                    x * surface->format->BytesPerPixel,
                surface->format->BytesPerPixel);
    uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(raw, surface->format, &r, &g, &b);
    return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

// Runs the pattern, resizes the window after a few ticks, looks at the result and quits.
class ResizingGame : public VXTestPatternGame {
public:
    explicit ResizingGame(Observed& observed) : VXTestPatternGame(false), observed(observed) {}

    void ProcessEvents(VXEventQueue& queue) override {
        VXTestPatternGame::ProcessEvents(queue);
        auto* screen = static_cast<VXSDLScreen2D*>(VXGetScreen());
        ++observed.ticks;
        if (screen == nullptr || screen->GetWindow() == nullptr) return;
        observed.opened = true;
        if (observed.ticks == 3) {
            SDL_SetWindowSize(screen->GetWindow(), 1300, 1000);
            drawsBefore = GetDrawCount();
        } else if (observed.ticks == 8 || observed.ticks > 200) {
            observed.destination = screen->GetMapping().destination;
            observed.drawsAfterResize = GetDrawCount() - drawsBefore;
            observed.cornerColour = SurfacePixel(screen->GetWindow(), 10, 20);
            observed.borderColour = SurfacePixel(screen->GetWindow(), 5, 500);
            RequestQuit();
        }
    }

private:
    Observed& observed;
    uint32_t drawsBefore = 0;
};

TEST(SDLFrame, RunsTheWindowThroughAResize) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path folder = fs::temp_directory_path() / ("tessarine-frame-" + std::to_string(getpid()));
    fs::create_directories(folder);
    VXSDLBackEnd backEnd;
    backEnd.UseSound(false);
    backEnd.SetFolders((folder / "config").string(), (folder / "data").string());
    Observed observed;
    const int exitCode = VXRunFrame(backEnd, [&] { return std::make_unique<ResizingGame>(observed); });
    SDL_Quit();
    std::error_code error;
    fs::remove_all(folder, error);
    if (!observed.opened) GTEST_SKIP() << "no SDL video under the dummy driver";

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(observed.destination, (VXRect{10, 1290, 20, 980}));
    EXPECT_GE(observed.drawsAfterResize, 1u); // the resize made the whole pattern draw again
    // The pattern's red edge at the picture's corner (5-bit channels widened by the renderer).
    EXPECT_NEAR(static_cast<int>(observed.cornerColour >> 16), 0xFF, 8);
    EXPECT_NEAR(static_cast<int>((observed.cornerColour >> 8) & 0xFF), 0x42, 8);
    EXPECT_NEAR(static_cast<int>(observed.cornerColour & 0xFF), 0x42, 8);
    EXPECT_EQ(observed.borderColour, 0x000000u);
    EXPECT_EQ(VXGetScreen(), nullptr); // the frame took everything down again
}

} // namespace
