#pragma once
// The one drawing surface of the program. VXScreen is the window-facing interface; VXScreen2D keeps the
// 16-bit 5-5-5 surface in memory, the dirty region, the image table and every drawing operation, so each
// back end (SDL, headless) only creates its window and copies dirty rectangles out at Present.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "render/types.h"

class VXGame;

// Argument of Create: the requested size and depth (Create fills in the masks) and the full-screen flag.
struct VXScreenSettings {
    int32_t width = 640;
    int32_t height = 480;
    VXPixelFormat pixelFormat = VXPixelFormat::RGB555();
    bool fullScreen = false;
};

// Where an image blit lands: the clipped destination and the source pixel of its top-left corner.
struct VXBlitArea {
    VXRect clip;
    int32_t srcCol = 0;
    int32_t srcRow = 0;
    bool visible = false; // false: nothing of the image reaches the screen
};

class VXScreen {
public:
    explicit VXScreen(VXGame* game) : game(game) {}
    virtual ~VXScreen() = default;
    VXScreen(const VXScreen&) = delete;
    VXScreen& operator=(const VXScreen&) = delete;

    // 0: creates (or re-creates) the window and surfaces; false while locked or without settings.
    virtual bool Create(VXScreenSettings* settings, const std::string& title) = 0;
    // 1: frees all images and surfaces; always 1.
    virtual int32_t Destroy() = 0;
    // 2: copies the dirty rectangles out and empties the region; false while locked or not created.
    virtual bool Present() = 0;
    // 3: whole surface to 0 and the whole screen dirty; false when the lock fails.
    virtual bool Clear() = 0;
    // 4: minimise (true) or restore (false); only acts in full screen. Always 1.
    virtual int32_t Minimise(bool minimise) = 0;
    // 5: process priority high (true) or normal (false).
    virtual void SetHighPriority(bool high) = 0;
    // 6: acts only when the request changes the state. Always 1.
    virtual int32_t ShowCursor(bool show) = 0;
    // 7, 8: cursor position in screen (client) coordinates.
    virtual void SetCursorPos(const VXPoint& point) = 0;
    virtual void GetCursorPos(VXPoint& point) = 0;
    // 9: Create again with the opposite full-screen flag; true when the flag changed.
    virtual bool ToggleFullScreen();
    // 10
    virtual bool IsFullScreen() { return fullScreen; }

    const std::string& GetTitle() const { return title; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    const VXPixelFormat& GetPixelFormat() const { return pixelFormat; }
    bool IsCreated() const { return created; }
    bool IsCursorHidden() const { return cursorHidden; }
    uint32_t GetLockCount() const { return lockCount; }
    VXGame* GetGame() const { return game; }

protected:
    std::string title; // window title, kept by Create
    int32_t width = 0; // screen size in pixels, 0 until created
    int32_t height = 0;
    VXPixelFormat pixelFormat; // set by Create
    bool fullScreen = true;    // true until Create records the real mode
    VXGame* game = nullptr;    // not owned: the application that made the screen
    bool created = false;
    bool cursorHidden = false;
    uint32_t lockCount = 0; // outstanding Lock calls
};

class VXScreen2D : public VXScreen {
public:
    explicit VXScreen2D(VXGame* game) : VXScreen(game) {}
    ~VXScreen2D() override;

    // Portable defaults over the memory surface; back ends extend Destroy and Clear as needed.
    int32_t Destroy() override;
    bool Clear() override;

    // Image operations come in pairs: the Draw form takes an image id (unknown id: 0, nothing drawn)
    // and calls the Blit form on the image record. srcW/srcH of -1 mean "to the image's right/bottom
    // edge". They return 1 when they ran (also when nothing was visible) and 0 when Lock failed.

    // 11, 12: d = s.
    virtual int32_t DrawImage(int32_t id, int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t srcW,
                              int32_t srcH, bool transparent);
    virtual int32_t BlitImage(const VXImage& image, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                              int32_t srcW, int32_t srcH, bool transparent);
    // 13, 14: constant alpha 0..256 (more is 256); transparent with alpha 0xFFFF adds with saturation.
    virtual int32_t DrawImageAlpha(int32_t id, int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t srcW,
                                   int32_t srcH, int32_t alpha, bool transparent);
    virtual int32_t BlitImageAlpha(const VXImage& image, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                   int32_t srcW, int32_t srcH, int32_t alpha, bool transparent);
    // 15, 16: each channel scaled by the colour's channel times its alpha.
    virtual int32_t DrawImageModulated(int32_t id, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                       int32_t srcW, int32_t srcH, bool transparent, VXColour colour);
    virtual int32_t BlitImageModulated(const VXImage& image, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                       int32_t srcW, int32_t srcH, bool transparent, VXColour colour);
    // 17, 18: source rows upside down.
    virtual int32_t DrawImageFlipped(int32_t id, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                     int32_t srcW, int32_t srcH, bool transparent);
    virtual int32_t BlitImageFlipped(const VXImage& image, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                     int32_t srcW, int32_t srcH, bool transparent);
    // 19, 20: nearest-below sampling into destW x destH at (x, y); the hot-spot plays no part.
    virtual int32_t DrawImageScaled(int32_t id, int32_t x, int32_t y, int32_t destW, int32_t destH,
                                    int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH, bool transparent);
    virtual int32_t BlitImageScaled(const VXImage& image, int32_t x, int32_t y, int32_t destW, int32_t destH,
                                    int32_t srcX, int32_t srcY, int32_t srcW, int32_t srcH, bool transparent);

    // 21: an empty rect is refused (0); otherwise the on-screen part is added (whole screen when the
    // region is full), optionally cleared to 0, and the result is 1.
    virtual int32_t AddDirtyRect(const VXRect& rect, bool clearToBlack);
    // 22: each rectangle moved by offset, edges raised to at least 0.
    virtual void AddDirtyRegionOffset(const VXDirtyRegion& region, const VXPoint& offset);
    // 23
    virtual void AddDirtyRegion(const VXDirtyRegion& region);
    // 24
    virtual void ClearDirtyRegion();
    // 25: while off, the operations that say so add the whole screen before clipping.
    virtual void SetDirtyTracking(bool track);
    // 26
    virtual const VXDirtyRegion& GetDirtyRegion() { return dirtyRegion; }
    // 27: nests; info (may be null) describes the surface. False when there is no surface.
    [[nodiscard]] virtual bool Lock(VXLockInfo* info);
    // 28: lock count - 1, not below 0. Always 1.
    virtual int32_t Unlock();

    // 29: converts the bitmap with the screen's format; refused before Create.
    virtual bool LoadImage(const VXBitmap& bitmap, int32_t& id, uint32_t flags);
    // 30: stores an already made image under the next id; false for a null image.
    virtual bool AddImage(std::unique_ptr<VXImage> image, int32_t& id);
    // 31: the stored record (still owned by the table).
    virtual bool GetImage(int32_t id, VXImage*& image);
    virtual bool SetImageHotSpot(int32_t id, const VXPoint& hotSpot);
    virtual bool GetImageName(int32_t id, std::string& name);
    virtual bool FreeImage(int32_t id);
    virtual bool HasImage(int32_t id);
    virtual void FreeAllImages();
    // 37: fails for an unknown id or null info.
    virtual bool LockImage(int32_t id, VXLockInfo* info);
    virtual bool UnlockImage(int32_t id);

    // 39: d = s + tint per channel, wrapping (no saturation).
    virtual int32_t DrawImageTinted(int32_t id, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                    int32_t srcW, int32_t srcH, bool transparent, VXColour colour);
    // 40: raw 16-bit bitmap values, no hot-spot; 0 for anything but a well-formed 16-bit bitmap.
    virtual int32_t DrawBitmap(const VXBitmap& bitmap, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                               int32_t srcW, int32_t srcH, bool transparent);
    // 41: light added with saturation; level 0..256; always skips key pixels.
    virtual int32_t DrawImageAdditive(int32_t id, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                      int32_t srcW, int32_t srcH, int32_t level);
    // 42-45: per-pixel alpha from an 8-bit map of exactly the image's size (otherwise 0, nothing drawn).
    virtual int32_t DrawImageMasked(int32_t id, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                    int32_t srcW, int32_t srcH, const VXBitmap* alphaMap);
    virtual int32_t DrawImageMaskedAlpha(int32_t id, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                         int32_t srcW, int32_t srcH, const VXBitmap* alphaMap, int32_t alpha);
    virtual int32_t DrawImageMaskedModulated(int32_t id, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                             int32_t srcW, int32_t srcH, const VXBitmap* alphaMap,
                                             VXColour colour);
    virtual int32_t DrawImageMaskedTinted(int32_t id, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                          int32_t srcW, int32_t srcH, const VXBitmap* alphaMap,
                                          VXColour colour);
    // 46-48: cover x..x+w, y..y+h with copies of the image.
    virtual int32_t DrawImageTiledOffset(int32_t id, int32_t offX, int32_t offY, int32_t x, int32_t y,
                                         int32_t w, int32_t h, bool transparent);
    virtual int32_t DrawImageTiled(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, bool transparent);
    virtual int32_t DrawImageTiledAlpha(int32_t id, int32_t x, int32_t y, int32_t w, int32_t h, int32_t alpha,
                                        bool transparent);
    // 49: (width / 2) x (height / 2) keeping every second pixel; refused while the image is locked.
    virtual bool HalveImage(int32_t id);
    // 50: every non-zero pixel scaled by the colour; w, h of -1 reach the screen edge.
    virtual int32_t ModulateRect(int32_t x, int32_t y, int32_t w, int32_t h, VXColour colour);
    // 51-53: lines clip to the screen only, never to the dirty region.
    virtual int32_t DrawHLine(int32_t y, int32_t x0, int32_t x1, VXColour colour);
    virtual int32_t DrawVLine(int32_t x, int32_t y0, int32_t y1, VXColour colour);
    virtual int32_t DrawLine(const VXPoint& from, const VXPoint& to, VXColour colour);
    // 54: the right and bottom edges are drawn one beyond the rectangle.
    virtual int32_t DrawRect(const VXRect& rect, VXColour colour);
    // 55: opaque fill at alpha 255, blend otherwise; clipped to the dirty region.
    virtual int32_t FillRect(const VXRect& rect, VXColour colour);
    // 56
    virtual int32_t DrawBevel(const VXRect& rect, VXColour fill, VXColour light, VXColour dark);
    // Whether the next Present will show a picture; when not, a caller may leave the drawing for a later
    // tick (the dirty region keeps what changed). A memory screen shows every Present.
    virtual bool IsPictureDue() { return true; }

    bool IsDirtyTracking() const { return dirtyTracking; }
    // The image record for id, or null; the table keeps ownership.
    VXImage* FindImage(int32_t id);
    // The memory surface: width x height 16-bit pixels, pitch in bytes. Empty before Create.
    const uint16_t* GetSurfacePixels() const { return surface.empty() ? nullptr : surface.data(); }
    uint16_t* GetSurfacePixels() { return surface.empty() ? nullptr : surface.data(); }
    uint32_t GetSurfacePitch() const { return static_cast<uint32_t>(width) * 2u; }
    // The pixel a colour's red, green and blue make in the screen's format.
    uint16_t ColourToPixel(VXColour colour) const {
        return static_cast<uint16_t>(pixelFormat.Pack(colour.Red(), colour.Green(), colour.Blue()));
    }

protected:
    // Allocates the surface for a 15- or 16-bit depth (the only ones the drawing supports), records size
    // and 5-5-5 format. False for other depths or sizes below 1 x 1.
    bool CreateSurface(int32_t width, int32_t height, uint32_t depth);
    void ReleaseSurface();
    // Adds a non-empty rectangle to the region; the whole screen when the region is full.
    void AddScreenRect(const VXRect& rect);
    void AddWholeScreen();
    // The destination clipped to the screen and against the dirty region (bounding box of intersections).
    VXRect ClipToDirty(const VXRect& dest) const;

    // The shared first steps of every image blit: Lock (false when it fails, nothing else done), visible
    // source size, destination from the hot-spot, whole screen when tracking is off, clipping. A source
    // corner left of or above the image drops the columns or rows that would read outside it.
    bool BeginBlit(uint32_t imageWidth, uint32_t imageHeight, int32_t x, int32_t y, int32_t srcX,
                   int32_t srcY, int32_t srcW, int32_t srcH, bool addWholeScreen, VXBlitArea& area);

    VXDirtyRegion dirtyRegion;                          // what must be redrawn and presented
    bool dirtyTracking = true;                          // off: drawing may reach anywhere
    std::map<int32_t, std::unique_ptr<VXImage>> images; // image id -> owned image
    std::mutex imageTableMutex;                         // guards the shape of images and nextImageId
    int32_t nextImageId = 0;                            // ids are never reused
    std::vector<uint16_t> surface;                      // the drawing surface, width x height, no padding
};
