#pragma once
// A small world for the abacus and the menu door: a created 640 x 480 memory screen, a resource cache, a
// type registry with their prototypes and a file system serving pictures from memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/globals.h"
#include "entity/registry.h"
#include "files/buffer.h"
#include "files/file_system.h"
#include "platform/headless/memory_screen.h"
#include "play/abacus.h"
#include "play/menu_door.h"
#include "render/image_writers.h"
#include "resources/resource_cache.h"
#include "support/bitmaps.h"
#include "support/entity_fixture.h"

namespace playwidgets {

using support::PictureOf;

// An 8-bit alpha map with a grey palette whose value at (col, row) is alphaOf(col, row).
inline VXBitmap AlphaPicture(uint32_t width, uint32_t height,
                             const std::function<uint8_t(uint32_t, uint32_t)>& alphaOf) {
    VXBitmap bitmap;
    bitmap.bitsPerPixel = 8;
    bitmap.width = width;
    bitmap.height = height;
    for (uint32_t i = 0; i < 256; ++i) {
        const auto v = static_cast<uint8_t>(i);
        bitmap.palette[i] = {v, v, v, 0};
    }
    for (uint32_t row = 0; row < height; ++row) {
        bitmap.rowStart.push_back(static_cast<uint32_t>(bitmap.data.size()));
        for (uint32_t col = 0; col < width; ++col) bitmap.data.push_back(alphaOf(col, row));
    }
    return bitmap;
}

inline std::string FileOf(const VXBitmap& bitmap) {
    VXBuffer buffer;
    EXPECT_TRUE(VXWriteBitmapFile(buffer, bitmap));
    const uint32_t size = buffer.Tell();
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), size);
}

class PlayWidgetTest : public ::testing::Test {
protected:
    // Files served and definitions defined by Start().
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> definitions;

    void Start() {
        VXScreenSettings settings;
        ASSERT_TRUE(screen.Create(&settings, "play widgets"));
        registry.RegisterPrototype(&abacusPrototype, "MQAbacus");
        registry.RegisterPrototype(&doorPrototype, "MQMenuDoor");
        fileSystem.AddManager(std::make_unique<MemoryFileManager>(files), "");
        for (const std::string& text : definitions) {
            VXEntityDefinition definition = DefinitionOf(text);
            ASSERT_NE(registry.DefineType(definition, false), nullptr) << text;
        }
    }

    template <typename T> std::unique_ptr<T> Make(const std::string& className, const std::string& typeName) {
        return VXEntityCast<T>(registry.CreateEntity(className, typeName, VXClassCode("UNKN")));
    }

    uint16_t Pixel(int32_t px, int32_t py) const {
        return screen.GetSurfacePixels()[static_cast<size_t>(py) * 640 + static_cast<size_t>(px)];
    }

    // Clears the whole surface and lets every draw through.
    void Blank() { screen.AddDirtyRect({0, 640, 0, 480}, true); }

    void TearDown() override { registry.Clear(); }

    VXMemoryScreen2D screen;
    VXResourceCache cache;
    VXEntityTypeRegistry registry;
    VXFileSystem fileSystem;
    VXScopedGlobal<VXScreen2D> screenInstalled{&screen};
    VXScopedGlobal<VXEntityTypeRegistry> registryInstalled{&registry};
    VXScopedFileSystem fileSystemInstalled{&fileSystem};
    VXScopedGlobal<VXResourceCache> cacheInstalled{&cache};

    VXPrototypeOf<MQEntityAbacusType> abacusPrototype;
    VXPrototypeOf<MQEntityMenuDoorType> doorPrototype;
};

} // namespace playwidgets
