#pragma once
// The elements of a game scene that its code reaches by name: "OKButton" is read from "OKButtonEnt",
// "OKButtonEntPos" and "OKButtonEntPriority" into the scene type's element list. The type sorts that list
// by priority when it loads, so each named record is found again by what was read for it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "gui/scene.h"

class MQNamedElements {
public:
    // Appends a record to elements for every name its definition gives; the others stay missing.
    void Read(std::span<const char* const> names, VXEntityDefinition& definition,
              std::vector<VXSceneElement>& elements);
    // After the type loaded (and sorted) its elements; equal records are handed out in order.
    void Resolve(std::vector<VXSceneElement>& elements);
    void Clear();

    // Null when the name was not given, its entity did not load, or the elements are not resolved.
    VXSceneElement* Record(size_t index) const;
    VXEntity2DGUIElement* Element(size_t index) const;

private:
    struct Key {
        bool present = false;
        int32_t priority = 0;
        VXPoint position;
        VXEntityRef reference;
        bool Matches(const VXSceneElement& record) const;
    };
    std::vector<Key> keys;                 // one per name, in the order given
    std::vector<VXSceneElement*> resolved; // one per name; records of the type's list, not owned
};

// A scene type whose elements its scene reaches by name: names[i] is element i.
template <typename Entity> class MQNamedSceneType : public VXEntityTypeOf<Entity, VXEntity2DSceneType> {
public:
    MQNamedSceneType(VXEntityDefinition& definition, std::span<const char* const> names)
        : VXEntityTypeOf<Entity, VXEntity2DSceneType>(definition) {
        named.Read(names, definition, this->elements);
    }

    VXSceneElement* GetRecord(int32_t which) const { return named.Record(static_cast<size_t>(which)); }
    VXEntity2DGUIElement* GetElement(int32_t which) const {
        return named.Element(static_cast<size_t>(which));
    }

protected:
    void LoadTypeResources() override {
        VXEntity2DSceneType::LoadTypeResources();
        named.Resolve(this->elements);
    }
    void UnloadTypeResources() override {
        named.Clear();
        VXEntity2DSceneType::UnloadTypeResources();
    }

private:
    MQNamedElements named;
};
