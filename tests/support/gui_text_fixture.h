/*
 * SetUp gives each test fresh temporary settings, an in-memory file manager mounted in the
 * installed file system, a created screen and a registry of seven widget prototypes. Tests paint
 * bitmaps with the static helpers, store them as files with PutBitmap or PutList, define types
 * naming those files, then check screen pixels or the dirty region.
 */
#pragma once
// A small world for the sprite, font and text tests: a created memory screen, the resource cache, a
// registry holding the widget prototypes, and a file system serving pictures the tests paint in memory.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/globals.h"
#include "entity/definition.h"
#include "entity/registry.h"
#include "files/buffer.h"
#include "files/file_system.h"
#include "gui/font.h"
#include "gui/fps_text.h"
#include "gui/multi_text.h"
#include "gui/sprite.h"
#include "gui/sprite_anim.h"
#include "gui/sprite_scrolling.h"
#include "gui/text.h"
#include "platform/headless/memory_screen.h"
#include "render/image_formats.h"
#include "render/image_writers.h"
#include "resources/resource_cache.h"
#include "support/definition_of.h"
#include "support/memory_files.h"
#include "support/temp_settings.h"

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

class GuiWorld : public ::testing::Test {
protected:
    void SetUp() override {
        settings = std::make_unique<support::TempSettings>();
        auto manager = std::make_unique<support::MemoryFileManager>();
        // The raw pointer is taken before the move; fileSystem owns the manager afterwards, so the
        // pointer lasts only as long as fileSystem.
        files = manager.get();
        fileSystem.AddManager(std::move(manager), "");
        VXScreenSettings screenSettings;
        // A failure here leaves SetUp early, so no prototype is registered for that test.
        ASSERT_TRUE(screen.Create(&screenSettings, "gui"));
        screen.SetDirtyTracking(false); // draw anywhere; dirty checks clear the region themselves
        registry.RegisterPrototype(&spritePrototype, "sprite");
        registry.RegisterPrototype(&scrollingPrototype, "scrollingsprite");
        registry.RegisterPrototype(&animPrototype, "animsprite");
        registry.RegisterPrototype(&fontPrototype, "font");
        registry.RegisterPrototype(&textPrototype, "text");
        registry.RegisterPrototype(&multiTextPrototype, "MultiText");
        registry.RegisterPrototype(&fpsTextPrototype, "FPSText");
    }
    void TearDown() override {
        // Types leave the registry while the settings still exist; the members then go in reverse
        // declaration order.
        registry.Clear();
        settings.reset();
    }

    // A 24-bit picture painted by colourAt(x, y).
    static VXBitmap Picture(uint32_t width, uint32_t height,
                            const std::function<Rgb(uint32_t, uint32_t)>& colourAt) {
        VXBitmap bitmap;
        // EXPECT, since gtest's ASSERT needs a void function.
        EXPECT_TRUE(VXAllocateBitmap(bitmap, 24, width, height));
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                const Rgb c = colourAt(x, y);
                uint8_t* p = bitmap.Row(y) + 3 * x;
                // Each pixel is three bytes from the start of its row, blue first: colour (255, 0,
                // 0) writes 0, 0, 255.
                p[0] = c.b;
                p[1] = c.g;
                p[2] = c.r;
            }
        }
        return bitmap;
    }
    // An 8-bit alpha map of one value everywhere.
    static VXBitmap AlphaMap(uint32_t width, uint32_t height, uint8_t value) {
        VXBitmap bitmap;
        EXPECT_TRUE(VXAllocateBitmap(bitmap, 8, width, height));
        // A grey ramp, so every stored byte stands for its own grey level.
        for (int i = 0; i < 256; ++i) {
            const uint8_t v = static_cast<uint8_t>(i);
            bitmap.palette[i] = {v, v, v, 0};
        }
        std::fill(bitmap.data.begin(), bitmap.data.end(), value);
        return bitmap;
    }
    // A 15-bit frame of one 5-5-5 pixel value.
    static VXBitmap Frame(uint32_t width, uint32_t height, uint16_t pixel, const std::string& name) {
        VXBitmap bitmap;
        EXPECT_TRUE(VXAllocateBitmap(bitmap, 15, width, height));
        // Low byte first, so 0x7C1F writes 0x1F then 0x7C; the bound stops before a lone trailing
        // byte.
        for (size_t i = 0; i + 1 < bitmap.data.size(); i += 2) {
            bitmap.data[i] = static_cast<uint8_t>(pixel & 0xFF);
            bitmap.data[i + 1] = static_cast<uint8_t>(pixel >> 8);
        }
        bitmap.name = name;
        return bitmap;
    }

    void PutBitmap(const std::string& name, const VXBitmap& bitmap) {
        VXBuffer buffer;
        // Encodes the bitmap as a file, then stores the bytes written so far under name, replacing
        // any file of that name.
        ASSERT_TRUE(VXWriteBitmapFile(buffer, bitmap));
        files->Put(name, buffer);
    }
    void PutList(const std::string& name, const std::vector<VXBitmap>& bitmaps) {
        VXBuffer buffer;
        ASSERT_TRUE(VXWriteImageList(buffer, bitmaps));
        files->Put(name, buffer);
    }

    // The 16 x 30 glyph sheet "glyphs.bmp" (cells of 8 x 10: A red, B green, C blue, * white, _ yellow)
    // and the font "Glyphs" over it.
    void PutGlyphFont() {
        PutBitmap("glyphs.bmp", Picture(16, 30, [](uint32_t x, uint32_t y) {
                      static const Rgb cells[6] = {{248, 0, 0},     {0, 248, 0},   {0, 0, 248},
                                                   {248, 248, 248}, {248, 248, 0}, {0, 248, 248}};
                      // The sheet is two cells across and three down, indexed (y / 10) * 2 + x /
                      // 8: pixel (9, 12) is cell 3, white. The sixth cell has no character.
                      return cells[(y / 10) * 2 + x / 8];
                  }));
        ASSERT_NE(
            Define("class font\ntype Glyphs\nimage glyphs.bmp\nchars ABC*_\ncharwidth 8\ncharheight 10\n"
                   "offsetx 1\noffsety 2\nnumfontelements 1\nFontWidth1 B,4\n"),
            nullptr);
    }

    VXEntityBaseType* Define(const std::string& text) { return support::DefineFrom(registry, text); }
    template <typename T>
    std::unique_ptr<T> Create(const std::string& className, const std::string& typeName,
                              const char (&code)[5]) {
        return support::CreateAs<T>(registry, className, typeName, code);
    }

    uint16_t Pixel(int32_t x, int32_t y) const {
        // Row-major by screen width: on a 100-wide surface, (3, 2) is element 203.
        return screen.GetSurfacePixels()[y * screen.GetWidth() + x];
    }
    uint16_t PixelOf(uint8_t r, uint8_t g, uint8_t b) const {
        // Going through the screen gives the value it stores for that colour at full alpha, so
        // tests need not know the pixel format.
        return screen.ColourToPixel(VXColour::FromRGBA(r, g, b, 255));
    }
    void ClearSurface() {
        uint16_t* pixels = screen.GetSurfacePixels();
        // Writes zeros straight into all width times height pixels without the screen's drawing
        // calls.
        std::fill(pixels, pixels + screen.GetWidth() * screen.GetHeight(), uint16_t{0});
    }
    // The bounding box of the dirty region; empty when the region is.
    VXRect DirtyBounds() {
        const VXDirtyRegion& region = screen.GetDirtyRegion();
        VXRect box;
        // Widens the first rectangle by each later one: left 0, top 0, right 10, bottom 10 and
        // left 20, top 5, right 30, bottom 15 give left 0, top 0, right 30, bottom 15. No
        // rectangles returns a default VXRect.
        for (int32_t i = 0; i < region.count; ++i) {
            const VXRect& r = region.rects[i];
            if (i == 0) {
                box = r;
                continue;
            }
            box.left = std::min(box.left, r.left);
            box.right = std::max(box.right, r.right);
            box.top = std::min(box.top, r.top);
            box.bottom = std::max(box.bottom, r.bottom);
        }
        return box;
    }

    // Held by pointer so TearDown can release it before the other members are destroyed.
    std::unique_ptr<support::TempSettings> settings;
    VXFileSystem fileSystem;
    VXScopedFileSystem fileSystemScope{&fileSystem};
    support::MemoryFileManager* files = nullptr;
    VXMemoryScreen2D screen;
    VXScopedGlobal<VXScreen2D> screenScope{&screen};
    VXResourceCache cache;
    VXScopedGlobal<VXResourceCache> cacheScope{&cache};
    VXPrototypeOf<VXEntity2DGUISpriteType> spritePrototype;
    VXPrototypeOf<VXEntity2DGUIScrollingSpriteType> scrollingPrototype;
    VXPrototypeOf<VXEntity2DGUIAnimSpriteType> animPrototype;
    VXPrototypeOf<VXEntity2DGUIFontType> fontPrototype;
    VXPrototypeOf<VXEntity2DGUITextType> textPrototype;
    VXPrototypeOf<VXEntity2DGUIMultiTextType> multiTextPrototype;
    VXPrototypeOf<VXEntity2DGUIFPSTextType> fpsTextPrototype;
    // Declared after the prototypes it is given, so it is destroyed before them.
    VXEntityTypeRegistry registry;
    VXScopedGlobal<VXEntityTypeRegistry> registryScope{&registry};
};
