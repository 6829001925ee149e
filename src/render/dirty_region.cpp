/*
 * Keeps the dirty region as a short list of rectangles. Adding merges a rectangle into the first
 * held one it meets or touches. Clipping shrinks a destination to the bounding box of its overlaps
 * with them.
 */
#include "render/dirty_region.h"

#include <algorithm>

bool VXRegionAddRect(VXDirtyRegion& region, const VXRect& rect) {
    // A count outside 0..kMaxRects is reset to zero, which drops whatever was held.
    if (region.count < 0 || region.count > VXDirtyRegion::kMaxRects) region.count = 0;
    for (int32_t i = 0; i < region.count; ++i) {
        VXRect& held = region.rects[i];
        // Touching counts: two rectangles sharing an edge become one.
        if (held.right >= rect.left && held.left <= rect.right && held.bottom >= rect.top &&
            held.top <= rect.bottom) {
            held.left = std::min(held.left, rect.left);
            held.right = std::max(held.right, rect.right);
            held.top = std::min(held.top, rect.top);
            held.bottom = std::max(held.bottom, rect.bottom);
            // The grown rectangle is not merged again with others it may now meet, so held
            // rectangles can overlap.
            return true;
        }
    }
    if (region.count >= VXDirtyRegion::kMaxRects) return false;
    region.rects[region.count++] = rect;
    return true;
}

VXRect VXRegionClip(const VXDirtyRegion& region, const VXRect& dest) {
    VXRect box;
    bool any = false;
    const int32_t count = std::clamp<int32_t>(region.count, 0, VXDirtyRegion::kCapacity);
    for (int32_t i = 0; i < count; ++i) {
        const VXRect part = VXIntersectRect(dest, region.rects[i]);
        if (part.IsEmpty()) continue;
        if (!any) {
            box = part;
            any = true;
        } else {
            box.left = std::min(box.left, part.left);
            box.right = std::max(box.right, part.right);
            box.top = std::min(box.top, part.top);
            box.bottom = std::max(box.bottom, part.bottom);
        }
        // The box can never grow past dest, so once it equals dest no further part can change it.
        if (box == dest) break;
    }
    return any ? box : VXRect{};
}
