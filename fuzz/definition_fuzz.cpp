// Feeds arbitrary bytes to the definition reader: key lookups, every typed read, and entity references
// whose inline definitions are defined through a registry with one class that itself reads references.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/globals.h"
#include "entity/definition.h"
#include "entity/entity.h"
#include "entity/registry.h"
#include "files/buffer.h"

namespace {

// Reads a value and a nested reference, as real type classes do in their constructors.
class FuzzType : public VXEntityTypeOf<VXEntityBase, VXEntityBaseType> {
public:
    explicit FuzzType(VXEntityDefinition& definition) {
        if (definition.FindKey("value")) definition.ReadInts(&value, 1);
        if (definition.FindKey("SubEnt")) definition.ReadEntityRef(&sub);
    }

private:
    int32_t value = 0;
    VXEntityRef sub;
};

const char* const kKeys[] = {"class", "type", "image", "value",      "SubEnt",
                             "Width", "",     "a",     "tooltippos", "FontWidth1"};
const VXEnumEntry kEnum[] = {{"left", 0}, {"centre", 1}, {"right", 2}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static VXPrototypeOf<FuzzType> prototype;
    VXEntityTypeRegistry registry;
    registry.RegisterPrototype(&prototype, "sprite");
    VXScopedGlobal<VXEntityTypeRegistry> installed(&registry);

    // Through a file as well as from text, so both loading paths see the same bytes.
    VXBuffer file;
    if (size > 0 && file.Allocate(static_cast<uint32_t>(size), 0)) {
        for (size_t i = 0; i < size; ++i) file.GetData()[i] = data[i];
    }
    VXEntityDefinition fromFile;
    fromFile.LoadFromFile(file);

    VXEntityDefinition definition;
    definition.LoadFromText(reinterpret_cast<const char*>(data), static_cast<uint32_t>(size));
    for (VXEntityDefinition* target : {&definition, &fromFile}) {
        for (const char* key : kKeys) {
            if (!target->FindKey(key)) continue;
            std::string text;
            target->ReadString(&text);
            int32_t ints[4] = {};
            target->ReadInts(ints, 4);
            float floats[4] = {};
            target->ReadFloats(floats, 4);
            VXColour colour;
            target->ReadColour(&colour);
            int32_t choice = -1;
            target->ReadEnum(&choice, kEnum, 3);
            VXCharAndInt pair;
            target->ReadCharAndInt(&pair);
            VXEntityRef ref;
            target->ReadEntityRef(&ref);
            registry.CreateEntity(ref, VXClassCode("UNKN"));
        }
    }
    registry.DefineType(definition, false);
    registry.LoadAllTypes(false, 0);
    return 0;
}
