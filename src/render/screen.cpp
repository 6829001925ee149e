/*
 * Implements the memory-surface side of VXScreen2D: creating and releasing the 16-bit surface, the
 * dirty region, a nesting lock count and the id-keyed image table. Dirty rectangles are clipped to
 * the screen and handed to VXRegionAddRect; when the region has no room, it collapses to one
 * whole-screen rectangle. Lock succeeds only while a surface exists, so Clear and the clearing in
 * AddDirtyRect depend on CreateSurface having run. The image table is guarded by imageTableMutex,
 * but records from FindImage are used after the mutex is released. They stay valid only until
 * FreeImage, FreeAllImages or HalveImage removes or replaces them.
 */
#include "render/screen.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <mutex>

#include "render/dirty_region.h"
#include "render/image_formats.h"

bool VXScreen::ToggleFullScreen() {
    // The result compares the recorded flag before and after, so it is true only when Create
    // actually switched the mode, and false when Create refused.
    const bool before = fullScreen;
    VXScreenSettings settings;
    settings.width = width;
    settings.height = height;
    settings.pixelFormat = pixelFormat;
    settings.fullScreen = !fullScreen;
    const std::string currentTitle = title; // Create may reset the title it is handed
    Create(&settings, currentTitle);
    return fullScreen != before;
}

VXScreen2D::~VXScreen2D() = default;

int32_t VXScreen2D::Destroy() {
    // Images go first, then the surface. Clearing created makes LoadImage refuse until the next
    // Create.
    FreeAllImages();
    ReleaseSurface();
    created = false;
    return 1;
}

bool VXScreen2D::Clear() {
    if (!Lock(nullptr)) return false;
    // The region is emptied and then given the whole screen, so it ends as that one rectangle.
    // AddDirtyRect's own Lock nests inside this one, and its clear repeats the fill.
    std::fill(surface.begin(), surface.end(), uint16_t{0});
    dirtyRegion.count = 0;
    AddDirtyRect(VXRect{0, width, 0, height}, true);
    Unlock();
    return true;
}

bool VXScreen2D::CreateSurface(int32_t newWidth, int32_t newHeight, uint32_t depth) {
    // The drawing works on 5-5-5 pixels only; other depths are refused rather than drawn wrongly.
    if ((depth != 15 && depth != 16) || newWidth < 1 || newHeight < 1 || newWidth > 16384 ||
        newHeight > 16384)
        return false;
    // At the 16384 limit this is 16384 * 16384 pixels, 512 MiB; the size_t product keeps the count
    // from overflowing int32_t.
    surface.assign(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight), 0);
    width = newWidth;
    height = newHeight;
    // Both 15 and 16 give the 5-5-5 format the drawing code assumes.
    pixelFormat = VXPixelFormat::RGB555();
    // Old rectangles may lie outside the new size, so the region starts empty.
    dirtyRegion.count = 0;
    return true;
}

void VXScreen2D::ReleaseSurface() {
    surface.clear();
    // shrink_to_fit returns the memory; Lock then fails until a surface is made again.
    surface.shrink_to_fit();
    dirtyRegion.count = 0;
}

// ---- dirty region ----

void VXScreen2D::AddScreenRect(const VXRect& rect) {
    // An empty rectangle marks nothing; it would only take a slot or stretch a neighbour to it.
    if (rect.IsEmpty()) return;
    // VXRegionAddRect reports false when the region has no room; the region then becomes the whole
    // screen rather than losing the rectangle.
    if (!VXRegionAddRect(dirtyRegion, rect)) AddWholeScreen();
}

void VXScreen2D::AddWholeScreen() {
    dirtyRegion.count = 0;
    const VXRect whole{0, width, 0, height};
    // Before the screen has a size, the whole screen is empty and the region is left with no
    // rectangles.
    if (!whole.IsEmpty()) VXRegionAddRect(dirtyRegion, whole);
}

int32_t VXScreen2D::AddDirtyRect(const VXRect& rect, bool clearToBlack) {
    // Returns 0 only for an empty rect; a rectangle wholly off screen, or a call without a
    // surface, still returns 1.
    if (rect.IsEmpty()) return 0;
    // The region is kept even before a surface exists; only the clearing needs one.
    const bool locked = Lock(nullptr);
    const VXRect part = VXIntersectRect(rect, VXRect{0, width, 0, height});
    if (!part.IsEmpty()) {
        AddScreenRect(part);
        if (clearToBlack && locked) {
            for (int32_t y = part.top; y < part.bottom; ++y)
                std::fill_n(surface.data() + static_cast<ptrdiff_t>(y) * width + part.left, part.Width(),
                            uint16_t{0});
        }
    }
    if (locked) Unlock();
    return 1;
}

void VXScreen2D::AddDirtyRegion(const VXDirtyRegion& region) {
    // A negative or oversized count in the incoming region is clamped to 0..kMaxRects before any
    // rectangle is read.
    const int32_t count = std::clamp<int32_t>(region.count, 0, VXDirtyRegion::kMaxRects);
    // The counts are summed before any merging. When they could overflow the region, the whole
    // screen is marked once instead.
    if (dirtyRegion.count + count > VXDirtyRegion::kMaxRects) {
        AddWholeScreen();
        return;
    }
    for (int32_t i = 0; i < count; ++i) AddScreenRect(region.rects[i]);
}

void VXScreen2D::AddDirtyRegionOffset(const VXDirtyRegion& region, const VXPoint& offset) {
    const int32_t count = std::clamp<int32_t>(region.count, 0, VXDirtyRegion::kMaxRects);
    if (dirtyRegion.count + count > VXDirtyRegion::kMaxRects) {
        AddWholeScreen();
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const VXRect& r = region.rects[i];
        // Raising edges to 0 turns a rectangle wholly left of or above the screen into an empty
        // one, which AddScreenRect drops: left -10 and right -2 become 0 and 0. Right and bottom
        // are not limited here.
        AddScreenRect(VXRect{std::max(0, r.left + offset.x), std::max(0, r.right + offset.x),
                             std::max(0, r.top + offset.y), std::max(0, r.bottom + offset.y)});
    }
}

void VXScreen2D::ClearDirtyRegion() {
    dirtyRegion.count = 0;
}

void VXScreen2D::SetDirtyTracking(bool track) {
    dirtyTracking = track;
}

VXRect VXScreen2D::ClipToDirty(const VXRect& dest) const {
    // Regions handed in from outside may reach past the screen; drawing never does.
    const VXRect onScreen = VXIntersectRect(dest, VXRect{0, width, 0, height});
    if (onScreen.IsEmpty()) return VXRect{};
    // VXRegionClip works on the unclipped dest; its result is limited to the on-screen part
    // afterwards.
    return VXIntersectRect(VXRegionClip(dirtyRegion, dest), onScreen);
}

// ---- lock ----

bool VXScreen2D::Lock(VXLockInfo* info) {
    if (surface.empty()) return false;
    // Only counts; nothing is held. The pointer in info stays valid until the surface is
    // reassigned or released.
    ++lockCount;
    if (info != nullptr) {
        info->bytesPerPixel = 2;
        info->width = static_cast<uint32_t>(width);
        info->height = static_cast<uint32_t>(height);
        info->pitch = GetSurfacePitch();
        info->bits = reinterpret_cast<uint8_t*>(surface.data());
    }
    return true;
}

int32_t VXScreen2D::Unlock() {
    if (lockCount > 0) --lockCount;
    return 1;
}

// ---- image table ----

// The table's shape is guarded because the loading thread adds images while the main thread draws;
// an image itself stays where it is until the main thread frees it.
VXImage* VXScreen2D::FindImage(int32_t id) {
    std::lock_guard<std::mutex> lock(imageTableMutex);
    const auto found = images.find(id);
    // The raw pointer is returned after the mutex is released; the table still owns the image.
    return found == images.end() ? nullptr : found->second.get();
}

bool VXScreen2D::LoadImage(const VXBitmap& bitmap, int32_t& id, uint32_t flags) {
    if (!created) return false;
    auto image = std::make_unique<VXImage>();
    // The conversion runs before the mutex is taken, so it does not hold up the table. On failure,
    // id is left untouched and no id is used up.
    if (!ConvertBitmap(bitmap, *image, pixelFormat, flags)) return false;
    std::lock_guard<std::mutex> lock(imageTableMutex);
    id = nextImageId++;
    images[id] = std::move(image);
    return true;
}

bool VXScreen2D::AddImage(std::unique_ptr<VXImage> image, int32_t& id) {
    if (!image) return false;
    std::lock_guard<std::mutex> lock(imageTableMutex);
    id = nextImageId++;
    images[id] = std::move(image);
    return true;
}

bool VXScreen2D::GetImage(int32_t id, VXImage*& image) {
    image = FindImage(id);
    return image != nullptr;
}

bool VXScreen2D::SetImageHotSpot(int32_t id, const VXPoint& hotSpot) {
    VXImage* image = FindImage(id);
    if (image == nullptr) return false;
    image->hotSpotX = hotSpot.x;
    image->hotSpotY = hotSpot.y;
    return true;
}

bool VXScreen2D::GetImageName(int32_t id, std::string& name) {
    const VXImage* image = FindImage(id);
    if (image == nullptr) return false;
    name = image->name;
    return true;
}

bool VXScreen2D::FreeImage(int32_t id) {
    std::lock_guard<std::mutex> lock(imageTableMutex);
    return images.erase(id) > 0;
}

bool VXScreen2D::HasImage(int32_t id) {
    return FindImage(id) != nullptr;
}

void VXScreen2D::FreeAllImages() {
    std::lock_guard<std::mutex> lock(imageTableMutex);
    images.clear();
}

bool VXScreen2D::LockImage(int32_t id, VXLockInfo* info) {
    VXImage* image = FindImage(id);
    if (image == nullptr || info == nullptr) return false;
    // The per-image count only stops HalveImage; the pixels can be written through info->bits
    // whatever the count.
    ++image->lockCount;
    info->bytesPerPixel = 2;
    info->width = image->width;
    info->height = image->height;
    // Image pixels are packed, so the pitch is width * 2 bytes.
    info->pitch = image->width * 2;
    info->bits = reinterpret_cast<uint8_t*>(image->pixels.data());
    return true;
}

bool VXScreen2D::UnlockImage(int32_t id) {
    VXImage* image = FindImage(id);
    if (image == nullptr) return false;
    if (image->lockCount > 0) --image->lockCount;
    return true;
}

bool VXScreen2D::HalveImage(int32_t id) {
    VXImage* old = FindImage(id);
    if (old == nullptr || old->lockCount != 0) return false;
    // The sampling below reads width x height pixels, so a record holding fewer is refused.
    if (old->pixels.size() < static_cast<size_t>(old->width) * old->height) return false;
    auto halved = std::make_unique<VXImage>();
    // Odd sizes lose their last column and row: 5 x 3 becomes 2 x 1, taking source pixels (0, 0)
    // and (2, 0). A 1-pixel-wide image becomes 0 wide.
    halved->width = old->width / 2;
    halved->height = old->height / 2;
    halved->pixels.resize(static_cast<size_t>(halved->width) * halved->height);
    for (uint32_t y = 0; y < halved->height; ++y) {
        const uint16_t* src = old->pixels.data() + static_cast<size_t>(2 * y) * old->width;
        uint16_t* dst = halved->pixels.data() + static_cast<size_t>(y) * halved->width;
        for (uint32_t x = 0; x < halved->width; ++x) dst[x] = src[2 * x];
    }
    std::lock_guard<std::mutex> lock(imageTableMutex);
    // Assigning the new record destroys the old one, so a pointer obtained earlier from FindImage
    // for this id no longer refers to a live image.
    images[id] = std::move(halved);
    return true;
}
