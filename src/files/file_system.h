#pragma once
// The single place where the program opens, closes and lists files: an ordered list of file managers asked
// in turn, so the first manager that can open a name wins (loose files before archives). Each thread
// reaches files through its own current file system.

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

class VXFile;

// Open modes, a bit set: 5 reads ("rb"), 6 writes ("wb").
enum VXOpenMode : uint32_t {
    VXOPEN_READ = 1,
    VXOPEN_WRITE = 2,
    VXOPEN_UNTRANSLATED = 4,
    VXOPEN_APPEND = 8,
};

// The C runtime mode string for an open mode bit set.
std::string VXOpenModeString(uint32_t mode);

class VXFileManager {
public:
    virtual ~VXFileManager() = default;
    virtual VXFile* OpenFile(const std::string& name, uint32_t mode) = 0;
    virtual int32_t CloseFile(VXFile* file) = 0; // 1 closed, 2 not this manager's file
    virtual void FindFiles(const std::string& pattern, const std::string& prefix, bool recursive,
                           std::list<std::string>& out) = 0;
    virtual int32_t ListDirectories(const std::string& path, std::list<std::string>& out) {
        (void)path;
        (void)out;
        return 0;
    }
    virtual void SetRoot(const std::string& newRoot) { root = newRoot; }
    const std::string& GetRoot() const { return root; }

protected:
    std::string root; // prefixed to every name this manager is asked for
};

class VXFileSystem {
public:
    VXFileSystem() = default;
    // Destroys the managers last-added first: an archive manager closes its archive through the loose-file
    // managers before them.
    virtual ~VXFileSystem();
    VXFileSystem(const VXFileSystem&) = delete;
    VXFileSystem& operator=(const VXFileSystem&) = delete;
    virtual VXFile* OpenFile(const std::string& name, uint32_t mode);
    virtual int32_t CloseFile(VXFile* file);
    virtual int32_t FindFiles(const std::string& pattern, const std::string& prefix, bool recursive,
                              std::list<std::string>& out);
    virtual int32_t ListDirectories(const std::string& path, std::list<std::string>& out);

    // Sets the manager's root and appends it; 0 for a null manager.
    int32_t AddManager(std::unique_ptr<VXFileManager> manager, const std::string& root);
    size_t GetManagerCount() const { return managers.size(); }

private:
    std::vector<std::unique_ptr<VXFileManager>> managers; // asked in this order; owned
};

// The calling thread's current file system (null until installed).
VXFileSystem* VXGetFileSystem();
void VXSetFileSystem(VXFileSystem* fileSystem);

class VXScopedFileSystem {
public:
    explicit VXScopedFileSystem(VXFileSystem* fileSystem) : previous(VXGetFileSystem()) {
        VXSetFileSystem(fileSystem);
    }
    ~VXScopedFileSystem() { VXSetFileSystem(previous); }
    VXScopedFileSystem(const VXScopedFileSystem&) = delete;
    VXScopedFileSystem& operator=(const VXScopedFileSystem&) = delete;

private:
    VXFileSystem* previous;
};
