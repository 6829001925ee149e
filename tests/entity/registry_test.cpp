/*
 * Tests VXEntityTypeRegistry: registering prototypes by class name, defining types from definition
 * text, looking types up and creating entities by name and class code. It also covers loading and
 * unloading type resources, naming inline anonymous types, clearing, and reading definition files
 * through a mounted file system. RegistryTest installs its registry as the global one together
 * with a log folder. Assertions compare the counts in CountingPrototype's ledger and the exact
 * text of log.txt. Progress goes through two atomics passed to SetLoadingProgress, and the file
 * and LoadAllTypes tests pin down their final values.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>

#include "support/entity_fixture.h"

// Class codes pack four characters with the first in the highest byte, so 'G' (0x47) leads. As
// static_asserts these are checked at compile time, which requires VXClassCode to be constexpr.
static_assert(VXClassCode("GUIE") == 0x47554945u);
static_assert(VXClassCode("UNKN") == 0x554E4B4Eu);

namespace {

const uint32_t kScene = VXClassCode("SCNE");
const uint32_t kDialog = VXClassCode("DLGB");
const uint32_t kGui = VXClassCode("GUIE");

// A registry installed as the global one, with "sprite" registered, and a log folder.
class RegistryTest : public ::testing::Test {
protected:
    // Registering in the constructor means every test starts with 'sprite' known.
    RegistryTest() : installed(&registry) { registry.RegisterPrototype(&sprite, "sprite"); }

    VXEntityBaseType* Define(const std::string& text, bool anonymous = false) {
        VXEntityDefinition definition = DefinitionOf(text);
        return registry.DefineType(definition, anonymous);
    }
    // The cast relies on the type coming from a CountingPrototype, which is the only kind these
    // tests register; a missing type stays null.
    CountingType* FindCounting(const std::string& className, const std::string& typeName) {
        return static_cast<CountingType*>(registry.FindType(className, typeName));
    }

    // Members are built in declaration order. The log folder is installed before the registry
    // exists and outlives it, and installed, declared after registry, is removed before the
    // registry is destroyed.
    ScopedLog log;
    // Answers the GUIE class code and stamps its types with maker 1.
    CountingPrototype sprite{{kGui}, 1};
    VXEntityTypeRegistry registry;
    VXScopedGlobal<VXEntityTypeRegistry> installed;
};

TEST_F(RegistryTest, FirstPrototypeOfAClassNameIsKept) {
    CountingPrototype second({kGui}, 2);
    // A second prototype under a taken name and a null prototype are both refused; types still
    // come from the first, as maker 1 shows.
    EXPECT_FALSE(registry.RegisterPrototype(&second, "sprite"));
    EXPECT_FALSE(registry.RegisterPrototype(nullptr, "button"));
    ASSERT_NE(Define("class sprite\ntype Arrow\n"), nullptr);
    EXPECT_EQ(FindCounting("sprite", "Arrow")->maker, 1);
}

TEST_F(RegistryTest, DefineTypeNamesTheTypeAndReadsItsKeys) {
    VXEntityBaseType* type = Define("class sprite\ntype Arrow\nvalue 42\n");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetClassName(), "sprite");
    EXPECT_EQ(type->GetTypeName(), "Arrow");
    EXPECT_FALSE(type->IsLoaded());
    EXPECT_EQ(registry.FindType("sprite", "Arrow"), type);
    EXPECT_EQ(FindCounting("sprite", "Arrow")->value, 42);
    // Type names compare with case, unlike keys in the text.
    EXPECT_EQ(registry.FindType("sprite", "arrow"), nullptr);
    EXPECT_EQ(log.Text(), "");
}

TEST_F(RegistryTest, DuplicateDefinitionIsLoggedAndTheFirstKept) {
    VXEntityBaseType* first = Define("class sprite\ntype Arrow\nvalue 1\n");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Define("class sprite\ntype Arrow\nvalue 2\n"), nullptr);
    EXPECT_EQ(log.Text(), "sprite|Arrow - already defined.\n");
    EXPECT_EQ(registry.FindType("sprite", "Arrow"), first);
    EXPECT_EQ(FindCounting("sprite", "Arrow")->value, 1);
    // The duplicate is caught before the prototype builds anything, so no type is destroyed and
    // value stays 1.
    EXPECT_EQ(sprite.ledger.destroyed, 0); // the second definition never made a type
    EXPECT_EQ(registry.GetDefinedCount(), 1);
}

TEST_F(RegistryTest, UnknownClassIsLogged) {
    VXEntityTypeRegistry empty;
    VXEntityDefinition definition = DefinitionOf("class sprite\ntype Arrow\n");
    EXPECT_EQ(empty.DefineType(definition, false), nullptr);
    EXPECT_EQ(Define("type NoClass\n"), nullptr);
    // The registry without prototypes writes to the same global log. A definition with no class
    // key logs an empty class name, giving ' - unknown class.'
    EXPECT_EQ(log.Text(), "sprite - unknown class.\n - unknown class.\n");
    EXPECT_EQ(empty.GetTypeCount(), 0u);
}

TEST_F(RegistryTest, RefusedTypeIsNotCountedOrLogged) {
    // A prototype answering null is not reported: nothing is logged or counted.
    sprite.refuse = true;
    EXPECT_EQ(Define("class sprite\ntype Arrow\n"), nullptr);
    EXPECT_EQ(registry.GetDefinedCount(), 0);
    EXPECT_EQ(registry.FindType("sprite", "Arrow"), nullptr);
    EXPECT_EQ(log.Text(), "");
}

TEST_F(RegistryTest, CreateEntityChecksNameAndClassCode) {
    VXEntityBaseType* type = Define("class sprite\ntype Arrow\n");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(registry.CreateEntity("sprite", "Arrow", kScene), nullptr);
    EXPECT_EQ(registry.CreateEntity("sprite", "Missing", kGui), nullptr);
    // UNKN is accepted as well as GUIE although the prototype lists only GUIE; SCNE and an unknown
    // type name are refused.
    for (uint32_t code : {kGui, VXClassCode("UNKN")}) {
        std::unique_ptr<VXEntityBase> entity = registry.CreateEntity("sprite", "Arrow", code);
        ASSERT_NE(entity, nullptr);
        EXPECT_EQ(entity->GetType(), type);
    }
    // The VXEntityRef overload applies the same checks, and an empty reference gives no entity.
    EXPECT_NE(registry.CreateEntity(VXEntityRef{"sprite", "Arrow"}, kGui), nullptr);
    EXPECT_EQ(registry.CreateEntity(VXEntityRef{"sprite", "Arrow"}, kDialog), nullptr);
    EXPECT_EQ(registry.CreateEntity(VXEntityRef{}, VXClassCode("UNKN")), nullptr);
}

TEST_F(RegistryTest, LoadResourcesIsIdempotentAndReloads) {
    VXEntityBaseType* type = Define("class sprite\ntype Arrow\n");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->LoadResources(false));
    // Loading an already loaded type without reload changes nothing. With reload the type unloads
    // first, so loads and unloads each rise by one. Unloading twice returns true both times but
    // counts once.
    EXPECT_TRUE(type->LoadResources(false));
    EXPECT_EQ(sprite.ledger.loads, 1);
    EXPECT_TRUE(type->LoadResources(true));
    EXPECT_EQ(sprite.ledger.unloads, 1);
    EXPECT_EQ(sprite.ledger.loads, 2);
    EXPECT_TRUE(type->IsLoaded());
    EXPECT_TRUE(type->UnloadResources());
    EXPECT_TRUE(type->UnloadResources());
    EXPECT_EQ(sprite.ledger.unloads, 2);
    EXPECT_FALSE(type->IsLoaded());
}

TEST_F(RegistryTest, FirstUpdateLoadsTheType) {
    VXEntityBaseType* type = Define("class sprite\ntype Arrow\n");
    std::unique_ptr<VXEntityBase> entity = registry.CreateEntity("sprite", "Arrow", kGui);
    ASSERT_NE(entity, nullptr);
    // Creating an entity does not load its type; the first Update does, and later updates do not
    // load it again.
    EXPECT_FALSE(type->IsLoaded());
    EXPECT_TRUE(entity->Update(10.0f));
    EXPECT_TRUE(type->IsLoaded());
    EXPECT_TRUE(entity->Update(10.0f));
    EXPECT_EQ(sprite.ledger.loads, 1);
}

TEST_F(RegistryTest, InlineReferencesBecomeNumberedAnonymousTypes) {
    // Inline '@{ ... }' values define an anonymous type named Anon plus the registry's defined
    // count at that moment. a takes Anon0, the named definition brings the count to 2, so b takes
    // Anon2. Blocks may sit on one line or span several.
    VXEntityDefinition outer = DefinitionOf("a @{ class sprite\n value 5 }\n"
                                            "b @{\nclass sprite\nvalue 6\n}\n"
                                            "c @{\nclass nothing\n}\n");
    VXEntityRef ref;
    ASSERT_TRUE(outer.FindKey("a"));
    ASSERT_TRUE(outer.ReadEntityRef(&ref));
    EXPECT_EQ(ref.className, "sprite");
    EXPECT_EQ(ref.typeName, "Anon0");
    ASSERT_NE(Define("class sprite\ntype Named\n"), nullptr); // named definitions advance the count too
    ASSERT_TRUE(outer.FindKey("b"));
    ASSERT_TRUE(outer.ReadEntityRef(&ref));
    EXPECT_EQ(ref.typeName, "Anon2");
    EXPECT_EQ(FindCounting("sprite", "Anon0")->value, 5);
    EXPECT_EQ(FindCounting("sprite", "Anon2")->value, 6);

    ASSERT_TRUE(outer.FindKey("c"));
    EXPECT_TRUE(outer.ReadEntityRef(&ref)); // a rejected inline definition still reads, as no reference
    EXPECT_EQ(ref.className, "");
    EXPECT_EQ(ref.typeName, "");
    // The rejected inline class is logged just like a top-level one.
    EXPECT_EQ(log.Text(), "nothing - unknown class.\n");
}

TEST_F(RegistryTest, NestedInlineDefinitionsGetTheirOwnNames) {
    VXEntityBaseType* named =
        Define("class sprite\ntype Outer\n"
               "SubEnt @{\n class sprite\n value 1\n SubEnt @{ class sprite\n value 2 }\n}\n");
    ASSERT_NE(named, nullptr);
    const VXEntityRef& middle = static_cast<CountingType*>(named)->sub;
    ASSERT_EQ(middle.className, "sprite");
    CountingType* middleType = FindCounting("sprite", middle.typeName);
    ASSERT_NE(middleType, nullptr);
    EXPECT_EQ(middleType->value, 1);
    CountingType* innerType = FindCounting(middleType->sub.className, middleType->sub.typeName);
    ASSERT_NE(innerType, nullptr);
    EXPECT_EQ(innerType->value, 2);
    EXPECT_NE(middle.typeName, middleType->sub.typeName);
    EXPECT_EQ(registry.GetTypeCount(), 3u);
    EXPECT_EQ(log.Text(), "");
}

TEST_F(RegistryTest, ClearUnloadsAndDeletesEveryTypeAndForgetsPrototypes) {
    Define("class sprite\ntype A\n")->LoadResources(false);
    Define("class sprite\ntype B\n");
    // Only A was loaded, so Clear unloads once and destroys both. The prototype is forgotten too,
    // so defining A again logs an unknown class.
    registry.Clear();
    EXPECT_EQ(sprite.ledger.unloads, 1);
    EXPECT_EQ(sprite.ledger.destroyed, 2);
    EXPECT_EQ(registry.GetTypeCount(), 0u);
    EXPECT_EQ(Define("class sprite\ntype A\n"), nullptr);
    EXPECT_EQ(log.Text(), "sprite - unknown class.\n");
}

struct FlagsCase {
    int32_t flags;
    bool reload;
    // loads of the plain unloaded type, the plain loaded type, the scene and the dialog after the call
    int32_t plainLoads, loadedLoads, sceneLoads, dialogLoads;
};

void PrintTo(const FlagsCase& c, std::ostream* os) {
    *os << "flags " << c.flags << " reload " << c.reload;
}

class LoadAllTypesTest : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(LoadAllTypesTest, SkipsByFlagsAndCountsEveryType) {
    const FlagsCase& c = GetParam();
    // plain and loaded answer GUIE, scenes answers SCNE, and dialogs answers both DLGB and SCNE.
    CountingPrototype plain({kGui}), loadedOnes({kGui}), scenes({kScene}), dialogs({kDialog, kScene});
    VXEntityTypeRegistry registry;
    registry.RegisterPrototype(&plain, "plain");
    registry.RegisterPrototype(&loadedOnes, "loaded");
    registry.RegisterPrototype(&scenes, "scene");
    registry.RegisterPrototype(&dialogs, "dialog");
    for (const char* text : {"class plain\ntype T\n", "class loaded\ntype T\n", "class scene\ntype T\n",
                             "class dialog\ntype T\n"}) {
        VXEntityDefinition definition = DefinitionOf(text);
        ASSERT_NE(registry.DefineType(definition, false), nullptr);
    }
    // loaded and scene start loaded, so a reload shows as a second load in their ledgers.
    registry.FindType("loaded", "T")->LoadResources(false);
    registry.FindType("scene", "T")->LoadResources(false);
    // count rises by one for each of the four types whatever the flags skip, and total is left at
    // 0.
    std::atomic<int32_t> total{0}, count{5};
    registry.SetLoadingProgress({&total, &count});

    registry.LoadAllTypes(c.reload, c.flags);

    EXPECT_EQ(count.load(), 5 + 4);
    EXPECT_EQ(total.load(), 0);
    EXPECT_EQ(plain.ledger.loads, c.plainLoads);
    EXPECT_EQ(loadedOnes.ledger.loads, c.loadedLoads);
    EXPECT_EQ(scenes.ledger.loads, c.sceneLoads);
    EXPECT_EQ(dialogs.ledger.loads, c.dialogLoads);
}

// flags 1 skips the scene and dialog types, which both answer SCNE. flags 2 passes over types not
// yet loaded, and 3 does both. Without reload, a loaded type is not loaded again.
INSTANTIATE_TEST_SUITE_P(Flags, LoadAllTypesTest,
                         ::testing::Values(FlagsCase{0, false, 1, 1, 1, 1}, // loaded ones stay as they are
                                           FlagsCase{0, true, 1, 2, 2, 1},  // reload unloads and loads again
                                           FlagsCase{1, true, 1, 2, 1, 0},  // no scenes or dialogs
                                           FlagsCase{2, true, 0, 2, 2, 0},  // only what is loaded
                                           FlagsCase{3, true, 0, 2, 1, 0}));

class RegistryFileTest : public RegistryTest {
protected:
    // The manager is mounted with an empty prefix. memory keeps a raw pointer so tests can inspect
    // open files after ownership passes to the file system.
    void Mount(std::vector<std::pair<std::string, std::string>> files) {
        auto manager = std::make_unique<MemoryFileManager>(std::move(files));
        memory = manager.get();
        fileSystem.AddManager(std::move(manager), "");
    }

    VXFileSystem fileSystem;
    // Declared after fileSystem, so it is installed once the file system exists and removed before
    // it is destroyed.
    VXScopedFileSystem current{&fileSystem};
    MemoryFileManager* memory = nullptr;
};

TEST_F(RegistryFileTest, LoadAllDefinitionFilesDefinesEveryFileAndReportsProgress) {
    // Only the three '.ent' files, searched recursively, are read; readme.txt never is. Broken.ent
    // logs an unknown class, yet the sweep still returns true. total ends at 6 and count at 3.
    // LoadAllTypes then adds one per defined type, 3 + 2 = 5, loading both sprite types. Every
    // opened buffer is closed again.
    Mount({{"Arrow.ent", "class sprite\ntype Arrow\n"},
           {"gui\\Hand.ent", "class sprite\ntype Hand\n"},
           {"gui\\Broken.ent", "class nothing\ntype X\n"},
           {"readme.txt", "class sprite\ntype Text\n"}});
    std::atomic<int32_t> total{0}, count{99};
    registry.SetLoadingProgress({&total, &count});

    EXPECT_TRUE(registry.LoadAllDefinitionFiles());

    EXPECT_EQ(total.load(), 6);
    EXPECT_EQ(count.load(), 3);
    EXPECT_NE(registry.FindType("sprite", "Arrow"), nullptr);
    EXPECT_NE(registry.FindType("sprite", "Hand"), nullptr);
    EXPECT_EQ(registry.FindType("sprite", "Text"), nullptr);
    EXPECT_EQ(memory->OpenCount(), 0u);
    EXPECT_EQ(log.Text(), "nothing - unknown class.\n");

    registry.LoadAllTypes(false, 0);
    EXPECT_EQ(count.load(), 5);
    EXPECT_EQ(sprite.ledger.loads, 2);
}

TEST_F(RegistryFileTest, LoadDefinitionFileSearchesEveryFolder) {
    // A bare file name is found inside a subfolder. LoadDefinitionFile returns true whenever the
    // file exists, even when it is empty or its class is unknown, and false only when no file
    // matches.
    Mount({{"scenes\\LoadingScene.ent", "class sprite\ntype MQLoadingScene\n"},
           {"Empty.ent", ""},
           {"Unknown.ent", "class nothing\n"}});
    EXPECT_TRUE(registry.LoadDefinitionFile("LoadingScene.ent"));
    EXPECT_NE(registry.FindType("sprite", "MQLoadingScene"), nullptr);
    EXPECT_TRUE(registry.LoadDefinitionFile("Unknown.ent")); // found, even though no type resulted
    EXPECT_TRUE(registry.LoadDefinitionFile("Empty.ent"));
    EXPECT_FALSE(registry.LoadDefinitionFile("Missing.ent"));
    EXPECT_EQ(memory->OpenCount(), 0u);
    EXPECT_EQ(registry.GetTypeCount(), 1u);
}

TEST_F(RegistryFileTest, TheSweepSkipsAFileReadAloneButStillRefusesRealDuplicates) {
    // The file already read through LoadDefinitionFile is not opened again by the sweep but still
    // counts, so count reaches 3 for three files. The second Arrow.ent in another folder still
    // meets the duplicate check and is logged.
    Mount({{"scenes\\LoadingScene.ent", "class sprite\ntype MQLoadingScene\n"},
           {"Arrow.ent", "class sprite\ntype Arrow\n"},
           {"gui\\Arrow.ent", "class sprite\ntype Arrow\n"}});
    std::atomic<int32_t> total{0}, count{0};
    registry.SetLoadingProgress({&total, &count});
    ASSERT_TRUE(registry.LoadDefinitionFile("LoadingScene.ent"));

    EXPECT_TRUE(registry.LoadAllDefinitionFiles());

    EXPECT_EQ(count.load(), 3); // the skipped file still counts towards the progress
    EXPECT_NE(registry.FindType("sprite", "MQLoadingScene"), nullptr);
    EXPECT_EQ(memory->opens["scenes\\LoadingScene.ent"], 1);
    EXPECT_EQ(log.Text(), "sprite|Arrow - already defined.\n");
}

TEST(RegistryWithoutFilesTest, LoadAllDefinitionFilesWithoutAFileSystemReportsNothingFound) {
    // With no file system installed, the sweep finds nothing: both counters are reset to 0 and it
    // still returns true. A single named file cannot be found.
    VXScopedFileSystem none(nullptr);
    VXEntityTypeRegistry registry;
    std::atomic<int32_t> total{7}, count{7};
    registry.SetLoadingProgress({&total, &count});
    EXPECT_TRUE(registry.LoadAllDefinitionFiles());
    EXPECT_EQ(total.load(), 0);
    EXPECT_EQ(count.load(), 0);
    EXPECT_FALSE(registry.LoadDefinitionFile("LoadingScene.ent"));
}

} // namespace
