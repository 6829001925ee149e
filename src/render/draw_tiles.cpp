// Tiling: a rectangle covered with copies of one image, under a single Lock.
#include <algorithm>

#include "render/screen.h"

namespace {

// Calls copy(tx, ty, sourceX, sourceY, w, h) for each copy, row band by row band.
template <typename Copy>
void ForEachTile(const VXImage& image, int32_t offX, int32_t offY, int32_t x, int32_t y, int32_t w, int32_t h,
                 Copy&& copy) {
    const int64_t right = int64_t{x} + w, bottom = int64_t{y} + h;
    int32_t sourceY = offY;
    for (int64_t ty = y; ty < bottom;) {
        const int64_t bandHeight = std::min<int64_t>(int64_t{image.height} - sourceY, bottom - ty);
        // A band of no height would never advance: an offset at or past the image's edge ends tiling.
        if (bandHeight <= 0) break;
        int32_t sourceX = offX;
        for (int64_t tx = x; tx < right;) {
            const int64_t tileWidth = std::min<int64_t>(int64_t{image.width} - sourceX, right - tx);
            if (tileWidth <= 0) break;
            copy(static_cast<int32_t>(tx), static_cast<int32_t>(ty), sourceX, sourceY,
                 static_cast<int32_t>(tileWidth), static_cast<int32_t>(bandHeight));
            tx += tileWidth;
            sourceX = 0;
        }
        ty += bandHeight;
        sourceY = 0;
    }
}

} // namespace

int32_t VXScreen2D::DrawImageTiledOffset(int32_t id, int32_t offX, int32_t offY, int32_t x, int32_t y,
                                         int32_t w, int32_t h, bool transparent) {
    const VXImage* image = FindImage(id);
    if (image == nullptr) return 0;
    if (!Lock(nullptr)) return 0;
    // Tiles are placed by their corner, so the hot-spot is cancelled out of each BlitImage.
    ForEachTile(*image, offX, offY, x, y, w, h,
                [&](int32_t tx, int32_t ty, int32_t sx, int32_t sy, int32_t tw, int32_t th) {
                    BlitImage(*image, tx + image->hotSpotX, ty + image->hotSpotY, sx, sy, tw, th,
                              transparent);
                });
    Unlock();
    return 1;
}

int32_t VXScreen2D::DrawImageTiled(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, bool transparent) {
    return DrawImageTiledOffset(id, 0, 0, x, y, w, h, transparent);
}

int32_t VXScreen2D::DrawImageTiledAlpha(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t alpha,
                                        bool transparent) {
    const VXImage* image = FindImage(id);
    if (image == nullptr) return 0;
    if (!Lock(nullptr)) return 0;
    ForEachTile(*image, 0, 0, x, y, w, h,
                [&](int32_t tx, int32_t ty, int32_t sx, int32_t sy, int32_t tw, int32_t th) {
                    BlitImageAlpha(*image, tx + image->hotSpotX, ty + image->hotSpotY, sx, sy, tw, th, alpha,
                                   transparent);
                });
    Unlock();
    return 1;
}
