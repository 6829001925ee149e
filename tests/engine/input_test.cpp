/*
 * Checks how platform input becomes engine events: special keys, characters, mouse moves, buttons
 * and activation. Also checks that VXEventQueue pops first in, first out.
 */
#include "engine/event.h"
#include "engine/input.h"

#include <gtest/gtest.h>

namespace {

TEST(InputTest, SpecialKeysMapToEngineCodes) {
    struct Case {
        VXInputKey key;
        int32_t code;
    };
    // Function keys follow F1 at 268, so Fn is 267 + n: F5 is 272, F7 is 274 and F12 is 279.
    const Case cases[] = {
        {VXInputKey::Up, 256},   {VXInputKey::Down, 257},  {VXInputKey::Right, 258}, {VXInputKey::Left, 259},
        {VXInputKey::Ctrl, 260}, {VXInputKey::Shift, 261}, {VXInputKey::F1, 268},    {VXInputKey::F5, 272},
        {VXInputKey::F7, 274},   {VXInputKey::F12, 279},
    };
    for (const Case& c : cases) {
        const auto down = VXKeyEvent(c.key, true);
        const auto up = VXKeyEvent(c.key, false);
        ASSERT_TRUE(down.has_value());
        ASSERT_TRUE(up.has_value());
        EXPECT_EQ(*down, (VXEvent{9, c.code}));
        EXPECT_EQ(*up, (VXEvent{10, c.code}));
    }
}

TEST(InputTest, OtherKeysGiveNoKeyEventButTheirCharacterDoes) {
    EXPECT_FALSE(VXKeyEvent(VXInputKey::Other, true).has_value());
    EXPECT_FALSE(VXKeyEvent(VXInputKey::Other, false).has_value());
    // A character shares type 9 with key-down, but key codes start at 256, above any signed byte.
    EXPECT_EQ(VXCharacterEvent('a'), (VXEvent{9, 'a'}));
}

TEST(InputTest, CharactersAreSignedBytes) {
    struct Case {
        uint32_t code;
        int32_t param;
    };
    // Only the low byte is kept and read as signed: 0x80 gives -128, and 0x1E9 drops to 0xE9,
    // giving -23.
    const Case cases[] = {{'Z', 90}, {0x7F, 127}, {0x80, -128}, {0xE9, -23}, {0xFF, -1}, {0x1E9, -23}};
    for (const Case& c : cases) EXPECT_EQ(VXCharacterEvent(c.code), (VXEvent{9, c.param})) << c.code;
}

TEST(InputTest, MousePositionRoundTripsThroughSignedHalves) {
    // x sits in the low 16 bits and y in the high 16 bits, so (3, 2) packs to 0x00020003; each
    // half is signed, which lets -32768 to 32767 round-trip.
    EXPECT_EQ(VXMouseMoveEvent(3, 2), (VXEvent{2, 0x00020003}));
    const VXPoint cases[] = {{0, 0}, {639, 479}, {-5, 100}, {100, -7}, {-32768, 32767}, {-1, -1}};
    for (const VXPoint& p : cases) {
        const VXEvent event = VXMouseMoveEvent(p.x, p.y);
        EXPECT_EQ(event.type, 2);
        const VXPoint back = VXMousePosition(event.param);
        EXPECT_EQ(back.x, p.x);
        EXPECT_EQ(back.y, p.y);
    }
}

TEST(InputTest, ButtonsAndActivation) {
    EXPECT_EQ(VXMouseButtonEvent(VXMouseButton::Left, true).type, 3);
    EXPECT_EQ(VXMouseButtonEvent(VXMouseButton::Left, false).type, 4);
    EXPECT_EQ(VXMouseButtonEvent(VXMouseButton::Right, true).type, 5);
    EXPECT_EQ(VXMouseButtonEvent(VXMouseButton::Right, false).type, 6);
    EXPECT_EQ(VXMouseButtonEvent(VXMouseButton::Middle, true).type, 7);
    EXPECT_EQ(VXMouseButtonEvent(VXMouseButton::Middle, false).type, 8);
    EXPECT_EQ(VXActivationEvent(false).type, 11);
    EXPECT_EQ(VXActivationEvent(true).type, 12);
}

TEST(EventQueueTest, FirstInFirstOut) {
    VXEventQueue queue;
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.Pop(), VXEvent{}); // empty queue answers a blank event
    queue.Push({1, 0});
    queue.Push({2, 5});
    queue.Push({9, 272});
    EXPECT_EQ(queue.Size(), 3u);
    // Front reads without removing; Clear then drops the {9, 272} still queued.
    EXPECT_EQ(queue.Front(), (VXEvent{1, 0}));
    EXPECT_EQ(queue.Pop(), (VXEvent{1, 0}));
    EXPECT_EQ(queue.Pop(), (VXEvent{2, 5}));
    queue.Clear();
    EXPECT_TRUE(queue.Empty());
    EXPECT_EQ(queue.Size(), 0u);
}

} // namespace
