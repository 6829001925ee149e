#pragma once
// Composing pictures in memory: one image's rectangle copied into another, outside the screen.

#include <cstdint>

#include "render/types.h"

// Copies source (srcX, srcY, w, h) into dest with its top-left at (x, y). The size is limited to the
// source; negative x or y cut columns or rows off (moving the source corner along); the part past dest's
// right or bottom edge is cut off. Transparent copies skip source pixels equal to 0. Always 1.
int32_t CopyImageRect(VXImage& dest, const VXImage& source, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                      int32_t w, int32_t h, bool transparent);
