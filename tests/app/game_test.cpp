/*
 * Tests MQGame's scene switching through the GameTest fixture: random and explicit transition
 * kinds, the transition's timing, the pixels of a half-finished transition of each of the four
 * kinds, input while a transition runs, the full-screen toggle, the sound key, and deactivation
 * and activation. Each test drives the game with Tick, whose argument accumulates into the
 * transition's elapsed time, and reads what the current picture scene saw through Record(). The
 * pictures' pixels carry a tag for the old or new picture OR'd with their line number, so a
 * frame's pixels tell which source line each screen line shows.
 */
#include "support/game_fixture.h"

#include <cmath>
#include <numbers>
#include <set>

#include "base/random.h"

namespace {

TEST_F(GameTest, RandomTransitionPicksEveryKind) {
    // A fixed seed makes the counts reproducible; 4000 draws give 1000 per kind, allowed off by
    // 150.
    VXGetRandom().Seed(2024);
    std::vector<int32_t> counts(4, 0);
    for (int i = 0; i < 4000; ++i) {
        // A kind of -1 asks the game to pick one at random.
        game.RequestScene("Picture", "old", -1);
        const int32_t kind = game.GetRequestedTransition();
        ASSERT_GE(kind, 0);
        ASSERT_LE(kind, 3);
        ++counts[static_cast<size_t>(kind)];
    }
    // Equal chances: each kind near a quarter of the draws.
    for (int32_t count : counts) EXPECT_NEAR(count, 1000, 150);
    // An explicit kind is taken as given, and the request stays pending until a tick handles it.
    game.RequestScene("Picture", "old", 2);
    EXPECT_EQ(game.GetRequestedTransition(), 2);
    EXPECT_TRUE(game.IsSwitchPending());
}

TEST_F(GameTest, TransitionWaitsTwoTicksThenLastsOneSecond) {
    OpenScreen(false);
    game.RequestScene("Picture", "old", 0);
    // The first tick after a request performs the switch and starts the transition at elapsed 0.
    Tick(10); // the switch
    ASSERT_TRUE(game.IsTransitionRunning());
    ASSERT_NE(game.GetScene(), nullptr);
    EXPECT_EQ(Record().updates, 1); // only the first picture's Update(0)
    EXPECT_EQ(game.GetTransitionElapsed(), 0.0f);
    // The second tick still does not advance the transition.
    Tick(10);
    EXPECT_EQ(game.GetTransitionElapsed(), 0.0f);
    // From the third tick the time accumulates: 400.
    Tick(400);
    EXPECT_FLOAT_EQ(game.GetTransitionElapsed(), 400.0f);
    // 400 + 599 = 999, one short of the full length.
    Tick(599);
    EXPECT_TRUE(game.IsTransitionRunning());
    EXPECT_EQ(Record().updates, 1); // the scene waits while the page turns
    // Reaching 1000 ends the transition, and that same tick updates and draws the new scene.
    Tick(1);
    EXPECT_FALSE(game.IsTransitionRunning());
    EXPECT_EQ(Record().updates, 2);
    EXPECT_EQ(Record().draws, 2);
}

TEST_F(GameTest, FailedSceneCreationKeepsTheCurrentScene) {
    OpenScreen(false);
    ShowScene("old");
    VXEntity2DScene* before = game.GetScene();
    // An unknown type drops the request and the current scene stays.
    game.RequestScene("Picture", "nosuchtype", 1);
    Tick(10);
    EXPECT_EQ(game.GetScene(), before);
    EXPECT_FALSE(game.IsSwitchPending());
    // Only scenes can become current.
    Define("class 2DGUIElement\ntype widget\n");
    game.RequestScene("2DGUIElement", "widget", 1);
    Tick(10);
    EXPECT_EQ(game.GetScene(), before);
}

// Computes the source line for offset i into a fold starting at line p, using the same arithmetic
// as MQGame::CurlSourceLine with a band of kCurlBand lines. With a band of 50: i = 0 gives p +
// 100, i = 25 gives acos(0) = pi/2, so 25, hence p + 75; the cast truncates, and the result is
// clamped to the last line.
int32_t Curl(int32_t p, int32_t i, int32_t lines) {
    const int32_t band = MQGame::kCurlBand;
    const int32_t line =
        p + 2 * band - static_cast<int32_t>(std::acos(1.0 - 2.0 * i / band) / std::numbers::pi * band);
    return std::min(line, lines - 1);
}

// Which picture and which line a pixel of the mid-point frame must show.
struct Expected {
    // A tag of 0 means the pixel must be cleared to 0.
    uint16_t tag; // 0: cleared
    int32_t line;
};

struct KindCase {
    int32_t kind;
    // Captureless lambdas below convert to this pointer.
    Expected (*at)(int32_t line); // by row (kinds 0, 1) or column (kinds 2, 3)
};

// At f = 0.5 the fold is at row 240 or column 320 for every kind.
const KindCase kKindCases[] = {
    {0,
     [](int32_t y) -> Expected {
         // Kind 0: new picture above the fold, one cleared row at 239, the curled new picture on
         // rows 240 to 289, the old picture below.
         if (y < 239) return {kNewTag, y};
         if (y == 239) return {0, 0};
         if (y < 290) return {kNewTag, Curl(240, y - 240, 480)};
         return {kOldTag, y};
     }},
    {1,
     [](int32_t y) -> Expected {
         // Kind 1 swaps the old and new pictures on the flat parts; the curl still shows the new
         // picture.
         if (y < 239) return {kOldTag, y};
         if (y == 239) return {0, 0};
         if (y < 290) return {kNewTag, Curl(240, y - 240, 480)};
         return {kNewTag, y};
     }},
    {2,
     [](int32_t x) -> Expected {
         // Column kinds have no cleared line; kind 3 mirrors kind 2 with the pictures exchanged.
         if (x < 320) return {kOldTag, x};
         if (x < 370) return {kNewTag, Curl(320, x - 320, 640)};
         return {kNewTag, x};
     }},
    {3,
     [](int32_t x) -> Expected {
         if (x < 320) return {kNewTag, x};
         if (x < 370) return {kOldTag, Curl(320, x - 320, 640)};
         return {kOldTag, x};
     }},
};

TEST_F(GameTest, TransitionFrameAtMidPoint) {
    OpenScreen(false);
    // Fixed points of the curl: the fold's first line shows two bands further, the middle 75 further.
    EXPECT_EQ(MQGame::CurlSourceLine(240, 0, 50, 480), 340);
    EXPECT_EQ(MQGame::CurlSourceLine(240, 25, 50, 480), 315);
    // 440 + 100 = 540 is clamped to the last of 480 lines.
    EXPECT_EQ(MQGame::CurlSourceLine(440, 0, 50, 480), 479);

    for (const KindCase& test : kKindCases) {
        SCOPED_TRACE("kind " + std::to_string(test.kind));
        const bool columns = test.kind >= 2;
        ShowScene(columns ? "oldcols" : "old");
        game.RequestScene("Picture", columns ? "newcols" : "new", test.kind);
        // Switch, wait, then 500 of the 1000: the transition's mid-point.
        Tick(10);
        Tick(10);
        Tick(500);
        ASSERT_TRUE(game.IsTransitionRunning());
        const int32_t lines = columns ? 640 : 480;
        for (int32_t line = 0; line < lines; ++line) {
            const Expected expected = test.at(line);
            // The wanted pixel is the picture's tag OR'd with its line number.
            const uint16_t want = expected.tag == 0 ? 0 : static_cast<uint16_t>(expected.tag | expected.line);
            // Check both ends across the line.
            const uint16_t first = columns ? screen.Pixel(line, 0) : screen.Pixel(0, line);
            // The screen is 640 x 480, so columns are checked at rows 0 and 479, rows at columns 0
            // and 639.
            const uint16_t last = columns ? screen.Pixel(line, 479) : screen.Pixel(639, line);
            ASSERT_EQ(first, want) << "line " << line;
            ASSERT_EQ(last, want) << "line " << line;
        }
        // The remaining 500 ends the transition so the next kind starts from a settled scene.
        Tick(500);
        ASSERT_FALSE(game.IsTransitionRunning());
    }
}

TEST_F(GameTest, MouseButtonsWaitForTheTransitionKeysDoNot) {
    OpenScreen(false);
    ShowScene("old");
    game.RequestScene("Picture", "new", 0);
    Tick(10);
    // The event packs y in the high 16 bits and x in the low: x 20, y 30.
    Push(VXEVENT_MOUSE_MOVE, (30 << 16) | 20);
    Push(VXEVENT_LEFT_DOWN);
    Push(VXEVENT_RIGHT_UP);
    Push(VXEVENT_KEY_DOWN, 'a');
    Push(VXEVENT_KEY_UP, VXKEY_LEFT);
    Tick(10);
    // During the transition keys reach the scene, while the button presses only change the VXMouse
    // state.
    EXPECT_EQ(Record().input, (std::vector<std::string>{"key97", "keyup259"}));
    EXPECT_EQ(VXMouse().leftButton, 1);
    EXPECT_EQ(VXMouse().x, 20);
    EXPECT_EQ(VXMouse().y, 30);

    Tick(1000);
    ASSERT_FALSE(game.IsTransitionRunning());
    Push(VXEVENT_LEFT_UP);
    Push(VXEVENT_RIGHT_DOWN);
    Tick(10);
    // The buttons pressed during the transition are not delivered afterwards; only the new up and
    // down arrive.
    EXPECT_EQ(Record().input, (std::vector<std::string>{"key97", "keyup259", "up1", "down2"}));
    EXPECT_EQ(VXMouse().leftButton, 0);
    EXPECT_EQ(VXMouse().rightButton, 1);
}

TEST_F(GameTest, FullScreenSwitchOnlyOnceLoadedAndSettled) {
    OpenScreen(false);
    ShowScene("old");
    // F7 while the game is still loading leaves the window as it is.
    Push(VXEVENT_KEY_DOWN, VXKEY_F7);
    Tick(10);
    EXPECT_FALSE(screen.IsFullScreen()); // still loading
    EXPECT_EQ(MQGetOptions().fullScreen, 1);

    game.loadingDone = true;
    game.RequestScene("Picture", "new", 0);
    // F7 while a switch is pending, and again while the transition runs, is ignored.
    Push(VXEVENT_KEY_DOWN, VXKEY_F7); // the switch is pending
    Tick(10);
    Push(VXEVENT_KEY_DOWN, VXKEY_F7); // the transition runs
    Tick(10);
    EXPECT_FALSE(screen.IsFullScreen());
    Tick(1000);

    // Once loaded and settled, F7 switches to full screen and raises the mode-switch flag.
    Push(VXEVENT_KEY_DOWN, VXKEY_F7);
    Tick(10);
    EXPECT_TRUE(screen.IsFullScreen());
    EXPECT_EQ(MQGetOptions().fullScreen, 1);
    EXPECT_TRUE(MQGetModeSwitchFlag());
    Push(VXEVENT_KEY_DOWN, VXKEY_F7);
    Tick(10);
    EXPECT_FALSE(screen.IsFullScreen());
    EXPECT_EQ(MQGetOptions().fullScreen, 0);
    for (const std::string& input : Record().input) EXPECT_NE(input, "key274");

    // The switch's own deactivation is ignored, the next one is not.
    Push(VXEVENT_DEACTIVATED);
    Tick(10);
    EXPECT_FALSE(game.inactive);
    EXPECT_FALSE(MQGetModeSwitchFlag());
    Push(VXEVENT_DEACTIVATED);
    Tick(10);
    EXPECT_TRUE(game.inactive);
}

TEST_F(GameTest, F5FlipsSoundAndReachesTheScene) {
    OpenScreen(false);
    ShowScene("old");
    Push(VXEVENT_KEY_DOWN, VXKEY_F5);
    Tick(10);
    // F5 turns sound off in the options and in the sound manager and still reaches the scene as a
    // key.
    EXPECT_EQ(MQGetOptions().soundOn, 0);
    EXPECT_FALSE(sound.IsSoundEnabled());
    EXPECT_EQ(Record().input, (std::vector<std::string>{"key272"}));

    // Shutdown stores the sound setting as "Music On", shows the cursor again and releases the
    // scene.
    game.Shutdown();
    int32_t stored = -1;
    ASSERT_TRUE(settings.Open());
    ASSERT_TRUE(settings.GetInt("Music On", &stored));
    EXPECT_EQ(stored, 0);
    EXPECT_FALSE(screen.IsCursorHidden());
    EXPECT_EQ(game.GetScene(), nullptr);
}

TEST_F(GameTest, DeactivationInFullScreenMinimisesAndActivationRepaints) {
    OpenScreen(true);
    ShowScene("blank");
    screen.ShowCursor(false);
    // In full screen a deactivation minimises the window and shows the cursor; activation restores
    // both.
    Push(VXEVENT_DEACTIVATED);
    Tick(10);
    EXPECT_TRUE(game.inactive);
    EXPECT_TRUE(screen.IsMinimised());
    EXPECT_FALSE(screen.IsCursorHidden());

    Push(VXEVENT_ACTIVATED);
    Tick(10);
    EXPECT_FALSE(game.inactive);
    EXPECT_FALSE(screen.IsMinimised());
    EXPECT_TRUE(screen.IsCursorHidden());
    // The whole screen was presented again.
    const VXDirtyRegion& region = screen.lastPresentedRegion;
    ASSERT_GE(region.count, 1);
    // The union of the presented rectangles must cover the whole 640 x 480 screen.
    VXRect bounds = region.rects[0];
    for (int32_t i = 1; i < region.count; ++i) {
        bounds.left = std::min(bounds.left, region.rects[i].left);
        bounds.right = std::max(bounds.right, region.rects[i].right);
        bounds.top = std::min(bounds.top, region.rects[i].top);
        bounds.bottom = std::max(bounds.bottom, region.rects[i].bottom);
    }
    EXPECT_EQ(bounds, (VXRect{0, 640, 0, 480}));
}

TEST_F(GameTest, InactiveTickOnlyUpdatesSound) {
    OpenScreen(false);
    ShowScene("old");
    Push(VXEVENT_DEACTIVATED);
    Tick(10);
    ASSERT_TRUE(game.inactive);
    // Windowed, a deactivation leaves the window up.
    EXPECT_FALSE(screen.IsMinimised()); // windowed: the window stays
    const int32_t soundUpdates = sound.updates;
    const int32_t presents = screen.presentCalls;
    // Inactive ticks update only the sound: no present, no scene update or draw.
    Tick(10);
    Tick(10);
    EXPECT_EQ(sound.updates, soundUpdates + 2);
    EXPECT_EQ(screen.presentCalls, presents);
    EXPECT_EQ(Record().updates, 0);
    EXPECT_EQ(Record().draws, 0);
    // A second deactivation changes nothing; activation resumes the scene.
    Push(VXEVENT_DEACTIVATED);
    Push(VXEVENT_ACTIVATED);
    Tick(10);
    EXPECT_EQ(Record().updates, 1);
    EXPECT_EQ(screen.presentCalls, presents + 1);
}

TEST_F(GameTest, FullScreenClampsTheMouse) {
    OpenScreen(true);
    // x 700 clamps to 640, and y -10 clamps to 0; the system cursor is moved to the clamped point
    // too.
    Push(VXEVENT_MOUSE_MOVE, (0xFFF6 << 16) | 700); // y = -10 as a signed half
    Tick(10);
    EXPECT_EQ(VXMouse().x, 640);
    EXPECT_EQ(VXMouse().y, 0);
    VXPoint cursor;
    screen.GetCursorPos(cursor);
    EXPECT_EQ(cursor.x, 640);
    EXPECT_EQ(cursor.y, 0);
}

TEST_F(GameTest, WithoutSceneTicksOnlySoundAndPresent) {
    OpenScreen(false);
    // Without a scene a tick still updates the sound and presents once.
    Tick(10);
    EXPECT_EQ(sound.updates, 1);
    EXPECT_EQ(screen.presentCalls, 1);
}

} // namespace
