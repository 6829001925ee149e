/*
 * Keeps track of scene elements that code looks up by name, and finds them again after the scene
 * type has loaded and reordered its list. Read runs while the definition is parsed. It puts one
 * record into the scene's list and keeps a copy of that record's reference, position and priority
 * as the key. Resolve runs after the base load. It points each name at the first loaded element in
 * the list whose key matches. Forget clears those pointers before the base unload, so no name is
 * left pointing into a list whose elements are going away.
 */
#include "gui/named_elements.h"

#include <algorithm>

namespace {

bool SameKey(const VXSceneElement& a, const VXSceneElement& b) {
    return a.priority == b.priority && a.position.x == b.position.x && a.position.y == b.position.y &&
           a.reference.className == b.reference.className && a.reference.typeName == b.reference.typeName;
}

} // namespace

void VXNamedElements::Read(const std::string& name, VXEntityDefinition& definition,
                           std::vector<VXSceneElement>& list) {
    if (!definition.FindKey(name + "Ent")) return;
    std::vector<VXSceneElement> read;
    VXEntity2DSceneType::ReadNamedElement(name, definition, read);
    VXSceneElement& record = read.back();
    // A record with no class name is dropped. Neither the list nor the entries grow, so GetRecord
    // and Get return null for this name.
    if (record.reference.className.empty()) return;
    Entry entry;
    entry.name = name;
    entry.key.reference = record.reference;
    entry.key.position = record.position;
    entry.key.priority = record.priority;
    entries.push_back(std::move(entry));
    list.push_back(std::move(record));
}

void VXNamedElements::Resolve(std::vector<VXSceneElement>& list) {
    // Claiming an element stops two names with equal keys from landing on the same element. The
    // first name read gets the first match.
    std::vector<bool> claimed(list.size(), false);
    for (Entry& entry : entries) {
        // The pointer is cleared first, so a name whose element did not load reports null rather
        // than a pointer from an earlier load.
        entry.record = nullptr;
        for (size_t i = 0; i < list.size(); ++i) {
            // Elements without a loaded entity cannot be handed out, because Get reads the entity
            // through the record.
            if (claimed[i] || list[i].entity == nullptr || !SameKey(list[i], entry.key)) continue;
            claimed[i] = true;
            entry.record = &list[i];
            break;
        }
    }
}

void VXNamedElements::Forget() {
    for (Entry& entry : entries) entry.record = nullptr;
}

VXSceneElement* VXNamedElements::GetRecord(const std::string& name) const {
    auto found =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) { return entry.name == name; });
    return found != entries.end() ? found->record : nullptr;
}

VXEntity2DGUIElement* VXNamedElements::Get(const std::string& name) const {
    VXSceneElement* record = GetRecord(name);
    return record != nullptr ? record->entity.get() : nullptr;
}

void VXEntityNamedSceneType::LoadTypeResources() {
    VXEntity2DSceneType::LoadTypeResources();
    // Resolve must follow the base load, which sorts the list by priority and creates the entities
    // it matches against.
    named.Resolve(elements);
}

void VXEntityNamedSceneType::UnloadTypeResources() {
    // The pointers are cleared before the base unload so that none outlives the element it points
    // at.
    named.Forget();
    VXEntity2DSceneType::UnloadTypeResources();
}
