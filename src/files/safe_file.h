#pragma once
// Whole-file reads and crash-safe whole-file writes for the small files the game keeps between runs (the
// settings, the high scores). A save never leaves a half-written file under the real name: the bytes go to
// path + ".tmp", are flushed to disk and renamed over path. Before that rename the last good contents,
// when the caller has them, become path + ".bak" the same way, so one damaged file never costs everything.

#include <cstddef>
#include <functional>
#include <string>

enum class VXReadResult { Missing, Read, Failed };

// Reads the whole file; a file larger than maxBytes is read only that far plus one byte, so the caller's
// size check refuses it. A path whose folder is a file in fact is Missing: nothing can stand there.
VXReadResult VXReadWholeFile(const std::string& path, std::string* bytes, size_t maxBytes);

inline std::string VXBackupPathOf(const std::string& path) {
    return path + ".bak";
}

// Replaces path with bytes as described above; previousGood (may be null) becomes the backup first. The
// folder is created when missing. beforeReplace, when given, runs after the new bytes are on disk and the
// backup is written, just before the rename; answering false stops the save there, as a crash would (the
// temporary file stays behind). False when path was not replaced, with the reason in *why when given; a
// backup that fails is not a failure.
bool VXSaveFileSafely(const std::string& path, const std::string& bytes, const std::string* previousGood,
                      const std::function<bool()>& beforeReplace = {}, std::string* why = nullptr);

// Renames a file the program could not read to the first free name of path + ".damaged", ".damaged-2",
// ..., so it is kept rather than overwritten. The new name, or empty when it could not be moved.
std::string VXKeepFileAside(const std::string& path);
