#pragma once
// A definition read from a text, as the registry reads one from a file.

#include <cstdint>
#include <memory>
#include <string>

#include "entity/definition.h"
#include "entity/registry.h"

namespace support {

inline VXEntityDefinition DefinitionOf(const std::string& text) {
    VXEntityDefinition definition;
    definition.LoadFromText(text.data(), static_cast<uint32_t>(text.size()));
    return definition;
}

// Defines a type from a definition text in the registry; null when it is refused.
inline VXEntityBaseType* DefineFrom(VXEntityTypeRegistry& registry, const std::string& text) {
    VXEntityDefinition definition = DefinitionOf(text);
    return registry.DefineType(definition, false);
}

// An entity of a defined type as its class, when its type answers the class code; else null.
template <typename T>
std::unique_ptr<T> CreateAs(VXEntityTypeRegistry& registry, const std::string& className,
                            const std::string& typeName, const char (&code)[5]) {
    return VXEntityCast<T>(registry.CreateEntity(className, typeName, VXClassCode(code)));
}

} // namespace support
