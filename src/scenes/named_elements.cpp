/*
 * Keeps, for each name, the values of the scene element record read for it, and after the type
 * loads finds the loaded record with those values again. Read runs when the type is built, Resolve
 * after the type has loaded its elements, and Clear on unload. Clear keeps the keys, so a later
 * load can resolve again.
 */
#include "scenes/named_elements.h"

// The entity pointer is not compared; Resolve checks it separately.
bool MQNamedElements::Key::Matches(const VXSceneElement& record) const {
    return record.priority == priority && record.position.x == position.x &&
           record.position.y == position.y && record.reference.className == reference.className &&
           record.reference.typeName == reference.typeName;
}

void MQNamedElements::Read(std::span<const char* const> names, VXEntityDefinition& definition,
                           std::vector<VXSceneElement>& elements) {
    // Both vectors are reset to one slot per name, so index i stays name i even when a name is
    // missing.
    keys.assign(names.size(), Key{});
    resolved.assign(names.size(), nullptr);
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string name = names[i];
        // Without "<name>Ent" the slot keeps a key with present false, and the name never
        // resolves.
        if (!definition.FindKey(name + "Ent")) continue;
        VXEntity2DSceneType::ReadNamedElement(name, definition, elements);
        const VXSceneElement& record = elements.back();
        // The values are copied rather than a pointer, because the record can move when the list
        // is sorted.
        keys[i] = {true, record.priority, record.position, record.reference};
    }
}

void MQNamedElements::Resolve(std::vector<VXSceneElement>& elements) {
    resolved.assign(keys.size(), nullptr);
    // Two names with identical keys get different records: the first name takes the first
    // unclaimed match, the second the next.
    std::vector<bool> claimed(elements.size(), false);
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!keys[i].present) continue;
        for (size_t e = 0; e < elements.size(); ++e) {
            // A record whose entity is null is never handed out, so that name stays null.
            if (claimed[e] || elements[e].entity == nullptr || !keys[i].Matches(elements[e])) continue;
            claimed[e] = true;
            // This points into elements and is valid only while that vector is not reallocated.
            resolved[i] = &elements[e];
            break;
        }
    }
}

void MQNamedElements::Clear() {
    resolved.assign(keys.size(), nullptr);
}

VXSceneElement* MQNamedElements::Record(size_t index) const {
    // An index past the names gives null rather than failing.
    return index < resolved.size() ? resolved[index] : nullptr;
}

VXEntity2DGUIElement* MQNamedElements::Element(size_t index) const {
    VXSceneElement* record = Record(index);
    return record != nullptr ? record->entity.get() : nullptr;
}
