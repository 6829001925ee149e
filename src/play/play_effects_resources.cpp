/*
 * Loads and releases the play scene's effect pictures. Load takes hold of the image lists through
 * the resource cache, reads the three alpha-map lists and both splash palettes directly, and marks
 * the set loaded. Unload drops them, and the destructor calls Unload. TrianglesLost lets the scene
 * notice that the screen lost the triangle frames, so it can call Load with reload set.
 */
#include <algorithm>

#include "base/globals.h"
#include "files/file_system.h"
#include "gui/sprite.h"
#include "play/play_effects.h"
#include "render/image_formats.h"
#include "render/screen.h"
#include "resources/resource_cache.h"

namespace {

void ReadSplashColours(const char* fileName, std::array<VXBitmapPaletteEntry, 256>& table, bool lava) {
    // A plain ramp when the palette is missing: bright to dark water blue or lava red.
    for (uint32_t i = 0; i < 256; ++i) {
        // Example: entry 200 becomes {200, 234, 100, 255} for water and {0, 100, 200, 255} for
        // lava.
        const auto v = static_cast<uint8_t>(i);
        table[i] = lava ? VXBitmapPaletteEntry{0, static_cast<uint8_t>(v / 2), v, 255}
                        : VXBitmapPaletteEntry{v, static_cast<uint8_t>(160 + v * 95 / 255),
                                               static_cast<uint8_t>(v / 2), 255};
    }
    // A palette file that opens is read over the ramp.
    if (VXFileHandle file = VXOpenForReading(fileName)) ReadPaletteFile(*file, table.data(), 256);
}

} // namespace

MQPlayEffectResources::MQPlayEffectResources() = default;

MQPlayEffectResources::~MQPlayEffectResources() {
    Unload();
}

bool MQPlayEffectResources::Load(bool reload) {
    if (reload) Unload();
    // When already loaded and not reloading, nothing is read again; only the triangle set's
    // presence is reported.
    if (loaded) return triSet != nullptr;
    VXResourceCache* cache = VXGetResourceCache();
    // Without a cache the handles stay empty, yet the alpha maps and palettes are still read and
    // the set counts as loaded.
    if (cache != nullptr) {
        triSet = cache->HoldImageList(kTriSetFile, 0);
        triGlow = cache->HoldImageList(kTriGlowFile, 0);
        triHighlight = cache->HoldImageList(kTriHighlightFile, 0);
        triPieces = cache->HoldImageList(kTriPiecesFile, 0);
        triEye = cache->HoldImageList(kTriEyeFile, 0);
        drop = cache->HoldImageList(kDropFile, 0);
        gems = cache->HoldImageList(kGemsFile, 0);
        triFlip = cache->HoldImageList(kTriFlipFile, 0);
        fogStreak = cache->HoldImage(kFogStreakFile, 0);
    }
    alphaSet = VXReadAlphaMapList(kAlphaSetFile);
    gemsAlpha = VXReadAlphaMapList(kGemsAlphaFile);
    triFlipAlpha = VXReadAlphaMapList(kTriFlipAlphaFile);
    ReadSplashColours(kWaterPaletteFile, splashColours[0], false);
    ReadSplashColours(kLavaPaletteFile, splashColours[1], true);
    loaded = true;
    return triSet != nullptr;
}

void MQPlayEffectResources::Unload() {
    for (VXImageListHandle* list :
         {&triSet, &triGlow, &triHighlight, &triPieces, &triEye, &drop, &gems, &triFlip}) {
        list->reset();
    }
    fogStreak.reset();
    alphaSet.clear();
    gemsAlpha.clear();
    triFlipAlpha.clear();
    // The splash colours are kept, and the next Load overwrites them.
    loaded = false;
}

bool MQPlayEffectResources::TrianglesLost() const {
    // When not loaded, with no triangle set or with no screen, nothing is reported lost.
    if (!loaded || triSet == nullptr) return false;
    VXScreen2D* screen = VXGetScreen();
    if (screen == nullptr) return false;
    // Negative ids are skipped; any other id the screen no longer has means frames were lost.
    return std::any_of(triSet->imageIds.begin(), triSet->imageIds.end(),
                       [screen](int32_t id) { return id >= 0 && !screen->HasImage(id); });
}
