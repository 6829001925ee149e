/*
 * Opens the window and paints a fixed diagnostic pattern using only the screen's own fill, line,
 * rectangle and bevel operations. Init must run first; if the screen is missing or cannot be
 * created, it sets the failed flag and asks to quit. Each ProcessEvents call drains the queue,
 * moving the marker by marking its old and new boxes dirty. It then repaints the whole pattern
 * only when the dirty region is non-empty, and presents every tick. DrawPattern is static and
 * relies on drawing being clipped to the dirty region, so a full repaint changes only dirty
 * pixels.
 */
#include "platform/sdl/test_pattern_game.h"

#include "base/globals.h"
#include "engine/event.h"
#include "engine/input.h"
#include "render/screen.h"

#include <cstdio>

namespace {

// Every colour built here is opaque; the one translucent fill builds its colour directly.
VXColour Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return VXColour::FromRGBA(r, g, b, 255);
}

} // namespace

bool VXTestPatternGame::Init() {
    VXScreen2D* screen = VXGetScreen();
    VXScreenSettings settings;
    settings.fullScreen = startFullScreen;
    // A null screen and a failed Create are handled alike: a message on stderr, failed set for
    // HasFailed, and a quit request so the loop ends.
    if (screen == nullptr || !screen->Create(&settings, "Tessarine")) {
        std::fprintf(stderr, "tessarine: the window could not be opened\n");
        failed = true;
        RequestQuit();
        return false;
    }
    return true;
}

VXRect VXTestPatternGame::MarkerRect(const VXPoint& marker) {
    // A 17 x 17 box around the marker with exclusive right and bottom edges: for marker (320, 240)
    // it covers x 312..328 and y 232..248.
    return VXRect{marker.x - 8, marker.x + 9, marker.y - 8, marker.y + 9};
}

void VXTestPatternGame::DrawPattern(VXScreen2D& screen, const VXPoint& marker) {
    const int32_t w = screen.GetWidth();
    const int32_t h = screen.GetHeight();
    // The background covers the whole screen, so any dirty area is fully repainted before the
    // details go on top.
    screen.FillRect(VXRect{0, w, 0, h}, Rgb(16, 40, 44));

    // Colour bars across the top.
    const VXColour bars[] = {Rgb(255, 255, 255), Rgb(255, 255, 0), Rgb(0, 255, 255), Rgb(0, 255, 0),
                             Rgb(255, 0, 255),   Rgb(255, 0, 0),   Rgb(0, 0, 255),   Rgb(0, 0, 0)};
    // Edges come from i*w/8 and (i+1)*w/8, so neighbouring bars share an edge and the eight cover
    // the full width even when w is not a multiple of 8; at w 640 each bar is 80 pixels wide.
    for (int32_t i = 0; i < 8; ++i) screen.FillRect(VXRect{i * w / 8, (i + 1) * w / 8, 0, 120}, bars[i]);
    // A grey ramp in 32 steps: every step of the 5-bit channels.
    for (int32_t i = 0; i < 32; ++i) {
        // Spreads 0..255 over the steps: i 0 gives 0, i 16 gives 131, i 31 gives 255.
        const uint32_t v = static_cast<uint32_t>(i * 255 / 31);
        screen.FillRect(VXRect{i * w / 32, (i + 1) * w / 32, 120, 150}, Rgb(v, v, v));
    }
    // One-pixel checkerboard: even scaling keeps it crisp, uneven scaling shows at once.
    for (int32_t y = 170; y < 234; ++y) {
        // Odd rows start one column later, so the lit pixels alternate both across and down.
        for (int32_t x = 24 + (y & 1); x < 88; x += 2)
            screen.FillRect(VXRect{x, x + 1, y, y + 1}, Rgb(255, 255, 255));
    }
    // Frames the checkerboard, starting one pixel left of and above it.
    screen.DrawRect(VXRect{23, 88, 169, 234}, Rgb(200, 160, 90));
    // Nested rectangles and a bevelled panel in bronze and teal.
    for (int32_t i = 0; i < 6; ++i) {
        // Each step moves every edge 8 pixels inward and raises green by 20, from 140 at i 0 to
        // 240 at i 5.
        screen.DrawRect(VXRect{120 + i * 8, 280 - i * 8, 170 + i * 8, 300 - i * 8},
                        Rgb(200, static_cast<uint32_t>(140 + i * 20), 60));
    }
    screen.DrawBevel(VXRect{320, 600, 170, 300}, Rgb(30, 100, 110), Rgb(120, 210, 210), Rgb(5, 30, 35));
    // The only fill here with an alpha below 255.
    screen.FillRect(VXRect{360, 560, 210, 260}, VXColour::FromRGBA(240, 220, 180, 128));
    // Lines: a fan from the lower left corner and both diagonals of the lower band.
    for (int32_t i = 0; i <= 8; ++i)
        screen.DrawLine(VXPoint{0, h - 1}, VXPoint{i * 40, 320}, Rgb(230, 200, 120));
    screen.DrawLine(VXPoint{340, 320}, VXPoint{w - 1, h - 1}, Rgb(120, 220, 120));
    screen.DrawLine(VXPoint{340, h - 1}, VXPoint{w - 1, 320}, Rgb(120, 220, 120));
    // The outermost pixels, so a cut-off edge is easy to see.
    screen.DrawHLine(0, 0, w - 1, Rgb(255, 64, 64));
    screen.DrawHLine(h - 1, 0, w - 1, Rgb(255, 64, 64));
    screen.DrawVLine(0, 0, h - 1, Rgb(255, 64, 64));
    screen.DrawVLine(w - 1, 0, h - 1, Rgb(255, 64, 64));
    // The mouse marker, kept inside its dirty rectangle.
    const VXRect m = MarkerRect(marker);
    // Both arms stay within MarkerRect, so the cross never reaches outside the box that
    // ProcessEvents marks dirty.
    screen.FillRect(VXRect{m.left, m.right, marker.y, marker.y + 1}, Rgb(255, 255, 0));
    screen.FillRect(VXRect{marker.x, marker.x + 1, m.top, m.bottom}, Rgb(255, 255, 0));
}

void VXTestPatternGame::ProcessEvents(VXEventQueue& queue) {
    VXScreen2D* screen = VXGetScreen();
    while (!queue.Empty()) {
        const VXEvent event = queue.Pop();
        switch (event.type) {
        case VXEVENT_MOUSE_MOVE: {
            const VXPoint point = VXMousePosition(event.param);
            VXMouse().x = point.x;
            VXMouse().y = point.y;
            if (screen != nullptr) {
                // The old box is marked before marker changes and the new one after, so the next
                // repaint erases the cross where it was and draws it where it now is.
                screen->AddDirtyRect(MarkerRect(marker), false);
                marker = point;
                screen->AddDirtyRect(MarkerRect(marker), false);
            }
            break;
        }
        case VXEVENT_KEY_DOWN:
            if (event.param == VXKEY_F7 && screen != nullptr) screen->ToggleFullScreen();
            break;
        case VXEVENT_DEACTIVATED:
            inactive = true;
            break;
        case VXEVENT_ACTIVATED:
            inactive = false;
            break;
        default:
            break;
        }
    }
    if (screen == nullptr || !screen->IsCreated()) return;
    // With nothing dirty, no drawing happens and drawCount is unchanged, so GetDrawCount counts
    // only ticks that painted.
    if (screen->GetDirtyRegion().count > 0) {
        DrawPattern(*screen, marker);
        ++drawCount;
    }
    // Present runs on every tick with a created screen, even when nothing was painted.
    screen->Present();
}
