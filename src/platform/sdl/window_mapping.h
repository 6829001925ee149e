#pragma once
// Where the 640 x 480 picture lies in a window, and how window points map to screen pixels and back.
// Presenting and mouse input both go through this one mapping, so the cursor always lands on the pixel
// under it, in every window size, mode and display scale.
//
// Sizes: the drawable is in device pixels, the window in points (what mouse events and cursor warps
// use); on a display scaled to 150 % a 640 x 480-point window has a 960 x 720-pixel drawable.
// Windowed: the largest whole multiple of the screen that fits the window's points (so the picture keeps
// its designed size under any display scale), centred; a window smaller than the screen shows it reduced,
// 4:3 kept. Full screen: the picture stretched over the whole drawable, 4:3 kept. Both letterbox in black.

#include "render/types.h"

#include <cstdint>

enum class VXWindowMode { Windowed, FullScreen };

struct VXWindowMapping {
    VXRect destination;        // the picture in drawable pixels; empty when the window has no area
    int32_t drawableWidth = 0; // pixels
    int32_t drawableHeight = 0;
    int32_t windowWidth = 0; // points
    int32_t windowHeight = 0;
    int32_t screenWidth = 640; // the picture's own size
    int32_t screenHeight = 480;
};

VXWindowMapping VXComputeWindowMapping(int32_t drawableWidth, int32_t drawableHeight, int32_t windowWidth,
                                       int32_t windowHeight, VXWindowMode mode, int32_t screenWidth = 640,
                                       int32_t screenHeight = 480);

// A window point to the screen pixel under it. Points outside the picture map outside 0..width-1 /
// 0..height-1 (negative to the left and above), as a captured mouse may report them.
VXPoint VXWindowToScreen(const VXWindowMapping& mapping, VXPoint windowPoint);

// A screen pixel to the window point nearest its centre; the inverse of VXWindowToScreen whenever a screen
// pixel covers at least one window point.
VXPoint VXScreenToWindow(const VXWindowMapping& mapping, VXPoint screenPoint);
