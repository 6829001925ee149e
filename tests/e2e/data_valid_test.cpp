// All data is valid: every definition in the real archive defines its type without a complaint, every type
// loads, one entity of each can be made, and every file a definition or the start-up names is stored.

#include "support/e2e_fixture.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "entity/definition.h"
#include "files/file.h"

namespace {

// The text of a stored file; empty when it cannot be opened.
std::string ReadStored(VXFileSystem& fileSystem, const std::string& name) {
    VXFileHandle file = fileSystem.Open(name, VXOPEN_READ | VXOPEN_UNTRANSLATED);
    if (!file) return {};
    std::string text(file->GetSize(), '\0');
    if (!text.empty()) text.resize(file->ReadBytes(static_cast<uint32_t>(text.size()), text.data()));
    return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
    if (text.size() < end.size()) return false;
    return std::equal(end.rbegin(), end.rend(), text.rbegin(),
                      [](char a, char b) { return std::tolower(a) == std::tolower(b); });
}

// The file names a definition mentions: every value word that ends in a picture, sound, palette or
// definition extension, inline definitions included.
std::set<std::string> NamedFiles(const std::string& text) {
    std::set<std::string> names;
    std::istringstream words(text);
    std::string word;
    while (words >> word) {
        for (const char* extension : {".bmp", ".img", ".wav", ".pal", ".ent", ".mq"}) {
            if (EndsWith(word, extension)) names.insert(word);
        }
    }
    return names;
}

class AllData : public ArchiveWorld {
protected:
    // (class, type) of every stored definition.
    std::vector<std::pair<std::string, std::string>> StoredTypes() {
        std::vector<std::pair<std::string, std::string>> found;
        for (const std::string& name : ArchiveNames()) {
            if (!EndsWith(name, ".ent")) continue;
            const std::string text = ReadStored(fileSystem, name);
            VXEntityDefinition definition;
            EXPECT_TRUE(definition.LoadFromText(text.data(), static_cast<uint32_t>(text.size()))) << name;
            std::string className, typeName;
            EXPECT_TRUE(definition.FindKey("class") && definition.ReadString(&className)) << name;
            EXPECT_TRUE(definition.FindKey("type") && definition.ReadString(&typeName)) << name;
            found.emplace_back(className, typeName);
        }
        return found;
    }
};

TEST_F(AllData, EveryDefinitionDefinesLoadsAndMakesAnEntityWithoutALogLine) {
    ASSERT_TRUE(registry.LoadAllDefinitionFiles());
    registry.LoadAllTypes(false, 0);
    const auto types = StoredTypes();
    ASSERT_FALSE(types.empty());
    for (const auto& [className, typeName] : types) {
        SCOPED_TRACE(className + "," + typeName);
        VXEntityBaseType* type = registry.FindType(className, typeName);
        EXPECT_NE(type, nullptr);
        if (type == nullptr) continue;
        EXPECT_TRUE(type->LoadResources(false));
        std::unique_ptr<VXEntityBase> entity =
            registry.CreateEntity(className, typeName, VXClassCode("UNKN"));
        ASSERT_NE(entity, nullptr);
        // Widgets also take a tick and draw once; scenes need a running game and are left to the start-up.
        if (type->IsA(VXClassCode("GUIE")) && !type->IsA(VXClassCode("SCNE"))) {
            screen.AddDirtyRect({0, 640, 0, 480}, true);
            entity->Update(10.0f);
            entity->Draw();
        }
    }
    const std::string log = LogText();
    EXPECT_TRUE(log.empty()) << "log.txt:\n" << log.substr(0, 4000);
}

TEST_F(AllData, EveryFileTheGameAsksForIsStored) {
    // Named by the start-up itself.
    std::set<std::string> wanted = {"LoadingScene.ent", "Resources/sounds/foresthymn_mono8bit.wav"};
    // Named by the definitions, inline ones and the fonts' pictures included.
    for (const std::string& name : ArchiveNames()) {
        if (!EndsWith(name, ".ent")) continue;
        const std::set<std::string> named = NamedFiles(ReadStored(fileSystem, name));
        wanted.insert(named.begin(), named.end());
    }
    for (const std::string& name : wanted) {
        EXPECT_TRUE(fileSystem.Open(name, VXOPEN_READ | VXOPEN_UNTRANSLATED))
            << name << " is asked for but not stored";
    }

    // The fonts and the base kit every scene and dialog relies on are defined.
    ASSERT_TRUE(registry.LoadAllDefinitionFiles());
    const std::pair<const char*, const char*> kit[] = {
        {"font", "FontSmall"},
        {"font", "FontNormal"},
        {"font", "FontBold"},
        {"font", "FontTitle"},
        {"font", "FontScore"},
        {"animsprite", "Cursor"},
        {"sprite", "Background"},
        {"text", "TooltipText"},
        {"button", "ButtonOK"},
        {"button", "ButtonYes"},
        {"button", "ButtonNo"},
        {"button", "ButtonCancel"},
        {"togglebutton", "ToggleOnOff"},
        {"togglebutton", "ToggleDetail"},
        {"VXVectorFrame", "DialogFrame"},
        {"VXVectorFrame", "MessageFrame"},
        {"VXVectorFrame", "PlainFrame"},
        {"VXMessageBox", "messagebox"},
        {"VXInputBox", "inputbox"},
        {"MQLoadingScene", "MQLoadingScene"},
        {"MQGameScene", "MQGameScene"},
    };
    for (const auto& [className, typeName] : kit) {
        EXPECT_NE(registry.FindType(className, typeName), nullptr) << className << "," << typeName;
    }
}

} // namespace
