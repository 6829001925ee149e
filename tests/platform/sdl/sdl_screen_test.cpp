// The SDL window screen and event pump under SDL's dummy video driver: windows and the software renderer
// work there without a display, so presenting can be checked pixel by pixel on the window's surface.

#include "base/globals.h"
#include "engine/event.h"
#include "engine/game.h"
#include "engine/input.h"
#include "platform/sdl/sdl_event_pump.h"
#include "platform/sdl/sdl_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

class QuietGame : public VXGame {
public:
    bool Init() override { return true; }
    void ProcessEvents(VXEventQueue& queue) override { queue.Clear(); }
    void RequestScene(const std::string&, const std::string&, int32_t) override {}
};

// Colours as the window shows them: 5-bit channels are widened to 8 bits by the renderer, whose rounding
// is its own business, so channels are compared within a few steps.
::testing::AssertionResult SameColour(uint32_t actual, uint32_t expected) {
    for (int shift : {16, 8, 0}) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int e = static_cast<int>((expected >> shift) & 0xFF);
        if (a - e > 8 || e - a > 8) {
            return ::testing::AssertionFailure()
                   << std::hex << "0x" << actual << " is not near 0x" << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

class SDLScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        screen = std::make_unique<VXSDLScreen2D>(&game);
        VXScreenSettings settings;
        settings.fullScreen = false;
        if (!screen->Create(&settings, "Tessarine test")) {
            GTEST_SKIP() << "no SDL video under the dummy driver: " << SDL_GetError();
        }
        // Every Present draws, unless a test asks for the display's pace.
        screen->SetPresentInterval(0);
    }
    void TearDown() override {
        pump.reset();
        screen.reset();
    }

    VXSDLEventPump& Pump() {
        if (!pump) pump = std::make_unique<VXSDLEventPump>(game, *screen, queue, nullptr);
        return *pump;
    }
    std::vector<VXEvent> Drain() {
        std::vector<VXEvent> events;
        while (!queue.Empty()) events.push_back(queue.Pop());
        return events;
    }
    // Resizes the window and lets SDL and the pump see the change, as a user's drag would.
    void Resize(int width, int height) {
        SDL_SetWindowSize(screen->GetWindow(), width, height);
        int32_t code = 0;
        Pump().DispatchPending(&code);
    }
    // The colour the window shows at a drawable pixel, as 0xRRGGBB (read from the window's surface).
    uint32_t WindowPixel(int x, int y) {
        SDL_Surface* surface = SDL_GetWindowSurface(screen->GetWindow());
        if (surface == nullptr || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return 0xDEADBEEF;
        uint32_t raw = 0;
        const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
        std::memcpy(&raw, row + x * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
        uint8_t r = 0, g = 0, b = 0;
        SDL_GetRGB(raw, surface->format, &r, &g, &b);
        return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
    }

    QuietGame game;
    VXEventQueue queue;
    std::unique_ptr<VXSDLScreen2D> screen;
    std::unique_ptr<VXSDLEventPump> pump;
};

TEST_F(SDLScreenTest, WindowedScreenHasAClientAreaOfTheScreenSize) {
    int w = 0, h = 0;
    SDL_GetWindowSize(screen->GetWindow(), &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_TRUE(screen->IsCreated());
    EXPECT_FALSE(screen->IsFullScreen());
    EXPECT_STREQ(SDL_GetWindowTitle(screen->GetWindow()), "Tessarine test");
    EXPECT_NE(SDL_GetWindowFlags(screen->GetWindow()) & SDL_WINDOW_RESIZABLE, 0u);
    EXPECT_EQ(screen->GetPixelFormat().redMask, 0x7C00u);
    EXPECT_EQ(screen->GetMapping().destination, (VXRect{0, 640, 0, 480}));
}

TEST_F(SDLScreenTest, ResizedWindowShowsThePictureScaledAndLetterboxed) {
    Resize(1300, 1000);
    const VXWindowMapping mapping = screen->GetMapping();
    ASSERT_EQ(mapping.destination, (VXRect{10, 1290, 20, 980})); // twice the size, centred

    screen->FillRect(VXRect{0, 640, 0, 480}, VXColour::FromRGBA(248, 0, 0, 255));
    screen->FillRect(VXRect{0, 1, 0, 1}, VXColour::FromRGBA(255, 255, 255, 255));
    screen->FillRect(VXRect{639, 640, 479, 480}, VXColour::FromRGBA(0, 0, 248, 255));
    ASSERT_TRUE(screen->Present());

    EXPECT_TRUE(SameColour(WindowPixel(5, 5), 0x000000u));      // letterbox
    EXPECT_TRUE(SameColour(WindowPixel(9, 500), 0x000000u));    // left border
    EXPECT_TRUE(SameColour(WindowPixel(1290, 500), 0x000000u)); // right border
    EXPECT_TRUE(SameColour(WindowPixel(640, 19), 0x000000u));   // top border
    EXPECT_TRUE(SameColour(WindowPixel(640, 980), 0x000000u));  // bottom border
    for (auto [x, y] : {std::pair{10, 20}, {11, 21}})
        EXPECT_TRUE(SameColour(WindowPixel(x, y), 0xFFFFFFu)); // 2 x 2 pixels
    EXPECT_TRUE(SameColour(WindowPixel(12, 20), 0xF80000u));
    EXPECT_TRUE(SameColour(WindowPixel(640, 500), 0xF80000u));
    EXPECT_TRUE(SameColour(WindowPixel(1289, 979), 0x0000F8u));
    EXPECT_TRUE(SameColour(WindowPixel(1288, 978), 0x0000F8u));

    // The mouse lands on the pixel shown under it.
    const VXPoint corner = screen->WindowToScreen(VXPoint{1289, 979});
    EXPECT_EQ(corner.x, 639);
    EXPECT_EQ(corner.y, 479);

    // A window smaller than the screen shrinks the picture, keeping 4:3.
    Resize(500, 240);
    EXPECT_EQ(screen->GetMapping().destination, (VXRect{90, 410, 0, 240}));
}

TEST_F(SDLScreenTest, PresentWaitsForEveryUnlockAndSkipsAnUnchangedPicture) {
    screen->FillRect(VXRect{0, 10, 0, 10}, VXColour::FromRGBA(255, 255, 255, 255));
    ASSERT_TRUE(screen->Lock(nullptr));
    ASSERT_TRUE(screen->Lock(nullptr));
    EXPECT_FALSE(screen->Present());
    screen->Unlock();
    EXPECT_FALSE(screen->Present());
    screen->Unlock();
    const uint32_t before = screen->GetPresentCount();
    EXPECT_TRUE(screen->Present());
    EXPECT_EQ(screen->GetPresentCount(), before + 1);
    EXPECT_TRUE(screen->Present()); // nothing dirty: the window is left alone
    EXPECT_EQ(screen->GetPresentCount(), before + 1);
    ASSERT_TRUE(screen->Clear()); // and after Clear everything is shown again
    EXPECT_TRUE(screen->Present());
    EXPECT_EQ(screen->GetPresentCount(), before + 2);
}

// The scene marks its cursor dirty on every tick; a picture that did not change must not be drawn again.
TEST_F(SDLScreenTest, DirtyButUnchangedPixelsAreNotDrawnAgain) {
    screen->FillRect(VXRect{0, 10, 0, 10}, VXColour::FromRGBA(255, 255, 255, 255));
    ASSERT_TRUE(screen->Present());
    const uint32_t before = screen->GetPresentCount();
    screen->AddDirtyRect(VXRect{0, 10, 0, 10}, false);
    EXPECT_TRUE(screen->Present());
    EXPECT_EQ(screen->GetPresentCount(), before);
    screen->AddDirtyRect(VXRect{0, 10, 0, 10}, false); // drawing only reaches dirty rectangles
    screen->FillRect(VXRect{0, 10, 0, 10}, VXColour::FromRGBA(255, 0, 0, 255));
    EXPECT_TRUE(screen->Present());
    EXPECT_EQ(screen->GetPresentCount(), before + 1);
}

// Only the rows that changed reach the window, in every scale: unchanged dirty rows and the rest of the
// window keep the picture they had.
TEST_F(SDLScreenTest, OnlyChangedRowsReachTheWindow) {
    const VXColour red = VXColour::FromRGBA(248, 0, 0, 255);
    const VXColour blue = VXColour::FromRGBA(0, 0, 248, 255);
    struct Case {
        int windowWidth, windowHeight; // 0: the screen's own size
        VXRect destination;
    };
    // At its size, at twice its size, and reduced, where the picture is smoothed and stretched whole.
    const Case cases[] = {
        {0, 0, {0, 640, 0, 480}}, {1300, 1000, {10, 1290, 20, 980}}, {500, 240, {90, 410, 0, 240}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windowWidth);
        if (c.windowWidth > 0) Resize(c.windowWidth, c.windowHeight);
        ASSERT_EQ(screen->GetMapping().destination, c.destination);
        ASSERT_TRUE(screen->Clear());
        ASSERT_TRUE(screen->Present());
        EXPECT_EQ(screen->GetLastPresentedAreas(), (std::vector<VXRect>{{0, 640, 0, 480}}));

        screen->AddDirtyRect(VXRect{0, 640, 0, 480}, false);
        screen->FillRect(VXRect{0, 640, 200, 480}, red);
        screen->FillRect(VXRect{0, 640, 300, 302}, blue);
        ASSERT_TRUE(screen->Present());
        EXPECT_EQ(screen->GetLastPresentedAreas(), (std::vector<VXRect>{{0, 640, 200, 480}}));

        // A window pixel in the middle of a screen pixel's block.
        const auto shown = [&](int x, int y) {
            const VXRect& d = c.destination;
            return WindowPixel(d.left + (2 * x + 1) * d.Width() / 1280,
                               d.top + (2 * y + 1) * d.Height() / 960);
        };
        const uint32_t before = screen->GetPresentCount();
        screen->AddDirtyRect(VXRect{0, 640, 0, 480}, false);
        screen->FillRect(VXRect{0, 640, 0, 100}, blue);
        screen->FillRect(VXRect{0, 640, 200, 480}, red); // dirty, drawn again, unchanged
        screen->FillRect(VXRect{0, 640, 300, 302}, blue);
        ASSERT_TRUE(screen->Present());
        EXPECT_EQ(screen->GetPresentCount(), before + 1);
        EXPECT_EQ(screen->GetLastPresentedAreas(), (std::vector<VXRect>{{0, 640, 0, 100}}));
        EXPECT_TRUE(SameColour(shown(320, 50), 0x0000F8u));
        EXPECT_TRUE(SameColour(shown(320, 150), 0x000000u));
        EXPECT_TRUE(SameColour(shown(320, 250), 0xF80000u));
        EXPECT_TRUE(SameColour(shown(320, 400), 0xF80000u));
        if (c.destination.left > 0) {
            EXPECT_TRUE(SameColour(WindowPixel(c.destination.left - 1, 100), 0u));
        }
    }
}

// The window is drawn at the display's pace: a change soon after a picture waits, kept, for a later
// Present instead of being lost.
TEST_F(SDLScreenTest, ChangesBetweenPicturesWaitForTheNextOne) {
    screen->SetPresentInterval(40);
    screen->FillRect(VXRect{0, 10, 0, 10}, VXColour::FromRGBA(255, 255, 255, 255));
    ASSERT_TRUE(screen->Present());
    const uint32_t before = screen->GetPresentCount();
    screen->AddDirtyRect(VXRect{0, 10, 0, 10}, false);
    screen->FillRect(VXRect{0, 10, 0, 10}, VXColour::FromRGBA(255, 0, 0, 255));
    EXPECT_TRUE(screen->Present());
    EXPECT_EQ(screen->GetPresentCount(), before) << "too soon: the picture waits";
    SDL_Delay(50);
    EXPECT_TRUE(screen->Present());
    EXPECT_EQ(screen->GetPresentCount(), before + 1) << "the waiting change is shown";
}

// A caller told that no picture is due may leave the cleared dirty rectangles undrawn: the Present after
// that answer shows nothing, even when its time has come, and the next drawn tick shows the changes.
TEST_F(SDLScreenTest, APictureNotDueIsNeverShownHalfDrawn) {
    screen->SetPresentInterval(40);
    screen->FillRect(VXRect{0, 10, 0, 10}, VXColour::FromRGBA(255, 255, 255, 255));
    ASSERT_TRUE(screen->Present());
    const uint32_t before = screen->GetPresentCount();
    EXPECT_FALSE(screen->IsPictureDue());
    screen->AddDirtyRect(VXRect{0, 10, 0, 10}, true); // cleared; its drawing was left for later
    SDL_Delay(50);
    EXPECT_TRUE(screen->Present());
    EXPECT_EQ(screen->GetPresentCount(), before) << "the cleared rectangle waits for its drawing";
    EXPECT_TRUE(SameColour(WindowPixel(5, 5), 0xFFFFFFu));
    ASSERT_TRUE(screen->IsPictureDue());
    screen->FillRect(VXRect{0, 10, 0, 10}, VXColour::FromRGBA(248, 0, 0, 255));
    EXPECT_TRUE(screen->Present());
    EXPECT_EQ(screen->GetPresentCount(), before + 1);
    EXPECT_TRUE(SameColour(WindowPixel(5, 5), 0xF80000u));
}

TEST_F(SDLScreenTest, CursorIsHiddenAndShownOncePerChange) {
    screen->ShowCursor(false);
    screen->ShowCursor(false);
    EXPECT_TRUE(screen->IsCursorHidden());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    screen->ShowCursor(true);
    EXPECT_FALSE(screen->IsCursorHidden());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(SDLScreenTest, FullScreenFillsTheDesktopKeepingTheShape) {
    ASSERT_TRUE(screen->ToggleFullScreen());
    EXPECT_TRUE(screen->IsFullScreen());
    EXPECT_NE(SDL_GetWindowFlags(screen->GetWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    const VXWindowMapping expected =
        VXComputeWindowMapping(desktop.w, desktop.h, desktop.w, desktop.h, VXWindowMode::FullScreen);
    EXPECT_EQ(screen->GetMapping().destination, expected.destination);
    ASSERT_TRUE(screen->ToggleFullScreen());
    EXPECT_FALSE(screen->IsFullScreen());
}

// Events built by hand go through the pump exactly as SDL would deliver them.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    event.key.repeat = repeat;
    return event;
}

SDL_Event TextEvent(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof(event.text.text) - 1);
    return event;
}

TEST_F(SDLScreenTest, PumpTranslatesKeysAndTextAsTheWindowProcedureDoes) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> input;
        std::vector<VXEvent> expected;
    };
    const Case cases[] = {
        {"F5 down and up",
         {KeyEvent(SDL_KEYDOWN, SDLK_F5), KeyEvent(SDL_KEYUP, SDLK_F5)},
         {{9, 272}, {10, 272}}},
        {"arrows, shift, ctrl",
         {KeyEvent(SDL_KEYDOWN, SDLK_LEFT), KeyEvent(SDL_KEYDOWN, SDLK_RSHIFT),
          KeyEvent(SDL_KEYUP, SDLK_LCTRL)},
         {{9, 259}, {9, 261}, {10, 260}}},
        {"a letter key gives nothing, its text does",
         {KeyEvent(SDL_KEYDOWN, SDLK_a), TextEvent("a")},
         {{9, 97}}},
        {"Latin-1 text is a signed byte, the rest is dropped",
         {TextEvent("\xC3\xA9\xE2\x82\xAC!")},
         {{9, -23}, {9, 33}}},
        {"control keys type their characters",
         {KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE), KeyEvent(SDL_KEYDOWN, SDLK_RETURN),
          KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), KeyEvent(SDL_KEYUP, SDLK_RETURN)},
         {{9, 8}, {9, 13}, {9, 27}}},
        {"Alt+Enter is F7, once per press",
         {KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT), KeyEvent(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, 1),
          KeyEvent(SDL_KEYUP, SDLK_RETURN, KMOD_LALT)},
         {{9, 274}, {10, 274}}},
    };
    for (const Case& c : cases) {
        for (const SDL_Event& event : c.input) EXPECT_TRUE(Pump().HandleEvent(event)) << c.name;
        EXPECT_EQ(Drain(), c.expected) << c.name;
    }
}

TEST_F(SDLScreenTest, PumpMapsTheMouseAndHandlesWindowEvents) {
    Resize(1300, 1000);
    Drain();
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 5; // over the left border: a negative screen x
    motion.motion.y = 21;
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_RIGHT;
    Pump().HandleEvent(motion);
    Pump().HandleEvent(press);
    const std::vector<VXEvent> events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, VXEVENT_MOUSE_MOVE);
    const VXPoint point = VXMousePosition(events[0].param);
    EXPECT_EQ(point.x, -3);
    EXPECT_EQ(point.y, 0);
    EXPECT_EQ(events[1], (VXEvent{VXEVENT_RIGHT_DOWN, 0}));

    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    window.window.windowID = screen->GetWindowId();
    window.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Pump().HandleEvent(window);
    window.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Pump().HandleEvent(window);
    EXPECT_EQ(Drain(), (std::vector<VXEvent>{{11, 0}, {12, 0}}));

    screen->ClearDirtyRegion();
    window.window.event = SDL_WINDOWEVENT_EXPOSED;
    Pump().HandleEvent(window);
    EXPECT_EQ(screen->GetDirtyRegion().count, 1); // the whole screen is to be drawn again

    window.window.event = SDL_WINDOWEVENT_CLOSE;
    Pump().HandleEvent(window);
    EXPECT_TRUE(game.quitRequested);
    EXPECT_FALSE(screen->IsCreated());
    EXPECT_EQ(screen->GetWindow(), nullptr);
}

TEST_F(SDLScreenTest, QuitMessageEndsDispatching) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    EXPECT_TRUE(Pump().IsMessagePending());
    int32_t code = -1;
    EXPECT_FALSE(Pump().DispatchPending(&code));
    EXPECT_EQ(code, 0);
}

} // namespace
