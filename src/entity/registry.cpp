#include "entity/registry.h"

#include <list>

#include "base/log.h"
#include "entity/definition.h"
#include "files/file.h"
#include "files/file_system.h"

namespace {

// Reads one definition file through the current file system and closes it again; false when it
// cannot be opened.
bool LoadDefinition(VXFileSystem& fileSystem, const std::string& name, VXEntityDefinition& definition) {
    VXFileHandle file = fileSystem.Open(name, VXOPEN_READ | VXOPEN_UNTRANSLATED);
    if (!file) return false;
    definition.LoadFromFile(*file);
    return true;
}

} // namespace

VXEntityTypeRegistry::~VXEntityTypeRegistry() {
    Clear();
}

bool VXEntityTypeRegistry::RegisterPrototype(VXEntityTypePrototype* prototype, const std::string& className) {
    if (prototype == nullptr) return false;
    return prototypes.emplace(className, prototype).second;
}

VXEntityBaseType* VXEntityTypeRegistry::DefineType(VXEntityDefinition& definition, bool anonymous) {
    std::string className;
    if (definition.FindKey("class")) definition.ReadString(&className);
    std::string typeName;
    if (anonymous) {
        typeName = "Anon" + std::to_string(definedCount);
    } else if (definition.FindKey("type")) {
        definition.ReadString(&typeName);
    }

    auto prototype = prototypes.find(className);
    if (prototype == prototypes.end()) {
        Log(className + " - unknown class.\n");
        return nullptr;
    }
    const std::string key = className + "|" + typeName;
    if (types.count(key) != 0) {
        Log(key + " - already defined.\n");
        return nullptr;
    }
    std::unique_ptr<VXEntityBaseType> type = prototype->second->CreateType(definition);
    if (type == nullptr) return nullptr;
    // Inline definitions read by the constructor were defined meanwhile. An anonymous type keeps the number
    // it was given unless a nested inline definition of the same class took that name: then it takes the
    // next free number rather than being lost. A named type that one of them took is refused like any
    // duplicate.
    std::string finalKey = key;
    if (anonymous && types.count(finalKey) != 0) {
        typeName = "Anon" + std::to_string(definedCount);
        finalKey = className + "|" + typeName;
    }
    if (types.count(finalKey) != 0) {
        Log(finalKey + " - already defined.\n");
        return nullptr;
    }
    ++definedCount;
    type->SetNames(className, typeName);
    VXEntityBaseType* result = type.get();
    types.emplace(finalKey, std::move(type));
    return result;
}

bool VXEntityTypeRegistry::LoadDefinitionFile(const std::string& fileName) {
    VXFileSystem* fileSystem = VXGetFileSystem();
    if (fileSystem == nullptr) return false;
    std::list<std::string> found;
    fileSystem->FindFiles(fileName, "", true, found);
    if (found.empty()) return false;
    VXEntityDefinition definition;
    if (!LoadDefinition(*fileSystem, found.front(), definition)) return false;
    filesRead.insert(found.front());
    DefineType(definition, false);
    return true;
}

bool VXEntityTypeRegistry::LoadAllDefinitionFiles() {
    VXFileSystem* fileSystem = VXGetFileSystem();
    std::list<std::string> found;
    if (fileSystem != nullptr) fileSystem->FindFiles("*.ent", "", true, found);
    if (progress.total != nullptr) progress.total->store(static_cast<int32_t>(found.size() * 2));
    if (progress.count != nullptr) progress.count->store(0);
    for (const std::string& name : found) {
        // A file read on its own before (the loading scene's, read first so it can show) is not read
        // again: its types are defined already and would only be refused as duplicates.
        VXEntityDefinition definition;
        if (filesRead.insert(name).second && LoadDefinition(*fileSystem, name, definition))
            DefineType(definition, false);
        AddToCount(1);
    }
    return true;
}

void VXEntityTypeRegistry::LoadAllTypes(bool reload, int32_t flags) {
    for (auto& [key, type] : types) {
        const bool skipUnloaded = (flags & 2) != 0 && !type->IsLoaded();
        const bool skipScene =
            (flags & 1) != 0 && (type->IsA(VXClassCode("SCNE")) || type->IsA(VXClassCode("DLGB")));
        if (!skipUnloaded && !skipScene) type->LoadResources(reload);
        AddToCount(1);
    }
}

VXEntityBaseType* VXEntityTypeRegistry::FindType(const std::string& className,
                                                 const std::string& typeName) const {
    auto found = types.find(className + "|" + typeName);
    return found == types.end() ? nullptr : found->second.get();
}

std::unique_ptr<VXEntityBase> VXEntityTypeRegistry::CreateEntity(const std::string& className,
                                                                 const std::string& typeName,
                                                                 uint32_t classCode) {
    VXEntityBaseType* type = FindType(className, typeName);
    if (type == nullptr || !type->IsA(classCode)) return nullptr;
    return type->CreateEntity();
}

std::unique_ptr<VXEntityBase> VXEntityTypeRegistry::CreateEntity(const VXEntityRef& reference,
                                                                 uint32_t classCode) {
    return CreateEntity(reference.className, reference.typeName, classCode);
}

void VXEntityTypeRegistry::Clear() {
    prototypes.clear();
    filesRead.clear();
    // One at a time, so a type that touches the registry while unloading never sees a deleted type.
    while (!types.empty()) {
        auto first = types.begin();
        first->second->UnloadResources();
        std::unique_ptr<VXEntityBaseType> type = std::move(first->second);
        types.erase(first);
        type.reset();
    }
}

void VXEntityTypeRegistry::AddToCount(int32_t amount) {
    if (progress.count != nullptr) progress.count->fetch_add(amount);
}
