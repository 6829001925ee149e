#pragma once
// A small world for the widget tests: a created 640 x 480 memory screen, a resource cache, a type
// registry with the widget prototypes, a sound manager that records what it is asked to play, and a file
// system serving files from memory. Stand-in images and texts report fixed sizes and record their draws.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/globals.h"
#include "entity/definition.h"
#include "entity/registry.h"
#include "files/buffer.h"
#include "files/file_system.h"
#include "gui/button.h"
#include "gui/counter.h"
#include "gui/dialog_box.h"
#include "gui/dialog_frame.h"
#include "gui/element.h"
#include "gui/font.h"
#include "gui/input_box.h"
#include "gui/message_box.h"
#include "gui/progress_bar.h"
#include "gui/text.h"
#include "gui/toggle_button.h"
#include "gui/vector_frame.h"
#include "platform/headless/memory_screen.h"
#include "render/image_writers.h"
#include "resources/resource_cache.h"
#include "sound/sound_manager.h"
#include "support/bitmaps.h"
#include "support/definition_of.h"
#include "support/draw_log.h"
#include "support/fixed_glyph_text.h"
#include "support/memory_files.h"
#include "support/recording_sound.h"

namespace guitest {

// Counts voices made and played per sound; every sound file loads.
using support::RecordingSoundManager;

using support::DefinitionOf;
using support::DrawLog; // stand-in images log their type names
using support::MemoryFileManager;

// A stand-in image: "width" and "height" keys, answered as 769 / 770; records each draw.
class FakeImage;

class FakeImageType : public VXEntityTypeOf<FakeImage, VXEntity2DGUIElementType> {
public:
    explicit FakeImageType(VXEntityDefinition& definition) : VXEntityTypeOf(definition) {
        if (definition.FindKey("width")) definition.ReadInts(&width, 1);
        if (definition.FindKey("height")) definition.ReadInts(&height, 1);
    }
    int32_t width = 0;
    int32_t height = 0;
};

class FakeImage : public VXEntity2DGUIElement {
public:
    explicit FakeImage(VXEntityBaseType* type) : VXEntity2DGUIElement(type) {}
    bool GetUInt(int32_t id, uint32_t* out) override {
        auto* fake = static_cast<FakeImageType*>(type);
        if (id != 769 && id != 770) return VXEntity2DGUIElement::GetUInt(id, out);
        *out = static_cast<uint32_t>(id == 769 ? fake->width : fake->height);
        return true;
    }
    bool Draw() override {
        DrawLog().push_back(type->GetTypeName());
        return true;
    }
    bool Click(const VXPoint& point) override {
        auto* fake = static_cast<FakeImageType*>(type);
        return point.x > x && point.x < x + fake->width && point.y > y && point.y < y + fake->height;
    }
};

using FakeImagePrototype = VXPrototypeOf<FakeImageType>;

// A stand-in text for layout: answers 'TEXT', measures 7 pixels per character and 12 pixels high.
class FakeText;

class FakeTextType : public VXEntityTypeOf<FakeText, VXEntity2DGUIElementType> {
public:
    explicit FakeTextType(VXEntityDefinition& definition) : VXEntityTypeOf(definition) {}
    bool IsA(uint32_t classCode) override {
        return classCode == VXClassCode("TEXT") || VXEntity2DGUIElementType::IsA(classCode);
    }
};

class FakeText : public support::FixedGlyphText {
public:
    explicit FakeText(VXEntityBaseType* type) : FixedGlyphText(type, 7, 12) {}
    bool GetString(int32_t id, std::string* out) override {
        if (id != 1283) return FixedGlyphText::GetString(id, out);
        *out = text;
        return true;
    }
};

using FakeTextPrototype = VXPrototypeOf<FakeTextType>;

// The bytes a writer put into a buffer.
template <typename Write> std::string BytesOf(Write write) {
    VXBuffer buffer;
    EXPECT_TRUE(write(buffer));
    EXPECT_TRUE(buffer.GetSize() == 0 || buffer.Seek(VXSeekOrigin::Start, 0)); // empty: nothing to read
    std::string bytes(buffer.GetSize(), '\0');
    if (!bytes.empty()) buffer.ReadBytes(static_cast<uint32_t>(bytes.size()), bytes.data());
    return bytes;
}

using support::SolidBitmap;

class WidgetTest : public ::testing::Test {
protected:
    // Files the test serves, set before Start().
    std::vector<std::pair<std::string, std::string>> files;
    // Definitions defined on Start(), one text each.
    std::vector<std::string> definitions;

    void Start() {
        VXScreenSettings settings;
        ASSERT_TRUE(screen.Create(&settings, "widgets"));
        registry.RegisterPrototype(&fakeImagePrototype, "fakeimage");
        registry.RegisterPrototype(&fakeTextPrototype, "faketext");
        registry.RegisterPrototype(&spritePrototype, "sprite");
        registry.RegisterPrototype(&fontPrototype, "font");
        registry.RegisterPrototype(&textPrototype, "text");
        registry.RegisterPrototype(&buttonPrototype, "button");
        registry.RegisterPrototype(&togglePrototype, "togglebutton");
        registry.RegisterPrototype(&counterPrototype, "Counter");
        registry.RegisterPrototype(&progressPrototype, "progressbar");
        registry.RegisterPrototype(&messagePrototype, "VXMessageBox");
        registry.RegisterPrototype(&inputPrototype, "VXInputBox");
        registry.RegisterPrototype(&vectorFramePrototype, "VXVectorFrame");
        fileSystem.AddManager(std::make_unique<MemoryFileManager>(files), "");
        for (const std::string& text : definitions) {
            VXEntityDefinition definition = DefinitionOf(text);
            ASSERT_NE(registry.DefineType(definition, false), nullptr) << text;
        }
        DrawLog().clear();
    }

    template <typename T> std::unique_ptr<T> Make(const std::string& className, const std::string& typeName) {
        return VXEntityCast<T>(registry.CreateEntity(className, typeName, VXClassCode("UNKN")));
    }

    void MoveMouse(int32_t mx, int32_t my, bool left = false) {
        VXMouse().x = mx;
        VXMouse().y = my;
        VXMouse().leftButton = left ? 1 : 0;
    }

    uint16_t Pixel(int32_t px, int32_t py) const {
        return screen.GetSurfacePixels()[static_cast<size_t>(py) * 640 + static_cast<size_t>(px)];
    }

    // Types release their images and sounds while the globals still point at this world.
    void TearDown() override {
        registry.Clear();
        MoveMouse(0, 0);
    }

    VXMemoryScreen2D screen;
    VXResourceCache cache;
    VXEntityTypeRegistry registry;
    RecordingSoundManager sound;
    VXFileSystem fileSystem;
    VXScopedGlobal<VXScreen2D> screenInstalled{&screen};
    VXScopedGlobal<VXSoundManager> soundInstalled{&sound};
    VXScopedGlobal<VXEntityTypeRegistry> registryInstalled{&registry};
    VXScopedFileSystem fileSystemInstalled{&fileSystem};
    VXScopedGlobal<VXResourceCache> cacheInstalled{&cache};

    FakeImagePrototype fakeImagePrototype;
    FakeTextPrototype fakeTextPrototype;
    VXPrototypeOf<VXEntity2DGUISpriteType> spritePrototype;
    VXPrototypeOf<VXEntity2DGUIFontType> fontPrototype;
    VXPrototypeOf<VXEntity2DGUITextType> textPrototype;
    VXPrototypeOf<VXEntity2DGUIButtonType> buttonPrototype;
    VXPrototypeOf<VXEntity2DGUIToggleButtonType> togglePrototype;
    VXPrototypeOf<VXEntity2DGUICounterType> counterPrototype;
    VXPrototypeOf<VXEntity2DGUIProgressBarType> progressPrototype;
    VXPrototypeOf<VXEntityMessageBoxType> messagePrototype;
    VXPrototypeOf<VXEntityInputBoxType> inputPrototype;
    VXPrototypeOf<VXEntityVectorFrameType> vectorFramePrototype;
};

} // namespace guitest
