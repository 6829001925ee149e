#pragma once
// The type registry: prototypes by class name (not owned) and every defined type by "className|typeName"
// (owned). It is filled and loaded by the loading thread while the main thread only shows the loading
// scene, so it takes no lock.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "entity/entity.h"

class VXEntityDefinition;
struct VXEntityRef;

// Where the registry reports loading progress: the game's loading total and count, read by the loading
// scene on the main thread. Either pointer may be null (nothing is reported there).
struct VXLoadingProgress {
    std::atomic<int32_t>* total = nullptr; // not owned
    std::atomic<int32_t>* count = nullptr; // not owned
};

class VXEntityTypeRegistry {
public:
    VXEntityTypeRegistry() = default;
    ~VXEntityTypeRegistry(); // clears: every type unloads, then is deleted
    VXEntityTypeRegistry(const VXEntityTypeRegistry&) = delete;
    VXEntityTypeRegistry& operator=(const VXEntityTypeRegistry&) = delete;

    // False (and no change) when the class name is taken or there is no prototype.
    bool RegisterPrototype(VXEntityTypePrototype* prototype, const std::string& className);
    // The new type, or null for an unknown class, a name already defined or a type that cannot be made.
    VXEntityBaseType* DefineType(VXEntityDefinition& definition, bool anonymous);
    // False only when no file of that name can be found or opened.
    bool LoadDefinitionFile(const std::string& fileName);
    // Defines every "*.ent" below the current file system's roots; total = 2 x files, count +1 per file.
    bool LoadAllDefinitionFiles();
    // flags bit 2: only types already loaded; bit 1: not scenes or dialogs. Count +1 per type visited.
    void LoadAllTypes(bool reload, int32_t flags);
    VXEntityBaseType* FindType(const std::string& className, const std::string& typeName) const;
    // Null when the type is missing or does not answer IsA(classCode).
    std::unique_ptr<VXEntityBase> CreateEntity(const std::string& className, const std::string& typeName,
                                               uint32_t classCode);
    std::unique_ptr<VXEntityBase> CreateEntity(const VXEntityRef& reference, uint32_t classCode);
    void Clear();

    void SetLoadingProgress(const VXLoadingProgress& sink) { progress = sink; }
    size_t GetTypeCount() const { return types.size(); }
    int32_t GetDefinedCount() const { return definedCount; }

private:
    void AddToCount(int32_t amount);

    std::map<std::string, VXEntityTypePrototype*> prototypes;       // by class name; not owned
    std::map<std::string, std::unique_ptr<VXEntityBaseType>> types; // by "className|typeName"; owned
    int32_t definedCount = 0;                                       // types defined so far; names "Anon<N>"
    std::set<std::string> filesRead; // definition files already read, as the file system named them
    VXLoadingProgress progress;      // where progress goes; not owned
};
