/*
 * SetUp gives each test a fresh settings folder under the temp directory, installs the settings
 * manager, file system, screen, resource cache and registry as globals, and registers the widget
 * prototypes by class name. Tests paint bitmaps with Picture, AlphaMap or Frame, encode them into
 * PictureFiles with PutBitmap or PutList, define a type naming those files, create an entity and
 * read the drawn screen back with Pixel and PixelOf. TearDown clears the registry and the settings
 * scope and deletes the folder; the members then fall in reverse order, so each scoped global goes
 * before the object it installs.
 */
#pragma once
// A small world for the sprite, font and text tests: a created memory screen, the resource cache, a
// registry holding the widget prototypes, and a file system serving pictures the tests paint in memory.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/globals.h"
#include "entity/definition.h"
#include "entity/registry.h"
#include "files/buffer.h"
#include "files/file_system.h"
#include "files/resource_cache.h"
#include "gui/font.h"
#include "gui/fps_text.h"
#include "gui/multi_text.h"
#include "gui/sprite.h"
#include "gui/sprite_anim.h"
#include "gui/sprite_scrolling.h"
#include "gui/text.h"
#include "platform/headless/memory_screen.h"
#include "platform/headless/memory_settings_manager.h"
#include "render/image_formats.h"
#include "render/image_writers.h"

// Channels default to 0, so Rgb{} is black.
struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// Files held in memory under their exact names.
class PictureFiles : public VXFileManager {
public:
    void Put(const std::string& name, VXBuffer& written) {
        // Only the first Tell() bytes are kept, the length written so far rather than the whole
        // buffer.
        files[name].assign(written.GetData(), written.GetData() + written.Tell());
    }
    // Each open copies the stored bytes into a new buffer, so reads never touch the stored file
    // and opening a name twice gives two independent files; the mode is ignored.
    VXFile* OpenFile(const std::string& name, uint32_t) override {
        auto found = files.find(name);
        if (found == files.end()) return nullptr;
        auto buffer = std::make_unique<VXBuffer>();
        buffer->Allocate(static_cast<uint32_t>(found->second.size()), 0);
        std::memcpy(buffer->GetData(), found->second.data(), found->second.size());
        VXFile* file = buffer.get();
        // The open map owns the buffer, keyed by the pointer handed out, until CloseFile.
        open.emplace(file, std::move(buffer));
        return file;
    }
    // Answers 1 and frees the buffer for a file this manager opened, and 2 for any other pointer.
    int32_t CloseFile(VXFile* file) override { return open.erase(file) > 0 ? 1 : 2; }
    // Reports nothing: only names stored with Put can be opened.
    void FindFiles(const std::string&, const std::string&, bool, std::list<std::string>&) override {}

private:
    std::map<std::string, std::vector<uint8_t>> files;
    std::map<VXFile*, std::unique_ptr<VXBuffer>> open;
};

class GuiWorld : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // A random suffix keeps the folders of separate runs apart.
        folder = std::filesystem::temp_directory_path() / ("tessarine_gui_" + std::to_string(random()));
        std::filesystem::create_directories(folder);
        settings = std::make_unique<VXMemorySettingsManager>("Harrowfen", "Tessarine", folder.string());
        settingsScope = std::make_unique<VXScopedGlobal<VXSettingsManager>>(settings.get());
        auto manager = std::make_unique<PictureFiles>();
        files = manager.get();
        fileSystem.AddManager(std::move(manager), "");
        VXScreenSettings screenSettings;
        // ASSERT_TRUE failing in SetUp stops the setup, and gtest then skips the test body.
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
        // The registry is cleared while the settings, file system, cache and screen are still
        // installed.
        registry.Clear();
        settingsScope.reset();
        std::error_code ec;
        // The error_code overload reports failure in ec instead of throwing.
        std::filesystem::remove_all(folder, ec);
    }

    // A 24-bit picture painted by colourAt(x, y).
    static VXBitmap Picture(uint32_t width, uint32_t height,
                            const std::function<Rgb(uint32_t, uint32_t)>& colourAt) {
        VXBitmap bitmap;
        EXPECT_TRUE(VXAllocateBitmap(bitmap, 24, width, height));
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                const Rgb c = colourAt(x, y);
                uint8_t* p = bitmap.Row(y) + 3 * x;
                // Rows are stored blue, green, red, three bytes per pixel, starting at
                // bitmap.Row(y).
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
        for (int i = 0; i < 256; ++i) {
            const uint8_t v = static_cast<uint8_t>(i);
            // A grey palette: index v shows as v, v, v, with the fourth byte 0.
            bitmap.palette[i] = {v, v, v, 0};
        }
        // Every byte gets value, so every pixel reads that alpha.
        std::fill(bitmap.data.begin(), bitmap.data.end(), value);
        return bitmap;
    }
    // A 15-bit frame of one 5-5-5 pixel value.
    static VXBitmap Frame(uint32_t width, uint32_t height, uint16_t pixel, const std::string& name) {
        VXBitmap bitmap;
        EXPECT_TRUE(VXAllocateBitmap(bitmap, 15, width, height));
        // Two bytes per pixel, low byte first: 0x1234 is stored as 0x34 then 0x12; a trailing odd
        // byte is left alone.
        for (size_t i = 0; i + 1 < bitmap.data.size(); i += 2) {
            bitmap.data[i] = static_cast<uint8_t>(pixel & 0xFF);
            bitmap.data[i + 1] = static_cast<uint8_t>(pixel >> 8);
        }
        bitmap.name = name;
        return bitmap;
    }

    void PutBitmap(const std::string& name, const VXBitmap& bitmap) {
        VXBuffer buffer;
        // An ASSERT failure here returns from this helper only; the calling test carries on unless
        // the call is wrapped in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(VXWriteBitmapFile(buffer, bitmap));
        files->Put(name, buffer);
    }
    void PutList(const std::string& name, const std::vector<VXBitmap>& bitmaps) {
        VXBuffer buffer;
        ASSERT_TRUE(VXWriteImageList(buffer, bitmaps));
        files->Put(name, buffer);
    }

    VXEntityBaseType* Define(const std::string& text) {
        VXEntityDefinition definition;
        // Loaded by the text's size, so no terminator is needed.
        definition.LoadFromText(text.data(), static_cast<uint32_t>(text.size()));
        return registry.DefineType(definition, false);
    }
    template <typename T>
    std::unique_ptr<T> Create(const std::string& className, const std::string& typeName,
                              const char (&code)[5]) {
        return VXEntityCast<T>(registry.CreateEntity(className, typeName, VXClassCode(code)));
    }

    uint16_t Pixel(int32_t x, int32_t y) const {
        // Indexes rows of GetWidth() pixels; callers keep x and y on the screen.
        return screen.GetSurfacePixels()[y * screen.GetWidth() + x];
    }
    uint16_t PixelOf(uint8_t r, uint8_t g, uint8_t b) const {
        // Alpha 255 asks for the plain opaque pixel of the colour.
        return screen.ColourToPixel(VXColour::FromRGBA(r, g, b, 255));
    }
    void ClearSurface() {
        uint16_t* pixels = screen.GetSurfacePixels();
        // Zero everywhere, so tests can expect 0 where nothing was drawn.
        std::fill(pixels, pixels + screen.GetWidth() * screen.GetHeight(), uint16_t{0});
    }
    // The bounding box of the dirty region; empty when the region is.
    VXRect DirtyBounds() {
        const VXDirtyRegion& region = screen.GetDirtyRegion();
        VXRect box;
        // Two rects {0, 4, 0, 4} and {2, 8, 1, 3} (left, right, top, bottom) give {0, 8, 0, 4};
        // with none, box stays default-constructed.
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

    std::filesystem::path folder;
    std::unique_ptr<VXMemorySettingsManager> settings;
    std::unique_ptr<VXScopedGlobal<VXSettingsManager>> settingsScope;
    VXFileSystem fileSystem;
    VXScopedFileSystem fileSystemScope{&fileSystem};
    // Not owning: the file system owns the manager after SetUp moves it in.
    PictureFiles* files = nullptr;
    VXMemoryScreen2D screen;
    VXScopedGlobal<VXScreen2D> screenScope{&screen};
    VXResourceCache cache;
    VXScopedGlobal<VXResourceCache> cacheScope{&cache};
    VXEntity2DGUISpritePrototype spritePrototype;
    VXEntity2DGUIScrollingSpritePrototype scrollingPrototype;
    VXEntity2DGUIAnimSpritePrototype animPrototype;
    VXEntity2DGUIFontPrototype fontPrototype;
    VXEntity2DGUITextPrototype textPrototype;
    VXEntity2DGUIMultiTextPrototype multiTextPrototype;
    VXEntity2DGUIFPSTextPrototype fpsTextPrototype;
    // Declared after the prototypes, so it is destroyed before them; registryScope, declared after
    // it, goes first.
    VXEntityTypeRegistry registry;
    VXScopedGlobal<VXEntityTypeRegistry> registryScope{&registry};
};
