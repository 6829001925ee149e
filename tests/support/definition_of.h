#pragma once
// A definition read from a text, as the registry reads one from a file.

#include <cstdint>
#include <string>

#include "entity/definition.h"

namespace support {

inline VXEntityDefinition DefinitionOf(const std::string& text) {
    VXEntityDefinition definition;
    definition.LoadFromText(text.data(), static_cast<uint32_t>(text.size()));
    return definition;
}

} // namespace support
