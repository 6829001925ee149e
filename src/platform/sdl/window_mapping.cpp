/*
 * Computes where the fixed-size picture lands in the drawable, and converts points between window
 * coordinates and picture pixels through that placement. VXComputeWindowMapping fills a
 * VXWindowMapping; VXWindowToScreen and VXScreenToWindow read only that struct, so both directions
 * agree with what was presented from it. Edges are rounded through ScaleRound, while the point
 * conversions use doubles sampled at pixel centres and then floored.
 */
#include "platform/sdl/window_mapping.h"

#include <cmath>

namespace {

// a * b / c rounded to nearest, without overflow for window-sized values.
int32_t ScaleRound(int64_t a, int64_t b, int64_t c) {
    // A zero divisor gives 0. Products are taken in 64 bits and rounded half away from zero: 5 * 1
    // / 2 gives 3, and -5 * 1 / 2 gives -3.
    if (c == 0) return 0;
    const int64_t product = a * b;
    return static_cast<int32_t>(product >= 0 ? (product + c / 2) / c : -((-product + c / 2) / c));
}

// The largest rectangle of the screen's aspect inside width x height, centred.
VXRect FitKeepingAspect(int32_t width, int32_t height, int32_t screenWidth, int32_t screenHeight) {
    VXRect rect;
    // Cross-multiplying compares the two aspects without dividing. For 1920 x 1080 against 640 x
    // 480 it compares 921600 with 691200, so the else branch fits the height: width 1440, left
    // 240.
    if (int64_t(width) * screenHeight <= int64_t(height) * screenWidth) {
        const int32_t pictureHeight = ScaleRound(width, screenHeight, screenWidth);
        rect.left = 0;
        rect.right = width;
        rect.top = (height - pictureHeight) / 2;
        rect.bottom = rect.top + pictureHeight;
    } else {
        const int32_t pictureWidth = ScaleRound(height, screenWidth, screenHeight);
        rect.top = 0;
        rect.bottom = height;
        rect.left = (width - pictureWidth) / 2;
        rect.right = rect.left + pictureWidth;
    }
    return rect;
}

} // namespace

VXWindowMapping VXComputeWindowMapping(int32_t drawableWidth, int32_t drawableHeight, int32_t windowWidth,
                                       int32_t windowHeight, VXWindowMode mode, int32_t screenWidth,
                                       int32_t screenHeight) {
    VXWindowMapping mapping;
    mapping.drawableWidth = drawableWidth;
    mapping.drawableHeight = drawableHeight;
    mapping.windowWidth = windowWidth;
    mapping.windowHeight = windowHeight;
    mapping.screenWidth = screenWidth;
    mapping.screenHeight = screenHeight;
    if (drawableWidth <= 0 || drawableHeight <= 0 || windowWidth <= 0 || windowHeight <= 0 ||
        screenWidth <= 0 || screenHeight <= 0) {
        return mapping; // minimised or not yet shown: nothing to draw into
    }
    // The smaller of the two integer quotients is the largest multiple that fits both ways; a 1400
    // x 1000-point window gives 2. Full screen forces 0, as does a window smaller than the screen,
    // so both take the aspect-kept fit.
    const int32_t factor =
        mode == VXWindowMode::Windowed
            ? (windowWidth / screenWidth < windowHeight / screenHeight ? windowWidth / screenWidth
                                                                       : windowHeight / screenHeight)
            : 0;
    if (factor >= 1) {
        // Whole multiples are chosen in points and then carried over to pixels by the display scale.
        const int32_t left = (windowWidth - factor * screenWidth) / 2;
        const int32_t top = (windowHeight - factor * screenHeight) / 2;
        // Centring is done in points and each edge is then scaled to pixels on its own; at 150 %,
        // edges at 0 and 640 points become 0 and 960 pixels.
        mapping.destination.left = ScaleRound(left, drawableWidth, windowWidth);
        mapping.destination.right = ScaleRound(left + factor * screenWidth, drawableWidth, windowWidth);
        mapping.destination.top = ScaleRound(top, drawableHeight, windowHeight);
        mapping.destination.bottom = ScaleRound(top + factor * screenHeight, drawableHeight, windowHeight);
    } else {
        mapping.destination = FitKeepingAspect(drawableWidth, drawableHeight, screenWidth, screenHeight);
    }
    return mapping;
}

VXPoint VXWindowToScreen(const VXWindowMapping& mapping, VXPoint windowPoint) {
    const VXRect& d = mapping.destination;
    // An empty picture or window area maps every point to (0, 0).
    if (d.IsEmpty() || mapping.windowWidth <= 0 || mapping.windowHeight <= 0) return VXPoint{};
    // The centre of the window point, in drawable pixels, then into the picture.
    const double px = (windowPoint.x + 0.5) * mapping.drawableWidth / mapping.windowWidth;
    const double py = (windowPoint.y + 0.5) * mapping.drawableHeight / mapping.windowHeight;
    VXPoint screen;
    screen.x = static_cast<int32_t>(std::floor((px - d.left) * mapping.screenWidth / d.Width()));
    screen.y = static_cast<int32_t>(std::floor((py - d.top) * mapping.screenHeight / d.Height()));
    return screen;
}

VXPoint VXScreenToWindow(const VXWindowMapping& mapping, VXPoint screenPoint) {
    const VXRect& d = mapping.destination;
    // The drawable sizes are the divisors in this direction, so they are checked in place of the
    // window sizes.
    if (d.IsEmpty() || mapping.drawableWidth <= 0 || mapping.drawableHeight <= 0) return VXPoint{};
    // The pixel's centre is placed in drawable pixels, then converted to points and floored; with
    // 640 x 480 everywhere, pixel 10 gives 10.5 and then 10.
    const double px = d.left + (screenPoint.x + 0.5) * d.Width() / mapping.screenWidth;
    const double py = d.top + (screenPoint.y + 0.5) * d.Height() / mapping.screenHeight;
    VXPoint window;
    window.x = static_cast<int32_t>(std::floor(px * mapping.windowWidth / mapping.drawableWidth));
    window.y = static_cast<int32_t>(std::floor(py * mapping.windowHeight / mapping.drawableHeight));
    return window;
}
