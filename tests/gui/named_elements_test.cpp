// Named elements are found again after their scene type sorts its elements by priority.

#include "support/gui_core_fixture.h"

#include "gui/named_elements.h"

namespace {

// A scene type that reads one record for each of five names from its definition into its element
// list. After that, the test can look the records up by name once the list has been sorted.
class NamedType : public VXEntityTypeOf<VXEntity2DScene, VXEntityNamedSceneType> {
public:
    explicit NamedType(VXEntityDefinition& definition) : VXEntityTypeOf(definition) {
        // The five names cover every case: two records with equal contents, one that sorts ahead
        // of them, one whose entity type does not exist, and one that is not in the definition at
        // all.
        for (const char* name : {"First", "Second", "Broken", "Early", "Missing"})
            named.Read(name, definition, elements);
    }
};

class NamedElementsTest : public GuiCoreTest {
protected:
    // Registering the prototype under "named" lets a definition beginning "class named" build a
    // NamedType.
    NamedElementsTest() { registry.RegisterPrototype(&namedPrototype, "named"); }

    VXPrototypeOf<NamedType> namedPrototype;
};

TEST_F(NamedElementsTest, EachNameKeepsItsOwnElementThroughTheSort) {
    // The probe type "a" must exist before the named type is defined, because three of its records
    // point at probe,a.
    Define("class probe\ntype a\nName a\n");
    // "First" and "Second" read equal records; "Early" sorts in front of them; "Broken" names no type
    // that exists; "Missing" is not in the definition.
    auto* type = static_cast<NamedType*>(Define("class named\ntype test\n"
                                                "FirstEnt probe,a\nFirstEntPos 3,4\nFirstEntPriority 10\n"
                                                "SecondEnt probe,a\nSecondEntPos 3,4\nSecondEntPriority 10\n"
                                                "BrokenEnt probe,nosuch\nBrokenEntPriority 1\n"
                                                "EarlyEnt probe,a\nEarlyEntPriority 5\n"));
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->LoadResources(false));
    std::vector<VXSceneElement>& sorted = type->GetElements();
    // The four records are Broken, Early, First and Second.
    ASSERT_EQ(sorted.size(), 4u) << "a name missing from the definition adds no record";
    const struct {
        const char* name;
        size_t index; // in the sorted list
    } kCases[] = {{"Early", 1}, {"First", 2}, {"Second", 3}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(type->GetRecord(c.name), &sorted[c.index]);
        ASSERT_NE(sorted[c.index].entity, nullptr);
        EXPECT_EQ(type->GetElement(c.name), sorted[c.index].entity.get());
    }
    // Broken still holds index 0 of the list, yet it must not be found by name. NeverRead was
    // never passed to Read.
    for (const char* name : {"Broken", "Missing", "NeverRead"}) {
        EXPECT_EQ(type->GetRecord(name), nullptr) << name;
        EXPECT_EQ(type->GetElement(name), nullptr) << name;
    }

    // After unloading, a name gives no element. After loading again, the name must give whatever
    // entity now sits in its sorted slot.
    type->UnloadResources();
    EXPECT_EQ(type->GetElement("First"), nullptr);
    ASSERT_TRUE(type->LoadResources(false));
    EXPECT_EQ(type->GetElement("Second"), sorted[3].entity.get()) << "found again when loaded again";
}

} // namespace
