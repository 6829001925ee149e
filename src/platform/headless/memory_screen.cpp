/*
 * Keeps a windowless screen. Drawing goes to the base class's surface, and Present copies only the
 * dirty rectangles into a second buffer of the same size, which stands for what a window would
 * show. SaveScreenshot writes that second buffer, not the surface, as a 24-bit bitmap. Create has
 * to come first: before it, Present and SaveScreenshot return false, and Destroy empties the
 * second buffer again.
 */
#include "platform/headless/memory_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/log.h"
#include "files/file.h"
#include "render/dirty_region.h"
#include "render/image_writers.h"

VXMemoryScreen2D::~VXMemoryScreen2D() {
    Destroy();
}

bool VXMemoryScreen2D::Create(VXScreenSettings* settings, const std::string& title) {
    // A refusal here changes nothing, not even an existing screen.
    if (lockCount > 0 || settings == nullptr) return false;
    Trace("CreateMemoryScreen2D - Entered Function");
    // Recreating tears the old surface and presented buffer down first.
    if (created) Destroy();
    if (!CreateSurface(settings->width, settings->height, settings->pixelFormat.bitsPerPixel)) return false;
    // The presented buffer has as many pixels as the surface, so one offset indexes both in
    // Present.
    presented.assign(surface.size(), 0);
    this->title = title;
    fullScreen = settings->fullScreen;
    // The format actually used is written back into the caller's settings.
    settings->pixelFormat = pixelFormat;
    created = true;
    minimised = false;
    Clear();
    Trace("CreateMemoryScreen2D - Exiting Function");
    return true;
}

int32_t VXMemoryScreen2D::Destroy() {
    // The base is destroyed first; shrink_to_fit then frees the presented buffer's memory.
    VXScreen2D::Destroy();
    presented.clear();
    presented.shrink_to_fit();
    return 1;
}

bool VXMemoryScreen2D::Present() {
    if (lockCount > 0 || !created || surface.empty()) return false;
    const VXRect screen{0, width, 0, height};
    // Clamping keeps a bad count from reading past the rectangle array.
    const int32_t count = std::clamp<int32_t>(dirtyRegion.count, 0, VXDirtyRegion::kMaxRects);
    for (int32_t i = 0; i < count; ++i) {
        // Regions handed in from outside may reach past the screen; only the part on it is copied.
        const VXRect r = VXIntersectRect(dirtyRegion.rects[i], screen);
        if (r.IsEmpty()) continue;
        for (int32_t y = r.top; y < r.bottom; ++y) {
            // Row y times the width plus the left edge, e.g. width 640, y 10, left 5 gives pixel
            // 6405; the copy is Width() times 2 bytes because each pixel is 16 bits.
            const size_t at =
                static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(r.left);
            std::memcpy(presented.data() + at, surface.data() + at, static_cast<size_t>(r.Width()) * 2);
        }
    }
    // This counts any Present with rectangles listed, even if every one lay off the screen.
    if (count > 0) ++presentCount;
    // Emptying the region makes the next Present copy only what changed after this one.
    ClearDirtyRegion();
    return true;
}

int32_t VXMemoryScreen2D::Minimise(bool minimise) {
    // Only a full-screen screen records minimising; in a window the call does nothing but still
    // returns 1.
    if (fullScreen) minimised = minimise;
    return 1;
}

int32_t VXMemoryScreen2D::ShowCursor(bool show) {
    // Either way cursorHidden ends up as !show; the test only skips the write when it already
    // holds.
    if (show == cursorHidden) cursorHidden = !show;
    return 1;
}

bool VXMemoryScreen2D::SaveScreenshot(const std::string& path) const {
    if (!created || presented.empty()) return false;
    VXBitmap bitmap;
    bitmap.bitsPerPixel = 24;
    bitmap.width = static_cast<uint32_t>(width);
    bitmap.height = static_cast<uint32_t>(height);
    bitmap.name = path;
    // Each row is width times 3 bytes with no padding, and rowStart gives each row's offset.
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    bitmap.data.resize(rowBytes * static_cast<size_t>(height));
    bitmap.rowStart.resize(static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y) {
        bitmap.rowStart[static_cast<size_t>(y)] = static_cast<uint32_t>(rowBytes * static_cast<size_t>(y));
        uint8_t* out = bitmap.data.data() + rowBytes * static_cast<size_t>(y);
        const uint16_t* in = presented.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int32_t x = 0; x < width; ++x, out += 3) {
            // Stored blue, green, red; the low bits repeat the high ones so white stays white.
            const uint32_t p = in[x];
            // For example pure white 0x7FFF gives 31 in each field, and (31 << 3) | (31 >> 2) =
            // 248 | 7 = 255; a field of 16 gives 128 | 4 = 132.
            const uint32_t r = (p >> 10) & 0x1F, g = (p >> 5) & 0x1F, b = p & 0x1F;
            out[0] = static_cast<uint8_t>((b << 3) | (b >> 2));
            out[1] = static_cast<uint8_t>((g << 3) | (g >> 2));
            out[2] = static_cast<uint8_t>((r << 3) | (r >> 2));
        }
    }
    std::FILE* stream = std::fopen(path.c_str(), "wb");
    if (stream == nullptr) return false;
    bool ok;
    {
        VXFileLE file(stream);
        ok = VXWriteBitmapFile(file, bitmap);
    }
    // A failing close also makes the result false, even after a good write.
    ok = (std::fclose(stream) == 0) && ok;
    return ok;
}
