/*
 * Turns raw open and close calls into handles and maps open-mode bits to C runtime mode strings.
 * VXFileSystem is implemented by asking its managers in the order they were added. Each thread has
 * its own current file system.
 */
#include "files/file_system.h"

#include "files/file.h"

namespace {

// thread_local, so each thread starts with no file system, and installing one affects only the
// calling thread.
thread_local VXFileSystem* currentFileSystem = nullptr;

} // namespace

void VXFileCloser::operator()(VXFile* file) const {
    // The handle's deleter; unique_ptr does not call it for an empty handle.
    if (opener != nullptr) opener->CloseFile(file);
}

VXFileHandle VXFileOpener::Open(const std::string& name, uint32_t mode) {
    return VXFileHandle(OpenFile(name, mode), VXFileCloser{this});
}

std::string VXOpenModeString(uint32_t mode) {
    std::string result;
    // Append wins over the other bits: 5 gives "rb", 7 gives "r+b", 9 gives "a+", and 0 gives an
    // empty string.
    if (mode & VXOPEN_APPEND) {
        result = "a+";
    } else if ((mode & VXOPEN_READ) && (mode & VXOPEN_WRITE)) {
        result = "r+";
    } else if (mode & VXOPEN_READ) {
        result = "r";
    } else if (mode & VXOPEN_WRITE) {
        result = "w";
    }
    if (mode & VXOPEN_UNTRANSLATED) result += "b";
    return result;
}

VXFileSystem::~VXFileSystem() {
    // Take each manager out of the list before destroying it, so what its destructor closes through us
    // only reaches managers that are still alive.
    while (!managers.empty()) {
        std::unique_ptr<VXFileManager> last = std::move(managers.back());
        managers.pop_back();
        last.reset();
    }
}

VXFile* VXFileSystem::OpenFile(const std::string& name, uint32_t mode) {
    for (auto& manager : managers) {
        if (VXFile* file = manager->OpenFile(name, mode)) return file;
    }
    return nullptr;
}

// Stops at the first manager that recognises the file; answers 2 when none does.
int32_t VXFileSystem::CloseFile(VXFile* file) {
    for (auto& manager : managers) {
        if (manager->CloseFile(file) == 1) return 1;
    }
    return 2;
}

int32_t VXFileSystem::FindFiles(const std::string& pattern, const std::string& prefix, bool recursive,
                                std::list<std::string>& out) {
    // Every manager appends in turn, so results come in manager order and duplicates are kept; the
    // answer is always 0.
    for (auto& manager : managers) manager->FindFiles(pattern, prefix, recursive, out);
    return 0;
}

int32_t VXFileSystem::ListDirectories(const std::string& path, std::list<std::string>& out) {
    for (auto& manager : managers) manager->ListDirectories(path, out);
    return 0;
}

int32_t VXFileSystem::AddManager(std::unique_ptr<VXFileManager> manager, const std::string& root) {
    if (!manager) return 0;
    manager->SetRoot(root);
    managers.push_back(std::move(manager));
    return 1;
}

VXFileSystem* VXGetFileSystem() {
    return currentFileSystem;
}

void VXSetFileSystem(VXFileSystem* fileSystem) {
    currentFileSystem = fileSystem;
}

VXFileHandle VXOpenForReading(const std::string& name) {
    VXFileSystem* fileSystem = VXGetFileSystem();
    if (fileSystem == nullptr) return nullptr;
    return fileSystem->Open(name, VXOPEN_READ | VXOPEN_UNTRANSLATED);
}
