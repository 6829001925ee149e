#pragma once
// A prototype that makes a test type from its definition, for the stand-ins that need nothing more.

#include <memory>

#include "entity/definition.h"
#include "entity/entity.h"

namespace support {

template <typename Type> class PrototypeOf : public VXEntityTypePrototype {
public:
    std::unique_ptr<VXEntityBaseType> CreateType(VXEntityDefinition& definition) override {
        return std::make_unique<Type>(definition);
    }
};

} // namespace support
