/*
 * Implements the whole-file read and the crash-safe save on C stdio and std::filesystem.
 * SaveSafely creates the folder, then writes path + ".tmp" with WriteFileSynced (write, flush,
 * sync to the device, close). It refreshes the backup the same way through a temporary of its own
 * and runs the caller's hook. Then ReplaceFile renames the temporary over path, and SyncFolder
 * makes the rename itself durable. VXKeepFileAside reuses ReplaceFile to move a damaged file to a
 * free name. Failures travel as text built from errno or std::error_code.
 */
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

// fflush only hands the bytes to the operating system; this asks it to push them to the device and
// is true only when that succeeded.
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
    // A folder that cannot be opened is skipped without complaint, since the file is already in
    // place by then.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
#else
    (void)folder;
#endif
}

// The reason of the last failed C library call.
std::string ErrnoText(int error) {
    return std::error_code(error, std::generic_category()).message();
}

// The whole text on disk under path, or nothing (the partial file is removed and *why says what failed).
bool WriteFileSynced(const std::string& path, const std::string& bytes, std::string* why) {
    // Cleared so that a failed fopen that sets no errno is not reported with an older value.
    errno = 0;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        *why = ErrnoText(errno);
        return false;
    }
    int error = 0;
    // Each step keeps the first failure's errno: later steps fail for the same reason or not at all.
    auto step = [&error](bool ok) {
        // A failure that left errno at 0 is recorded as EIO, so error is never 0 after a failure
        // and the final check depends on that.
        if (!ok && error == 0) error = errno != 0 ? errno : EIO;
    };
    step(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    step(std::fflush(file) == 0);
    // The sync is skipped after an earlier failure, but fclose below runs in every case so the
    // stream is always closed.
    if (error == 0) step(SyncFile(file));
    step(std::fclose(file) == 0);
    if (error == 0) return true;
    // The partial file is removed so no later read finds half-written bytes.
    std::remove(path.c_str());
    *why = ErrnoText(error);
    return false;
}

bool ReplaceFile(const std::string& from, const std::string& to, std::string* why = nullptr) {
    std::error_code error;
    // The error_code overload reports a failure instead of throwing; an existing file at the
    // target is replaced.
    std::filesystem::rename(from, to, error);
    if (error && why != nullptr) *why = error.message();
    return !error;
}

bool SaveSafely(const std::string& path, const std::string& bytes, const std::string* previousGood,
                const std::function<bool()>& beforeReplace, std::string& reason) {
    // A bare name such as "scores.dat" has an empty parent: no folder is created and "." is synced
    // at the end.
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            reason = error.message();
            return false;
        }
    }
    // The temporary sits beside the target, so the rename stays within one folder.
    const std::string temporary = path + ".tmp";
    if (!WriteFileSynced(temporary, bytes, &reason)) return false;
    if (previousGood != nullptr) {
        // The backup is a convenience: failing to refresh it does not stop the save.
        const std::string backupPath = VXBackupPathOf(path);
        std::string ignored;
        // The backup also goes through its own ".tmp" and a rename, so an existing backup is only
        // ever replaced by a complete one; on failure only that temporary is removed and the save
        // goes on.
        if (!WriteFileSynced(backupPath + ".tmp", *previousGood, &ignored) ||
            !ReplaceFile(backupPath + ".tmp", backupPath)) {
            std::remove((backupPath + ".tmp").c_str());
        }
    }
    // An empty function means no hook; the reason is set here because the hook gives none.
    if (beforeReplace && !beforeReplace()) {
        reason = "stopped before the rename";
        return false;
    }
    // After a failed rename the temporary is removed and path keeps its old contents.
    if (!ReplaceFile(temporary, path, &reason)) {
        std::remove(temporary.c_str());
        return false;
    }
    SyncFolder(folder.empty() ? std::filesystem::path(".") : folder);
    return true;
}

} // namespace

VXReadResult VXReadWholeFile(const std::string& path, std::string* bytes, size_t maxBytes) {
    errno = 0;
    FILE* file = std::fopen(path.c_str(), "rb");
    // ENOTDIR arises when a component of the path is a file; it and ENOENT give Missing, any other
    // open failure gives Failed.
    if (file == nullptr)
        return errno == ENOENT || errno == ENOTDIR ? VXReadResult::Missing : VXReadResult::Failed;
    // Cleared only after the open succeeded, so a Missing or Failed open leaves the caller's
    // buffer as it was.
    bytes->clear();
    char chunk[4096];
    bool ok = true;
    while (true) {
        const size_t got = std::fread(chunk, 1, sizeof chunk, file);
        bytes->append(chunk, got);
        // The check follows whole chunks: with maxBytes 10000 the third read brings the size to
        // 12288 and the loop stops with Read.
        if (bytes->size() > maxBytes) break; // the caller refuses it
        // A short read means end of file or an error, and ferror tells the two apart.
        if (got < sizeof chunk) {
            ok = std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    return ok ? VXReadResult::Read : VXReadResult::Failed;
}

bool VXSaveFileSafely(const std::string& path, const std::string& bytes, const std::string* previousGood,
                      const std::function<bool()>& beforeReplace, std::string* why) {
    // The reason is copied out only on failure, so *why is left untouched by a successful save.
    std::string reason;
    const bool saved = SaveSafely(path, bytes, previousGood, beforeReplace, reason);
    if (!saved && why != nullptr) *why = reason;
    return saved;
}

std::string VXKeepFileAside(const std::string& path) {
    // Candidates run ".damaged", ".damaged-2" up to ".damaged-1000"; a name that exists, or whose
    // existence cannot be checked, is passed over.
    for (int n = 1; n <= 1000; ++n) {
        const std::string aside = path + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
        std::error_code error;
        if (std::filesystem::exists(aside, error) || error) continue;
        // Only the first free name is tried: if the rename fails, no later name is attempted and
        // the answer is empty.
        if (ReplaceFile(path, aside)) return aside;
        return {};
    }
    return {};
}
