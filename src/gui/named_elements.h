#pragma once
// The elements of a scene type that code finds by name: "<Name>Ent", "<Name>EntPos" and
// "<Name>EntPriority" in the definition. The scene type sorts its elements by priority when it loads, so
// each name keeps the record it read and finds its element again by that record.

#include <string>
#include <vector>

#include "gui/scene.h"

class VXNamedElements {
public:
    // Appends the name's record to list when the definition names its entity.
    void Read(const std::string& name, VXEntityDefinition& definition, std::vector<VXSceneElement>& list);
    // Finds every name's record in the loaded list; equal records are handed out in reading order.
    void Resolve(std::vector<VXSceneElement>& list);
    // Forgets the records (the list unloads their elements).
    void Forget();
    // Null when the definition lacks the element or it did not load.
    VXSceneElement* GetRecord(const std::string& name) const;
    VXEntity2DGUIElement* Get(const std::string& name) const;

private:
    struct Entry {
        std::string name;
        VXSceneElement key;               // reference, position and priority; never holds an entity
        VXSceneElement* record = nullptr; // in the list, holding the loaded element; not owned
    };
    std::vector<Entry> entries;
};

// A scene type whose code finds elements by name: a derived type reads its names into `named` in its
// constructor, and they are found again whenever the type loads.
class VXEntityNamedSceneType : public VXEntity2DSceneType {
public:
    using VXEntity2DSceneType::VXEntity2DSceneType;

    // Null when the definition lacks the element or it did not load.
    VXEntity2DGUIElement* GetElement(const std::string& name) const { return named.Get(name); }
    // The element's record: a dialog places the element at its record's position.
    VXSceneElement* GetRecord(const std::string& name) const { return named.GetRecord(name); }

protected:
    void LoadTypeResources() override;
    void UnloadTypeResources() override;

    VXNamedElements named;
};
