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
class VXFileOpener;

// Open modes, a bit set: 5 reads ("rb"), 6 writes ("wb").
enum VXOpenMode : uint32_t {
    VXOPEN_READ = 1,
    VXOPEN_WRITE = 2,
    VXOPEN_UNTRANSLATED = 4,
    VXOPEN_APPEND = 8,
};

// The C runtime mode string for an open mode bit set.
std::string VXOpenModeString(uint32_t mode);

// Closes a file through whoever opened it.
struct VXFileCloser {
    VXFileOpener* opener = nullptr;
    void operator()(VXFile* file) const;
};

// An open file, closed through its opener when the handle goes (the opener must outlive it); empty when
// nothing could be opened.
using VXFileHandle = std::unique_ptr<VXFile, VXFileCloser>;

// Hands files out and takes them back: each file manager, and the file system that asks them in turn.
class VXFileOpener {
public:
    // The file as a handle that closes it here; empty when it cannot be opened.
    VXFileHandle Open(const std::string& name, uint32_t mode);

    // What Open is made of; a caller holding a raw file must close it here, exactly once.
    virtual VXFile* OpenFile(const std::string& name, uint32_t mode) = 0;
    // 1 closed; 2 not a file this opener handed out (nothing happens).
    virtual int32_t CloseFile(VXFile* file) = 0;

protected:
    ~VXFileOpener() = default;
};

class VXFileManager : public VXFileOpener {
public:
    virtual ~VXFileManager() = default;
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

class VXFileSystem : public VXFileOpener {
public:
    VXFileSystem() = default;
    // Destroys the managers last-added first: an archive manager closes its archive through the loose-file
    // managers before them.
    virtual ~VXFileSystem();
    VXFileSystem(const VXFileSystem&) = delete;
    VXFileSystem& operator=(const VXFileSystem&) = delete;
    VXFile* OpenFile(const std::string& name, uint32_t mode) override;
    int32_t CloseFile(VXFile* file) override;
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

// A file of the calling thread's file system, opened to read its bytes as stored; empty when there is no
// file system or no such file.
VXFileHandle VXOpenForReading(const std::string& name);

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
