#include "files/safe_file.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#if defined(_WIN32)
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

bool SyncFile(FILE* file) {
#if defined(_WIN32)
    return _commit(_fileno(file)) == 0;
#else
    return fsync(fileno(file)) == 0;
#endif
}

// Makes a rename inside the folder durable; only POSIX needs (and allows) this.
void SyncFolder(const std::filesystem::path& folder) {
#if !defined(_WIN32)
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
#else
    (void)folder;
#endif
}

// The whole text on disk under path, or nothing (the partial file is removed).
bool WriteFileSynced(const std::string& path, const std::string& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fflush(file) == 0 && ok;
    ok = ok && SyncFile(file);
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::remove(path.c_str());
    return ok;
}

bool ReplaceFile(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::rename(from, to, error);
    return !error;
}

} // namespace

VXReadResult VXReadWholeFile(const std::string& path, std::string* bytes, size_t maxBytes) {
    errno = 0;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return errno == ENOENT ? VXReadResult::Missing : VXReadResult::Failed;
    bytes->clear();
    char chunk[4096];
    bool ok = true;
    while (true) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, file);
        bytes->append(chunk, got);
        if (bytes->size() > maxBytes) break; // the caller refuses it
        if (got < sizeof chunk) {
            ok = std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    return ok ? VXReadResult::Read : VXReadResult::Failed;
}

bool VXSaveFileSafely(const std::string& path, const std::string& bytes, const std::string* previousGood,
                      const std::function<bool()>& beforeReplace) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
    }
    const std::string temporary = path + ".tmp";
    if (!WriteFileSynced(temporary, bytes)) return false;
    if (previousGood != nullptr) {
        // The backup is a convenience: failing to refresh it does not stop the save.
        const std::string backupPath = VXBackupPathOf(path);
        if (!WriteFileSynced(backupPath + ".tmp", *previousGood) ||
            !ReplaceFile(backupPath + ".tmp", backupPath)) {
            std::remove((backupPath + ".tmp").c_str());
        }
    }
    if (beforeReplace && !beforeReplace()) return false;
    if (!ReplaceFile(temporary, path)) {
        std::remove(temporary.c_str());
        return false;
    }
    SyncFolder(folder.empty() ? std::filesystem::path(".") : folder);
    return true;
}

std::string VXKeepFileAside(const std::string& path) {
    for (int n = 1; n <= 1000; ++n) {
        const std::string aside = path + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
        std::error_code error;
        if (std::filesystem::exists(aside, error) || error) continue;
        if (ReplaceFile(path, aside)) return aside;
        return {};
    }
    return {};
}
