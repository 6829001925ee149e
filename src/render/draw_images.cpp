// Image blits: plain, constant alpha, modulated, flipped, tinted, additive, raw bitmaps and alpha-mapped.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "render/blend.h"
#include "render/dirty_region.h"
#include "render/draw_rows.h"
#include "render/image_formats.h"
#include "render/pixel_rows.h"
#include "render/screen.h"

using vxdraw::BlockOf;
using vxdraw::ForEachRow;
using vxdraw::ImageIsWhole;

namespace {

// Plain row copies: each of b.rows rows moves b.width two-byte pixels, and each side steps by its
// own stride.
void CopyRows(const vxrows::Block& b) {
    for (size_t row = 0; row < b.rows; ++row)
        std::memcpy(b.d + static_cast<ptrdiff_t>(row) * b.dStride,
                    b.s + static_cast<ptrdiff_t>(row) * b.sStride, b.width * 2);
}

} // namespace

// Turns a blit's arguments into the clipped destination and the source pixel that lands at its
// top-left corner. It returns false only when the lock fails. Every other path returns true with
// the surface still locked, which is why each caller unlocks after a true return even when
// area.visible stays false.
bool VXScreen2D::BeginBlit(uint32_t imageWidth, uint32_t imageHeight, int32_t x, int32_t y, int32_t srcX,
                           int32_t srcY, int32_t srcW, int32_t srcH, bool addWholeScreen, VXBlitArea& area) {
    // Reset first, so every early return leaves visible false.
    area = VXBlitArea{};
    if (!Lock(nullptr)) return false;
    // A srcW or srcH of -1 means up to the image's right or bottom edge; any other value caps the
    // size.
    int64_t w = static_cast<int64_t>(imageWidth) - srcX;
    if (srcW != -1) w = std::min<int64_t>(w, srcW);
    int64_t h = static_cast<int64_t>(imageHeight) - srcY;
    if (srcH != -1) h = std::min<int64_t>(h, srcH);
    int64_t left = x, top = y;
    // Never read left of or above the image: those columns and rows are simply not there.
    if (srcX < 0) {
        // For x = 10 and srcX = -3 on a 20-wide image, w starts at 23; drawing then starts at 13,
        // with w = 20 taken from column 0.
        left -= srcX;
        w += srcX;
        srcX = 0;
    }
    if (srcY < 0) {
        top -= srcY;
        h += srcY;
        srcY = 0;
    }
    // Done before the empty checks, so the whole screen is added even when nothing ends up drawn.
    if (addWholeScreen && !dirtyTracking) AddWholeScreen();
    if (w <= 0 || h <= 0) return true;
    // Clamped into int32 so that far-off positions cannot wrap into view.
    const auto fit = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    const VXRect dest{fit(left), fit(left + w), fit(top), fit(top + h)};
    area.clip = ClipToDirty(dest);
    if (area.clip.IsEmpty()) return true;
    // Columns and rows the clip trimmed off the left and top are skipped in the source too: a
    // dest.left of -5 clipped to 0 starts reading at srcX + 5.
    area.srcCol = srcX + (area.clip.left - dest.left);
    area.srcRow = srcY + (area.clip.top - dest.top);
    area.visible = true;
    return true;
}

int32_t VXScreen2D::DrawImage(int32_t id, int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t srcW,
                              int32_t srcH, bool transparent) {
    // An unknown id returns 0.
    const VXImage* image = FindImage(id);
    return image == nullptr ? 0 : BlitImage(*image, x, y, srcX, srcY, srcW, srcH, transparent);
}

int32_t VXScreen2D::BlitImage(const VXImage& image, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                              int32_t srcW, int32_t srcH, bool transparent) {
    // A failed ImageIsWhole or BeginBlit returns 0; a blit that is clipped away entirely still
    // returns 1.
    if (!ImageIsWhole(image)) return 0;
    VXBlitArea area;
    // The hot spot is subtracted so that (x, y) is where the image's hot spot lands.
    if (!BeginBlit(image.width, image.height, x - image.hotSpotX, y - image.hotSpotY, srcX, srcY, srcW, srcH,
                   true, area))
        return 0;
    if (area.visible) {
        // The last argument is the one BlitImageFlipped passes as true.
        const vxrows::Block block = BlockOf(surface.data(), width, image, area, false);
        if (transparent) {
            vxrows::Best().copyKeyed(block);
        } else {
            CopyRows(block);
        }
    }
    Unlock();
    return 1;
}

int32_t VXScreen2D::DrawImageAlpha(int32_t id, int32_t x, int32_t y, int32_t srcX, int32_t srcY, int32_t srcW,
                                   int32_t srcH, int32_t alpha, bool transparent) {
    const VXImage* image = FindImage(id);
    return image == nullptr ? 0 : BlitImageAlpha(*image, x, y, srcX, srcY, srcW, srcH, alpha, transparent);
}

int32_t VXScreen2D::BlitImageAlpha(const VXImage& image, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                   int32_t srcW, int32_t srcH, int32_t alpha, bool transparent) {
    if (!ImageIsWhole(image)) return 0;
    VXBlitArea area;
    // addWholeScreen is false here, as in the flipped, bitmap, additive and masked draws; only the
    // plain, modulated and tinted draws pass true.
    if (!BeginBlit(image.width, image.height, x - image.hotSpotX, y - image.hotSpotY, srcX, srcY, srcW, srcH,
                   false, area))
        return 0;
    // Alpha is clamped to 0..256 for the weight, but the special case below tests the unclamped
    // value.
    const int32_t a = std::clamp(alpha, 0, 256);
    if (area.visible) {
        const vxrows::Block block = BlockOf(surface.data(), width, image, area, false);
        const vxrows::Loops& loops = vxrows::Best();
        // transparent with alpha 0xFFFF draws additively: each non-zero source pixel is added to
        // the destination, and each channel saturates. Without transparent, the same alpha clamps
        // to 256 and becomes a copy.
        if (transparent && alpha == 0xFFFF) {
            ForEachRow(surface.data(), width, image.pixels.data(), image.width, image.height, area, false,
                       [](uint16_t* __restrict d, const uint16_t* __restrict s, size_t n, int32_t) {
                           for (size_t i = 0; i < n; ++i)
                               d[i] = s[i] != 0 ? vxpixel::AddSaturate(d[i], s[i]) : d[i];
                       });
        } else if (a == 256) {
            // Full weight is a plain copy.
            if (transparent) {
                loops.copyKeyed(block);
            } else {
                CopyRows(block);
            }
        } else if (a > 0) {
            if (transparent) {
                loops.blendKeyed(block, a);
            } else {
                loops.blend(block, a);
            }
        }
    }
    Unlock();
    return 1;
}

int32_t VXScreen2D::DrawImageModulated(int32_t id, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                       int32_t srcW, int32_t srcH, bool transparent, VXColour colour) {
    const VXImage* image = FindImage(id);
    return image == nullptr ? 0
                            : BlitImageModulated(*image, x, y, srcX, srcY, srcW, srcH, transparent, colour);
}

int32_t VXScreen2D::BlitImageModulated(const VXImage& image, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                       int32_t srcW, int32_t srcH, bool transparent, VXColour colour) {
    if (!ImageIsWhole(image)) return 0;
    VXBlitArea area;
    if (!BeginBlit(image.width, image.height, x - image.hotSpotX, y - image.hotSpotY, srcX, srcY, srcW, srcH,
                   true, area))
        return 0;
    // The factors are worked out once for the whole blit. A colour with blue 128 at alpha 255
    // gives a factor of 128, so a source blue of 31 becomes (31 * 128 + 15) >> 8 = 15.
    const vxpixel::Factors f = vxpixel::FactorsOf(colour);
    if (area.visible) {
        ForEachRow(surface.data(), width, image.pixels.data(), image.width, image.height, area, false,
                   [f, transparent](uint16_t* __restrict d, const uint16_t* __restrict s, size_t n, int32_t) {
                       if (transparent) {
                           // A source pixel of 0 is the key and leaves the destination pixel
                           // unchanged.
                           for (size_t i = 0; i < n; ++i) d[i] = s[i] != 0 ? vxpixel::Scale(s[i], f) : d[i];
                       } else {
                           for (size_t i = 0; i < n; ++i) d[i] = vxpixel::Scale(s[i], f);
                       }
                   });
    }
    Unlock();
    return 1;
}

int32_t VXScreen2D::DrawImageFlipped(int32_t id, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                     int32_t srcW, int32_t srcH, bool transparent) {
    const VXImage* image = FindImage(id);
    return image == nullptr ? 0 : BlitImageFlipped(*image, x, y, srcX, srcY, srcW, srcH, transparent);
}

int32_t VXScreen2D::BlitImageFlipped(const VXImage& image, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                     int32_t srcW, int32_t srcH, bool transparent) {
    if (!ImageIsWhole(image)) return 0;
    VXBlitArea area;
    if (!BeginBlit(image.width, image.height, x - image.hotSpotX, y - image.hotSpotY, srcX, srcY, srcW, srcH,
                   false, area))
        return 0;
    if (area.visible) {
        const vxrows::Block block = BlockOf(surface.data(), width, image, area, true);
        if (transparent) {
            vxrows::Best().copyKeyed(block);
        } else {
            CopyRows(block);
        }
    }
    Unlock();
    return 1;
}

int32_t VXScreen2D::DrawImageTinted(int32_t id, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                    int32_t srcW, int32_t srcH, bool transparent, VXColour colour) {
    const VXImage* image = FindImage(id);
    if (image == nullptr || !ImageIsWhole(*image)) return 0;
    VXBlitArea area;
    if (!BeginBlit(image->width, image->height, x - image->hotSpotX, y - image->hotSpotY, srcX, srcY, srcW,
                   srcH, true, area))
        return 0;
    // Each factor keeps its top five bits: blue 40 at alpha 255 gives 5. A source blue of 30 then
    // becomes 35 & 31 = 3, because Tint wraps.
    const uint16_t t = vxpixel::TintPixel(vxpixel::FactorsOf(colour));
    if (area.visible) {
        ForEachRow(surface.data(), width, image->pixels.data(), image->width, image->height, area, false,
                   [t, transparent](uint16_t* __restrict d, const uint16_t* __restrict s, size_t n, int32_t) {
                       if (transparent) {
                           for (size_t i = 0; i < n; ++i) d[i] = s[i] != 0 ? vxpixel::Tint(s[i], t) : d[i];
                       } else {
                           for (size_t i = 0; i < n; ++i) d[i] = vxpixel::Tint(s[i], t);
                       }
                   });
    }
    Unlock();
    return 1;
}

namespace {

// Accepts only an 8-bit map of exactly the image's size with its rows present; a null map fails.
bool AlphaMapFits(const VXBitmap* map, const VXImage& image) {
    return map != nullptr && map->bitsPerPixel == 8 && map->width == image.width &&
           map->height == image.height && VXRowsPresent(*map);
}

} // namespace

int32_t VXScreen2D::DrawBitmap(const VXBitmap& bitmap, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                               int32_t srcW, int32_t srcH, bool transparent) {
    // Only 15- and 16-bit bitmaps are drawn. Their values are copied as stored, not converted to
    // the screen's format, and no hot spot applies.
    if ((bitmap.bitsPerPixel != 16 && bitmap.bitsPerPixel != 15) || !VXRowsPresent(bitmap)) return 0;
    VXBlitArea area;
    if (!BeginBlit(bitmap.width, bitmap.height, x, y, srcX, srcY, srcW, srcH, false, area)) return 0;
    if (area.visible) {
        const auto n = static_cast<size_t>(area.clip.Width());
        for (int32_t cy = area.clip.top; cy < area.clip.bottom; ++cy) {
            // The source row advances together with the destination row, starting from srcRow;
            // srcCol counts pixels, hence the times two to get bytes.
            const uint8_t* src = bitmap.Row(static_cast<uint32_t>(area.srcRow + cy - area.clip.top)) +
                                 static_cast<size_t>(area.srcCol) * 2;
            // Surface rows are width pixels apart.
            uint16_t* dst = surface.data() + static_cast<ptrdiff_t>(cy) * width + area.clip.left;
            if (!transparent) {
                std::memcpy(dst, src, n * 2); // rows hold the pixel values as stored, little-endian
                continue;
            }
            for (size_t i = 0; i < n; ++i) {
                // Assembled byte by byte from the little-endian bytes; a value of 0 is the key and
                // leaves the destination unchanged.
                const auto v = static_cast<uint16_t>(src[2 * i] | (src[2 * i + 1] << 8));
                if (v != 0) dst[i] = v;
            }
        }
    }
    Unlock();
    return 1;
}

int32_t VXScreen2D::DrawImageAdditive(int32_t id, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                      int32_t srcW, int32_t srcH, int32_t level) {
    const VXImage* image = FindImage(id);
    if (image == nullptr || !ImageIsWhole(*image)) return 0;
    VXBlitArea area;
    if (!BeginBlit(image->width, image->height, x - image->hotSpotX, y - image->hotSpotY, srcX, srcY, srcW,
                   srcH, false, area))
        return 0;
    // A level of 0 draws nothing. At a = 128, a source blue of 20 adds (20 * 128 + 15) >> 8 = 10,
    // so a destination blue of 25 saturates at 31.
    const int32_t a = std::clamp(level, 0, 256);
    if (area.visible && a > 0) {
        ForEachRow(surface.data(), width, image->pixels.data(), image->width, image->height, area, false,
                   [a](uint16_t* __restrict d, const uint16_t* __restrict s, size_t n, int32_t) {
                       for (size_t i = 0; i < n; ++i)
                           d[i] = s[i] != 0 ? vxpixel::AddScaled(d[i], s[i], a) : d[i];
                   });
    }
    Unlock();
    return 1;
}

namespace {

// The shared body of the alpha-mapped draws: pixel(d, s, m) for every non-key source pixel, m being the
// map byte at the source pixel's row and column. Maps of shapes (the board's cells, glyphs) are nearly all
// 0 and 255, so the map is read eight bytes at a time: eight 0s leave d as it is in every one of these draws
// and are skipped, eight 255s get a loop of fixed length and weight, and only the eights that hold an edge
// go pixel by pixel. That fixed loop is vectorised at -O2 too, as long as __restrict holds (so d and s are
// used directly, not through a capturing helper) and -O3 does not unroll it whole first (the pragma).
template <typename Pixel>
void MaskedRows(uint16_t* surface, int32_t surfaceWidth, const VXImage& image, const VXBitmap& map,
                const VXBlitArea& area, Pixel pixel) {
    ForEachRow(surface, surfaceWidth, image.pixels.data(), image.width, image.height, area, false,
               [&](uint16_t* __restrict d, const uint16_t* __restrict s, size_t n, int32_t row) {
                   // Offset by srcCol so that m[i] lines up with s[i].
                   const uint8_t* m = map.Row(static_cast<uint32_t>(row)) + area.srcCol;
                   size_t i = 0;
                   for (; i + 8 <= n; i += 8) {
                       uint64_t eight;
                       // memcpy loads eight map bytes as one word at any alignment.
                       std::memcpy(&eight, m + i, 8);
                       if (eight == 0) continue;
                       if (eight == ~uint64_t{0}) {
#pragma GCC unroll 1
                           for (size_t k = i; k < i + 8; ++k)
                               d[k] = s[k] != 0 ? pixel(d[k], s[k], 255) : d[k];
                           continue;
                       }
                       // A mixed group: zero map bytes and key source pixels are skipped one at a
                       // time.
                       for (size_t k = i; k < i + 8; ++k)
                           if (m[k] != 0 && s[k] != 0) d[k] = pixel(d[k], s[k], static_cast<int32_t>(m[k]));
                   }
                   // The tail: with n = 21, two groups of eight run above and the last five pixels
                   // run here.
                   for (; i < n; ++i)
                       if (m[i] != 0 && s[i] != 0) d[i] = pixel(d[i], s[i], static_cast<int32_t>(m[i]));
               });
}

} // namespace

int32_t VXScreen2D::DrawImageMasked(int32_t id, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                    int32_t srcW, int32_t srcH, const VXBitmap* alphaMap) {
    const VXImage* image = FindImage(id);
    // The id, whole-image and map checks all come before BeginBlit, so a failure there returns 0
    // without locking.
    if (image == nullptr || !ImageIsWhole(*image) || !AlphaMapFits(alphaMap, *image)) return 0;
    VXBlitArea area;
    if (!BeginBlit(image->width, image->height, x - image->hotSpotX, y - image->hotSpotY, srcX, srcY, srcW,
                   srcH, false, area))
        return 0;
    if (area.visible)
        MaskedRows(surface.data(), width, *image, *alphaMap, area, [](uint16_t d, uint16_t s, int32_t m) {
            // A full map byte goes through BlendFull, which equals Blend at 255: a source channel
            // of 20 over a destination channel of 10 gives (20 * 255 + 10) >> 8 = 19. Other bytes
            // weigh 1..254, so in this draw the weight never reaches 256.
            return m == 255 ? vxpixel::BlendFull(d, s) : vxpixel::Blend(d, s, m);
        });
    Unlock();
    return 1;
}

int32_t VXScreen2D::DrawImageMaskedAlpha(int32_t id, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                         int32_t srcW, int32_t srcH, const VXBitmap* alphaMap,
                                         int32_t alpha) {
    const VXImage* image = FindImage(id);
    if (image == nullptr || !ImageIsWhole(*image) || !AlphaMapFits(alphaMap, *image)) return 0;
    VXBlitArea area;
    if (!BeginBlit(image->width, image->height, x - image->hotSpotX, y - image->hotSpotY, srcX, srcY, srcW,
                   srcH, false, area))
        return 0;
    // The map byte is scaled by alpha clamped to 0..255: m 255 with alpha 255 gives weight 254,
    // and m 128 with alpha 200 gives 100. An alpha of 0 gives weight 0, which leaves every pixel
    // as it was while the loops still run.
    const int32_t g = std::clamp(alpha, 0, 255);
    if (area.visible)
        MaskedRows(surface.data(), width, *image, *alphaMap, area,
                   [g](uint16_t d, uint16_t s, int32_t m) { return vxpixel::Blend(d, s, (m * g) >> 8); });
    Unlock();
    return 1;
}

int32_t VXScreen2D::DrawImageMaskedModulated(int32_t id, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                             int32_t srcW, int32_t srcH, const VXBitmap* alphaMap,
                                             VXColour colour) {
    const VXImage* image = FindImage(id);
    if (image == nullptr || !ImageIsWhole(*image) || !AlphaMapFits(alphaMap, *image)) return 0;
    VXBlitArea area;
    if (!BeginBlit(image->width, image->height, x - image->hotSpotX, y - image->hotSpotY, srcX, srcY, srcW,
                   srcH, false, area))
        return 0;
    const vxpixel::Factors f = vxpixel::FactorsOf(colour);
    if (area.visible)
        MaskedRows(surface.data(), width, *image, *alphaMap, area, [f](uint16_t d, uint16_t s, int32_t m) {
            // The source is first modulated by the colour, then blended in by the map byte.
            return vxpixel::Blend(d, vxpixel::Scale(s, f), m);
        });
    Unlock();
    return 1;
}

int32_t VXScreen2D::DrawImageMaskedTinted(int32_t id, int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                          int32_t srcW, int32_t srcH, const VXBitmap* alphaMap,
                                          VXColour colour) {
    const VXImage* image = FindImage(id);
    if (image == nullptr || !ImageIsWhole(*image) || !AlphaMapFits(alphaMap, *image)) return 0;
    VXBlitArea area;
    if (!BeginBlit(image->width, image->height, x - image->hotSpotX, y - image->hotSpotY, srcX, srcY, srcW,
                   srcH, false, area))
        return 0;
    const uint16_t t = vxpixel::TintPixel(vxpixel::FactorsOf(colour));
    if (area.visible)
        MaskedRows(surface.data(), width, *image, *alphaMap, area, [t](uint16_t d, uint16_t s, int32_t m) {
            // The source is first tinted, with channels wrapping, then blended in by the map byte.
            return vxpixel::Blend(d, vxpixel::Tint(s, t), m);
        });
    Unlock();
    return 1;
}
