#pragma once
// Doubles for the entity tests: a type and prototype that count their loads, with the shared helpers
// (a log in a fresh folder, files and definitions from memory) under the names these tests use.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/globals.h"
#include "engine/settings_manager.h"
#include "entity/definition.h"
#include "entity/entity.h"
#include "entity/registry.h"
#include "files/buffer.h"
#include "files/file_system.h"
#include "support/definition_of.h"
#include "support/memory_files.h"
#include "support/scoped_log.h"
#include "support/temp_folder.h"

using support::BufferOf;
using support::DefinitionOf;
using support::MemoryFileManager;
using support::ScopedLog;

// The entity, game and play tests take the folder's path without a trailing '/'.
class TempFolder : public support::TempFolder {
public:
    std::string Path() const { return Root(); }
};

// What the test types did, shared by every type of one prototype.
struct TypeLedger {
    int32_t loads = 0;
    int32_t unloads = 0;
    int32_t destroyed = 0;
};

class CountingEntity : public VXEntityBase {
public:
    explicit CountingEntity(VXEntityBaseType* type) : VXEntityBase(type) {}
};

// Answers the class codes it was made with and reads "value" (int) and "SubEnt" (reference), like a
// real type class reads its keys in its constructor.
class CountingType : public VXEntityTypeOf<CountingEntity, VXEntityBaseType> {
public:
    CountingType(VXEntityDefinition& definition, std::vector<uint32_t> codes, TypeLedger* ledger,
                 int32_t maker)
        : maker(maker), codes(std::move(codes)), ledger(ledger) {
        if (definition.FindKey("value")) definition.ReadInts(&value, 1);
        if (definition.FindKey("SubEnt")) definition.ReadEntityRef(&sub);
    }
    ~CountingType() override { ++ledger->destroyed; }
    bool IsA(uint32_t classCode) override {
        return std::find(codes.begin(), codes.end(), classCode) != codes.end() ||
               VXEntityBaseType::IsA(classCode);
    }

    int32_t value = -1;
    VXEntityRef sub;
    int32_t maker; // which prototype made it

protected:
    void LoadTypeResources() override { ++ledger->loads; }
    void UnloadTypeResources() override { ++ledger->unloads; }

private:
    std::vector<uint32_t> codes;
    TypeLedger* ledger;
};

class CountingPrototype : public VXEntityTypePrototype {
public:
    explicit CountingPrototype(std::vector<uint32_t> codes = {}, int32_t id = 0)
        : codes(std::move(codes)), id(id) {}
    std::unique_ptr<VXEntityBaseType> CreateType(VXEntityDefinition& definition) override {
        if (refuse) return nullptr;
        return std::make_unique<CountingType>(definition, codes, &ledger, id);
    }

    TypeLedger ledger;
    bool refuse = false; // CreateType answers null

private:
    std::vector<uint32_t> codes;
    int32_t id;
};
