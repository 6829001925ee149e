#pragma once
// Rectangle arithmetic of the dirty region: merging a new rectangle into the first one it touches, and
// clipping a drawing's destination against the region.

#include <algorithm>

#include "render/types.h"

// The overlap of two rectangles; empty (IsEmpty) when they do not meet. Inline: every blit clips with it.
inline VXRect VXIntersectRect(const VXRect& a, const VXRect& b) {
    return VXRect{std::max(a.left, b.left), std::min(a.right, b.right), std::max(a.top, b.top),
                  std::min(a.bottom, b.bottom)};
}

// Merges rect into the first held rectangle it overlaps or touches, else appends it. False (region
// unchanged) when it would need a rectangle beyond the 99 allowed.
bool VXRegionAddRect(VXDirtyRegion& region, const VXRect& rect);

// The bounding box of dest's intersections with the region's rectangles; empty when it meets none. Stops
// as soon as the box covers all of dest.
VXRect VXRegionClip(const VXDirtyRegion& region, const VXRect& dest);
