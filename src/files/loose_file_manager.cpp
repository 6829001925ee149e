/*
 * Serves files from the host's directory tree under the manager's root and tolerates wrong letter
 * case in names. ResolvePath maps a requested path onto existing entries. OpenFile opens the
 * result with fopen and keeps the VXFileLE in openFiles, and CloseFile flushes and closes it.
 * FindFiles and ListDirectories list entries through the same resolution, matching '*' and '?'
 * wildcards without regard to case.
 */
#include "files/loose_file_manager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

char FoldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsFolded(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

// Orders names without regard to case and breaks ties by raw bytes, so "B" sorts before "b" and
// every listing has one fixed order.
bool LessByName(const std::string& a, const std::string& b) {
    auto folded = [](const std::string& s) {
        std::string r = s;
        std::transform(r.begin(), r.end(), r.begin(), FoldCase);
        return r;
    };
    std::string fa = folded(a);
    std::string fb = folded(b);
    return fa != fb ? fa < fb : a < b;
}

bool PathExists(const std::string& path) {
    std::error_code ec;
    // An empty path means the current directory; with the error_code overload a failure answers
    // false instead of throwing.
    return fs::exists(fs::path(path.empty() ? "." : path), ec);
}

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(fs::path(path.empty() ? "." : path), ec);
}

// Names in one directory, sorted; directoriesOnly keeps only subdirectories.
std::vector<std::string> ListNames(const std::string& directory, bool directoriesOnly) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(fs::path(directory.empty() ? "." : directory), ec);
    // An error ends the listing quietly with the names gathered so far; an entry whose type cannot
    // be read counts as not a directory.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (directoriesOnly && !it->is_directory(typeError)) continue;
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end(), LessByName);
    return names;
}

// Splits a pattern after its last '/', '\\' or ':'.
void SplitPattern(const std::string& pattern, std::string& directoryPart, std::string& filePart) {
    // For "maps\*.txt" the directory part is "maps\" and the file part is "*.txt"; without a
    // separator the directory part is empty.
    size_t cut = pattern.find_last_of("/\\:");
    if (cut == std::string::npos) {
        directoryPart.clear();
        filePart = pattern;
    } else {
        directoryPart = pattern.substr(0, cut + 1);
        filePart = pattern.substr(cut + 1);
    }
}

bool MatchFrom(const std::string& pattern, size_t p, const std::string& name, size_t n) {
    while (p < pattern.size()) {
        char c = pattern[p];
        // A run of stars acts as one, and a trailing star matches the rest; otherwise every split
        // point is tried. For example, "a*c" against "abbc" fails at "bbc" and "bc" and matches at
        // "c".
        if (c == '*') {
            while (p < pattern.size() && pattern[p] == '*') ++p;
            if (p == pattern.size()) return true;
            for (size_t k = n; k <= name.size(); ++k) {
                if (MatchFrom(pattern, p, name, k)) return true;
            }
            return false;
        }
        if (n >= name.size()) return false;
        if (c != '?' && FoldCase(c) != FoldCase(name[n])) return false;
        ++p;
        ++n;
    }
    return n == name.size();
}

} // namespace

VXLooseFileManager::~VXLooseFileManager() {
    for (auto& file : openFiles) {
        if (file->GetStream()) std::fclose(file->GetStream());
    }
}

std::optional<std::string> VXLooseFileManager::ResolvePath(const std::string& path, bool forWriting) {
    std::string unified = path;
    std::replace(unified.begin(), unified.end(), '\\', '/');
    // For reading, a path that exists as written is taken without any directory listing.
    if (!forWriting && PathExists(unified)) return unified;

    std::vector<std::string> components;
    size_t start = 0;
    while (start <= unified.size()) {
        size_t end = unified.find('/', start);
        if (end == std::string::npos) end = unified.size();
        components.push_back(unified.substr(start, end - start));
        start = end + 1;
    }

    std::string resolved;
    bool absolute = !unified.empty() && unified[0] == '/';
    if (absolute) resolved = "/";
    for (size_t i = 0; i < components.size(); ++i) {
        const std::string& component = components[i];
        bool last = i + 1 == components.size();
        if (component.empty()) continue;
        std::string choice = component;
        // A component that exists as spelled, or is "." or "..", is kept. Otherwise the first
        // entry of the sorted listing that equals it without case is used, so "Data/MAPS/one.TXT"
        // can resolve to "data/maps/One.txt".
        if (component != "." && component != ".." && !PathExists(resolved + component)) {
            std::string directory = resolved;
            std::optional<std::string> match;
            for (const std::string& name : ListNames(directory, false)) {
                if (EqualsFolded(name, component)) {
                    match = name;
                    break;
                }
            }
            if (match) {
                choice = *match;
            } else if (!(last && forWriting)) {
                return std::nullopt;
            }
        }
        resolved += choice;
        if (!last) resolved += "/";
    }
    return resolved;
}

bool VXLooseFileManager::MatchWildcard(const std::string& pattern, const std::string& name) {
    if (MatchFrom(pattern, 0, name, 0)) return true;
    // A pattern ending in ".*" also matches names with no extension: "readme.*" matches "readme".
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0) {
        return MatchFrom(pattern.substr(0, pattern.size() - 2), 0, name, 0);
    }
    return false;
}

VXFile* VXLooseFileManager::OpenFile(const std::string& name, uint32_t mode) {
    if (name.empty()) return nullptr;
    // Append counts as writing, so the last path component may name a file that does not exist
    // yet.
    bool writing = (mode & (VXOPEN_WRITE | VXOPEN_APPEND)) != 0;
    std::optional<std::string> path = ResolvePath(root + name, writing);
    // A directory is not a file, though some hosts let the C runtime open one.
    if (!path || IsDirectory(*path)) return nullptr;
    std::FILE* stream = std::fopen(path->c_str(), VXOpenModeString(mode).c_str());
    if (!stream) return nullptr;
    openFiles.push_back(std::make_unique<VXFileLE>(stream));
    return openFiles.back().get();
}

int32_t VXLooseFileManager::CloseFile(VXFile* file) {
    if (!file) return 2;
    auto it = std::find_if(openFiles.begin(), openFiles.end(),
                           [file](const std::unique_ptr<VXFileLE>& open) { return open.get() == file; });
    // A file from another manager answers 2, which lets VXFileSystem go on to the next manager.
    if (it == openFiles.end()) return 2;
    if (std::FILE* stream = (*it)->GetStream()) {
        std::fflush(stream);
        std::fclose(stream);
    }
    openFiles.erase(it);
    return 1;
}

void VXLooseFileManager::FindFiles(const std::string& pattern, const std::string& prefix, bool recursive,
                                   std::list<std::string>& out) {
    std::string directoryPart;
    std::string filePart;
    SplitPattern(pattern, directoryPart, filePart);
    std::optional<std::string> directory = ResolvePath(root + directoryPart, false);
    if (!directory) return;
    if (recursive) {
        for (const std::string& sub : ListNames(*directory, true)) {
            // Subdirectories are searched first, so their matches come before this directory's.
            // The subdirectory name is joined to both the pattern and the prefix with a backslash,
            // which ResolvePath turns into a slash. So "*.txt" searched in "maps" becomes pattern
            // "maps\*.txt" with prefix "maps\".
            FindFiles(directoryPart + sub + "\\" + filePart, prefix + sub + "\\", recursive, out);
        }
    }
    for (const std::string& name : ListNames(*directory, false)) {
        if (MatchWildcard(filePart, name)) out.push_back(prefix + name);
    }
}

int32_t VXLooseFileManager::ListDirectories(const std::string& path, std::list<std::string>& out) {
    std::optional<std::string> directory = ResolvePath(root + path, false);
    if (directory) {
        for (const std::string& name : ListNames(*directory, true)) out.push_back(name);
    }
    // Answers 1 even when the path does not resolve and nothing is listed.
    return 1;
}
