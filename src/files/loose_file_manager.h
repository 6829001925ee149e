#pragma once
// Serves loose files below its root through the C runtime, each wrapped in a VXFileLE. The game asks for
// names such as "Resources\Images\lava2.pal" and "resources/images/gui/abacus.bmp" alike, as if the host
// ignored letter case and took both separators: where the exact path does not exist, each component is
// matched without regard to letter case in its directory. Listings are sorted by name, so every host
// answers in the same order.

#include "files/file.h"
#include "files/file_system.h"

#include <list>
#include <memory>
#include <optional>
#include <string>

class VXLooseFileManager : public VXFileManager {
public:
    VXLooseFileManager() = default;
    ~VXLooseFileManager() override;
    VXLooseFileManager(const VXLooseFileManager&) = delete;
    VXLooseFileManager& operator=(const VXLooseFileManager&) = delete;

    VXFile* OpenFile(const std::string& name, uint32_t mode) override;
    int32_t CloseFile(VXFile* file) override;
    // Recursive searches list the matches of the subdirectories before those of the directory itself.
    void FindFiles(const std::string& pattern, const std::string& prefix, bool recursive,
                   std::list<std::string>& out) override;
    int32_t ListDirectories(const std::string& path, std::list<std::string>& out) override;

    // The host path for a name as the game spells it: separators made '/', each missing component matched
    // without regard to case. For writing, a final component that does not exist is kept as given. Empty
    // when a component cannot be found.
    static std::optional<std::string> ResolvePath(const std::string& path, bool forWriting);
    // '*' and '?' wildcards, letter case ignored; a trailing ".*" also matches names without an extension.
    static bool MatchWildcard(const std::string& pattern, const std::string& name);

private:
    std::list<std::unique_ptr<VXFileLE>> openFiles; // handed out and not yet closed; their streams are ours
};
