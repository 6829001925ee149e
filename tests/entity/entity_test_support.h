#pragma once
// Doubles for the entity tests: a settings manager that puts log.txt in a fresh folder, a type and
// prototype that count their loads, and a file manager serving definition texts from memory.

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

#include <unistd.h>

#include "app/globals.h"
#include "app/settings_manager.h"
#include "entity/definition.h"
#include "entity/entity.h"
#include "entity/registry.h"
#include "files/buffer.h"
#include "files/file_system.h"

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tessarine-entity-XXXXXX").string();
        path = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    const std::string& Path() const { return path; }

private:
    std::string path;
};

// Only the data folders matter here: Log writes to GetUserDataFolder("") + "log.txt".
class LogFolderSettings : public VXSettingsManager {
public:
    explicit LogFolderSettings(std::string folder)
        : VXSettingsManager("Harrowfen", "Tessarine"), folder(std::move(folder)) {}
    bool OpenKey(const std::string&, const std::string&) override { return false; }
    bool Close() override { return true; }
    void UseMachineRoot() override {}
    void UseUserRoot() override {}
    bool GetFloat(const std::string&, float*) override { return false; }
    bool GetUInt(const std::string&, uint32_t*) override { return false; }
    bool GetInt(const std::string&, int32_t*) override { return false; }
    bool GetString(const std::string&, std::string*) override { return false; }
    bool SetFloat(const std::string&, float) override { return false; }
    bool SetUInt(const std::string&, uint32_t) override { return false; }
    bool SetInt(const std::string&, int32_t) override { return false; }
    bool SetString(const std::string&, const std::string&) override { return false; }
    bool EnumSections(std::list<std::string>*) override { return false; }
    bool DeleteSection(const std::string&) override { return false; }
    std::string GetUserDataFolder(const std::string&) override { return folder + "/"; }
    std::string GetSharedDataFolder(const std::string&) override { return folder + "/"; }
    void SetRoot(VXSettingsRoot) override {}

private:
    std::string folder;
};

// Installs a log folder for one scope and reads back what was logged.
class ScopedLog {
public:
    ScopedLog() : settings(folder.Path()), installed(&settings) {}
    std::string Text() const {
        std::ifstream in(folder.Path() + "/log.txt", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

private:
    TempFolder folder;
    LogFolderSettings settings;
    VXScopedGlobal<VXSettingsManager> installed;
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
class CountingType : public VXEntityBaseType {
public:
    CountingType(VXEntityDefinition& definition, std::vector<uint32_t> codes, TypeLedger* ledger,
                 int32_t maker)
        : maker(maker), codes(std::move(codes)), ledger(ledger) {
        if (definition.FindKey("value")) definition.ReadInts(&value, 1);
        if (definition.FindKey("SubEnt")) definition.ReadEntityRef(&sub);
    }
    ~CountingType() override { ++ledger->destroyed; }
    std::unique_ptr<VXEntityBase> CreateEntity() override { return std::make_unique<CountingEntity>(this); }
    bool LoadResources(bool reload) override {
        if (reload) UnloadResources();
        if (!loaded) ++ledger->loads;
        return VXEntityBaseType::LoadResources(reload);
    }
    bool UnloadResources() override {
        if (loaded) ++ledger->unloads;
        return VXEntityBaseType::UnloadResources();
    }
    bool IsA(uint32_t classCode) override {
        return std::find(codes.begin(), codes.end(), classCode) != codes.end() ||
               VXEntityBaseType::IsA(classCode);
    }

    int32_t value = -1;
    VXEntityRef sub;
    int32_t maker; // which prototype made it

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

// A buffer holding exactly these bytes, as an archive hands out a stored file.
inline std::unique_ptr<VXBuffer> BufferOf(const std::string& contents) {
    auto buffer = std::make_unique<VXBuffer>();
    if (!contents.empty() && buffer->Allocate(static_cast<uint32_t>(contents.size()), 0)) {
        std::copy(contents.begin(), contents.end(), buffer->GetData());
    }
    return buffer;
}

// Serves texts from memory as VXBuffer files; names may carry folders ("sub\\a.ent").
class MemoryFileManager : public VXFileManager {
public:
    explicit MemoryFileManager(std::vector<std::pair<std::string, std::string>> files)
        : files(std::move(files)) {}

    VXFile* OpenFile(const std::string& name, uint32_t) override {
        for (const auto& [fileName, contents] : files) {
            if (fileName != name) continue;
            open.push_back(BufferOf(contents));
            return open.back().get();
        }
        return nullptr;
    }
    int32_t CloseFile(VXFile* file) override {
        for (auto it = open.begin(); it != open.end(); ++it) {
            if (it->get() != file) continue;
            open.erase(it);
            return 1;
        }
        return 2;
    }
    // "*.ent" matches by extension, anything else by the whole last name component.
    void FindFiles(const std::string& pattern, const std::string& prefix, bool recursive,
                   std::list<std::string>& out) override {
        for (const auto& [fileName, contents] : files) {
            const size_t slash = fileName.find_last_of('\\');
            if (!recursive && slash != std::string::npos) continue;
            const std::string last = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
            const bool match = pattern == "*.ent" ? last.size() > 4 && last.substr(last.size() - 4) == ".ent"
                                                  : last == pattern;
            if (match) out.push_back(prefix + fileName);
        }
    }
    size_t OpenCount() const { return open.size(); }

private:
    std::vector<std::pair<std::string, std::string>> files; // name, contents; listed in this order
    std::vector<std::unique_ptr<VXBuffer>> open;
};

inline VXEntityDefinition DefinitionOf(const std::string& text) {
    VXEntityDefinition definition;
    definition.LoadFromText(text.data(), static_cast<uint32_t>(text.size()));
    return definition;
}
