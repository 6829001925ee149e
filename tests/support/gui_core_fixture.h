/*
 * A test defines types from text into the installed registry, creates entities from them, then
 * reads the shared draw log, the live-box count and a message box's recorded fields to see what
 * the code under test did. A definition's "class" line must use one of the names registered below.
 * The draw log and mouse state are reset for each fixture; the live-box count is not.
 */
#pragma once
// Doubles for the GUI core tests: a probe element that logs its draws, a tooltip text element with a
// fixed glyph size, a message box that answers the dialog property ids, and a fixture installing a
// registry with all of them plus the real element, scene, dialog and frame classes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/globals.h"
#include "entity/registry.h"
#include "gui/dialog_box.h"
#include "gui/dialog_frame.h"
#include "gui/dialog_scene.h"
#include "gui/element.h"
#include "gui/scene.h"
#include "gui/vector_frame.h"
#include "platform/headless/memory_screen.h"
#include "render/screen.h"
#include "support/definition_of.h"
#include "support/draw_log.h"
#include "support/fixed_glyph_text.h"
#include "support/scoped_log.h"

using support::DrawLog; // probes log their "Name", tip texts "tip:" and their text

class Probe;

class ProbeType : public VXEntityTypeOf<Probe, VXEntity2DGUIElementType> {
public:
    explicit ProbeType(VXEntityDefinition& definition) : VXEntityTypeOf(definition) {
        // Without a Name key the name stays empty, and draws log an empty string.
        if (definition.FindKey("Name")) definition.ReadString(&name);
    }
    std::string name;
};

class Probe : public VXEntity2DGUIElement {
public:
    explicit Probe(VXEntityBaseType* type) : VXEntity2DGUIElement(type) {}
    // Paints nothing: each draw only appends the type's name, so tests read draw order and count
    // from the log alone.
    bool Draw() override {
        DrawLog().push_back(static_cast<ProbeType*>(type)->name);
        return true;
    }
};

using ProbePrototype = VXPrototypeOf<ProbeType>;

// A text element stand-in: 8 x 10 pixels per character.
class TipText : public support::FixedGlyphText {
public:
    explicit TipText(VXEntityBaseType* type) : FixedGlyphText(type, 8, 10) {}
    // Id 515 is accepted and dropped here instead of reaching the base element; every other id
    // goes through.
    bool SetInt(int32_t id, int32_t value) override {
        if (id == 515) return true;
        return FixedGlyphText::SetInt(id, value);
    }
    bool Draw() override {
        DrawLog().push_back("tip:" + text);
        return true;
    }
};

using TipTextType = VXEntityTypeOf<TipText, VXEntity2DGUIElementType>;

using TipTextPrototype = VXPrototypeOf<TipTextType>;

// Counts the boxes alive, so tests see when the scene deletes closed dialogs.
inline int32_t& LiveBoxes() {
    // A function-local static, so the count carries across tests; a test should compare against a
    // value it read earlier.
    static int32_t count = 0;
    return count;
}

// A message box stand-in: 8 pixels per character wide, 40 high; Enter closes with 1; records what it got.
class TestMessageBox : public VXEntityDialogBox {
public:
    explicit TestMessageBox(VXEntityBaseType* type) : VXEntityDialogBox(type) { ++LiveBoxes(); }
    ~TestMessageBox() override { --LiveBoxes(); }
    bool SetString(int32_t id, const std::string& value) override {
        if (id != kPropertyMessageText) return VXEntityDialogBox::SetString(id, value);
        text = value;
        // The message text also sizes the box, 8 pixels per character by 40, so "Quit?" gives 40 x
        // 40.
        SetSize(8 * static_cast<int32_t>(value.size()), 40);
        return true;
    }
    bool SetInt(int32_t id, int32_t value) override {
        if (id != kPropertyMessageButtons) return VXEntityDialogBox::SetInt(id, value);
        buttons = value;
        return true;
    }
    bool OnKeyDown(int32_t key) override {
        // The base sees the key first, then it is recorded; the answer is true whatever the base
        // returned.
        VXEntityDialogBox::OnKeyDown(key);
        keys.push_back(key);
        if (key == 13) Close(1);
        return true;
    }
    std::string text;
    int32_t buttons = 0;
    std::vector<int32_t> keys;
};

class TestMessageBoxType : public VXEntityTypeOf<TestMessageBox, VXEntityDialogBoxType> {
public:
    using VXEntityTypeOf::VXEntityTypeOf;
    bool IsA(uint32_t classCode) override {
        // Answers the MSGB code on top of every code a plain dialog box type answers.
        return classCode == VXClassCode("MSGB") || VXEntityDialogBoxType::IsA(classCode);
    }
};

using TestMessageBoxPrototype = VXPrototypeOf<TestMessageBoxType>;

class GuiCoreTest : public ::testing::Test {
protected:
    GuiCoreTest() {
        VXScreenSettings settings;
        // Created with default settings; the result is not checked.
        screen.Create(&settings, "test");
        registry.RegisterPrototype(&elementPrototype, "2DGUIElement");
        registry.RegisterPrototype(&scenePrototype, "2DScene");
        registry.RegisterPrototype(&dialogPrototype, "VXDialogBox");
        registry.RegisterPrototype(&messageBoxPrototype, "VXMessageBox");
        registry.RegisterPrototype(&vectorFramePrototype, "VXVectorFrame");
        registry.RegisterPrototype(&dialogScenePrototype, "VXDialogScene");
        registry.RegisterPrototype(&framePrototype, "frame");
        registry.RegisterPrototype(&probePrototype, "probe");
        registry.RegisterPrototype(&tipTextPrototype, "tiptext");
        // Clearing these keeps one test's draws and clicks out of the next; the destructor clears
        // the mouse again.
        DrawLog().clear();
        VXMouse() = VXMouseState();
    }
    ~GuiCoreTest() override { VXMouse() = VXMouseState(); }

    VXEntityBaseType* Define(const std::string& text) { return support::DefineFrom(registry, text); }
    template <typename T>
    std::unique_ptr<T> Create(const std::string& className, const std::string& typeName,
                              const char (&code)[5]) {
        return support::CreateAs<T>(registry, className, typeName, code);
    }
    std::unique_ptr<VXEntity2DScene> MakeScene(const std::string& definitionText) {
        if (Define(definitionText) == nullptr) return nullptr;
        // Always creates type "test" of class 2DScene, so the text should declare exactly that; a
        // rejected definition yields null.
        return Create<VXEntity2DScene>("2DScene", "test", "SCNE");
    }

    support::ScopedLog log;
    VXMemoryScreen2D screen;
    VXScopedGlobal<VXScreen2D> installScreen{&screen};
    VXPrototypeOf<VXEntity2DGUIElementType> elementPrototype;
    VXPrototypeOf<VXEntity2DSceneType> scenePrototype;
    VXPrototypeOf<VXEntityDialogBoxType> dialogPrototype;
    TestMessageBoxPrototype messageBoxPrototype;
    VXPrototypeOf<VXEntityVectorFrameType> vectorFramePrototype;
    VXPrototypeOf<VXEntityDialogSceneType> dialogScenePrototype;
    VXPrototypeOf<VXEntityDialogFrameType> framePrototype;
    ProbePrototype probePrototype;
    TipTextPrototype tipTextPrototype;
    // Declared after every prototype whose address it is given, so it is destroyed before them.
    VXEntityTypeRegistry registry;
    VXScopedGlobal<VXEntityTypeRegistry> installRegistry{&registry};
};
