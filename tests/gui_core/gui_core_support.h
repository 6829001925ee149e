/*
 * Tests build entities through GuiCoreTest: its constructor creates the memory screen, registers
 * each prototype under the class name the definitions use, and clears the shared draw log and
 * mouse state. Define parses definition text into a type, Create asks the registry for an entity
 * of a class, type and four-letter code, and MakeScene does both for a scene type named test.
 * Probe and TipText draws append to DrawLog, so a test reads the draw order there, while LiveBoxes
 * rises and falls as each TestMessageBox is constructed or destroyed.
 */
#pragma once
// Doubles for the GUI core tests: a probe element that logs its draws, a tooltip text element with a
// fixed glyph size, a message box that answers the dialog property ids, and a fixture installing a
// registry with all of them plus the real element, scene, dialog and frame classes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/globals.h"
#include "entity/entity_test_support.h"
#include "entity/gui_element.h"
#include "entity/registry.h"
#include "entity/scene.h"
#include "gui/dialog_box.h"
#include "gui/dialog_frame.h"
#include "gui/dialog_scene.h"
#include "gui/vector_frame.h"
#include "platform/headless/memory_screen.h"
#include "render/screen.h"

// Every probe draw appends the probe's "Name" here.
inline std::vector<std::string>& DrawLog() {
    // A function-local static, so one log lives across all tests in the process; the fixture
    // constructor clears it.
    static std::vector<std::string> log;
    return log;
}

class ProbeType : public VXEntity2DGUIElementType {
public:
    explicit ProbeType(VXEntityDefinition& definition) : VXEntity2DGUIElementType(definition) {
        // Name is optional; without it the probe logs an empty string.
        if (definition.FindKey("Name")) definition.ReadString(&name);
    }
    std::unique_ptr<VXEntityBase> CreateEntity() override;
    std::string name;
};

class Probe : public VXEntity2DGUIElement {
public:
    explicit Probe(VXEntityBaseType* type) : VXEntity2DGUIElement(type) {}
    bool Draw() override {
        // Probes made through ProbeType::CreateEntity carry a ProbeType, which this cast relies
        // on.
        DrawLog().push_back(static_cast<ProbeType*>(type)->name);
        return true;
    }
};

// Defined after Probe because make_unique needs the complete class, and ProbeType's body comes
// before Probe's.
inline std::unique_ptr<VXEntityBase> ProbeType::CreateEntity() {
    return std::make_unique<Probe>(this);
}

class ProbePrototype : public VXEntityTypePrototype {
public:
    std::unique_ptr<VXEntityBaseType> CreateType(VXEntityDefinition& definition) override {
        return std::make_unique<ProbeType>(definition);
    }
};

// A text element stand-in: 8 x 10 pixels per character.
class TipText : public VXEntity2DGUIElement {
public:
    explicit TipText(VXEntityBaseType* type) : VXEntity2DGUIElement(type) {}
    bool SetString(int32_t id, const std::string& value) override {
        // Only id 1282 stores the text; any other id goes to the base element.
        if (id != 1282) return VXEntity2DGUIElement::SetString(id, value);
        text = value;
        return true;
    }
    bool SetInt(int32_t id, int32_t value) override {
        // Id 515 is accepted and ignored.
        if (id == 515) return true;
        return VXEntity2DGUIElement::SetInt(id, value);
    }
    bool GetInt(int32_t id, int32_t* out) override {
        // Id 1286 answers 8 pixels per character, so "Save" gives 32; id 1287 answers 10.
        if (id == 1286)
            *out = 8 * static_cast<int32_t>(text.size());
        else if (id == 1287)
            *out = 10;
        else
            return VXEntity2DGUIElement::GetInt(id, out);
        return true;
    }
    bool Draw() override {
        // The tip: prefix keeps tip draws apart from probe names in the same log.
        DrawLog().push_back("tip:" + text);
        return true;
    }
    std::string text;
};

class TipTextType : public VXEntity2DGUIElementType {
public:
    using VXEntity2DGUIElementType::VXEntity2DGUIElementType;
    std::unique_ptr<VXEntityBase> CreateEntity() override { return std::make_unique<TipText>(this); }
};

class TipTextPrototype : public VXEntityTypePrototype {
public:
    std::unique_ptr<VXEntityBaseType> CreateType(VXEntityDefinition& definition) override {
        return std::make_unique<TipTextType>(definition);
    }
};

// Counts the boxes alive, so tests see when the scene deletes closed dialogs.
inline int32_t& LiveBoxes() {
    // Nothing here resets it; it only moves as boxes are constructed and destroyed.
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
        // The box size follows the text: "Hello" makes it 40 x 40.
        SetSize(8 * static_cast<int32_t>(value.size()), 40);
        return true;
    }
    bool SetInt(int32_t id, int32_t value) override {
        if (id != kPropertyMessageButtons) return VXEntityDialogBox::SetInt(id, value);
        buttons = value;
        return true;
    }
    bool OnKeyDown(int32_t key) override {
        // The base handler sees every key first; the key is then logged and the call answers true
        // whatever the key.
        VXEntityDialogBox::OnKeyDown(key);
        keys.push_back(key);
        // Key 13 closes the box with result 1, after it has been logged.
        if (key == 13) Close(1);
        return true;
    }
    std::string text;
    int32_t buttons = 0;
    std::vector<int32_t> keys;
};

class TestMessageBoxType : public VXEntityDialogBoxType {
public:
    using VXEntityDialogBoxType::VXEntityDialogBoxType;
    std::unique_ptr<VXEntityBase> CreateEntity() override { return std::make_unique<TestMessageBox>(this); }
    bool IsA(uint32_t classCode) override {
        // Answers to MSGB on top of every code the dialog box type accepts.
        return classCode == VXClassCode("MSGB") || VXEntityDialogBoxType::IsA(classCode);
    }
};

class TestMessageBoxPrototype : public VXEntityTypePrototype {
public:
    std::unique_ptr<VXEntityBaseType> CreateType(VXEntityDefinition& definition) override {
        return std::make_unique<TestMessageBoxType>(definition);
    }
};

class GuiCoreTest : public ::testing::Test {
protected:
    GuiCoreTest() {
        VXScreenSettings settings;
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
        DrawLog().clear();
        // Mouse state is reset both here and in the destructor, so no test starts or ends with
        // mouse state left over from another.
        VXMouse() = VXMouseState();
    }
    ~GuiCoreTest() override { VXMouse() = VXMouseState(); }

    VXEntityBaseType* Define(const std::string& text) {
        VXEntityDefinition definition = DefinitionOf(text);
        return registry.DefineType(definition, false);
    }
    template <typename T>
    std::unique_ptr<T> Create(const std::string& className, const std::string& typeName,
                              const char (&code)[5]) {
        // The char array parameter takes exactly four letters plus the terminator, which
        // VXClassCode packs into the class code.
        return VXEntityCast<T>(registry.CreateEntity(className, typeName, VXClassCode(code)));
    }
    std::unique_ptr<VXEntity2DScene> MakeScene(const std::string& definitionText) {
        // A definition that fails gives null; the created type name is fixed as test, so the text
        // must define that type.
        if (Define(definitionText) == nullptr) return nullptr;
        return Create<VXEntity2DScene>("2DScene", "test", "SCNE");
    }

    ScopedLog log;
    VXMemoryScreen2D screen;
    // Declared after screen, so the global points at a built screen and is removed before the
    // screen is destroyed.
    VXScopedGlobal<VXScreen2D> installScreen{&screen};
    VXEntity2DGUIElementPrototype elementPrototype;
    VXEntity2DScenePrototype scenePrototype;
    VXEntityDialogBoxPrototype dialogPrototype;
    TestMessageBoxPrototype messageBoxPrototype;
    VXEntityVectorFramePrototype vectorFramePrototype;
    VXEntityDialogScenePrototype dialogScenePrototype;
    VXEntityDialogFramePrototype framePrototype;
    ProbePrototype probePrototype;
    TipTextPrototype tipTextPrototype;
    // Declared after the prototypes it is handed, so it is destroyed before them; installRegistry,
    // declared after it, comes off first.
    VXEntityTypeRegistry registry;
    VXScopedGlobal<VXEntityTypeRegistry> installRegistry{&registry};
};
