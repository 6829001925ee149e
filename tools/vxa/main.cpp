// tessarine-vxa: list, extract and pack ".vxa" resource archives.

#include "files/archive_manager.h"
#include "files/buffer.h"
#include "files/file_system.h"
#include "files/loose_file_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Printed to stdout for --help, and to stderr when the arguments match no command. The pack line
// describes the naming rule that Pack's relative, sorted names implement.
const char* const kUsage =
    "Usage: tessarine-vxa COMMAND ...\n"
    "Lists, extracts and packs Tessarine resource archives (.vxa).\n"
    "\n"
    "  tessarine-vxa list ARCHIVE          list the stored files (offset, size, name)\n"
    "  tessarine-vxa extract ARCHIVE [DIR] write every stored file below DIR (default .)\n"
    "  tessarine-vxa pack ARCHIVE DIR      store every file below DIR, named relative to\n"
    "                                      DIR with '/' separators, in sorted order\n"
    "  tessarine-vxa --help                show this text\n"
    "  tessarine-vxa --version             show the version\n";

// Callers can report an error and return its status in one expression, since this always yields
// exit status 1.
int Fail(const std::string& message) {
    std::fprintf(stderr, "tessarine-vxa: %s\n", message.c_str());
    return 1;
}

// A file system that reaches any host path, for opening and writing archives.
std::unique_ptr<VXFileSystem> MakeFileSystem() {
    auto fileSystem = std::make_unique<VXFileSystem>();
    fileSystem->AddManager(std::make_unique<VXLooseFileManager>(), "");
    return fileSystem;
}

// Opens the archive or explains why not.
std::unique_ptr<VXArchiveManager> OpenArchive(VXFileSystem& fileSystem, const std::string& path,
                                              int& status) {
    std::error_code ec;
    // The host check comes first so that a missing path gets its own message instead of the
    // invalid-archive one. An error from the query counts as missing.
    if (!fs::is_regular_file(path, ec)) {
        status = Fail("cannot open '" + path + "': no such file");
        return nullptr;
    }
    auto archive = std::make_unique<VXArchiveManager>(&fileSystem, path);
    if (!archive->IsOpen()) {
        status = Fail("'" + path + "' is not a valid archive (wrong magic, truncated or damaged directory)");
        return nullptr;
    }
    // Status is set on every path, so callers return it unchanged when the result is null.
    status = 0;
    return archive;
}

int List(const std::string& path) {
    auto fileSystem = MakeFileSystem();
    int status = 0;
    auto archive = OpenArchive(*fileSystem, path, status);
    if (!archive) return status;
    std::vector<VXArchiveEntry> entries;
    if (!archive->ListEntries(entries)) return Fail("cannot read the directory of '" + path + "'");
    // The total is kept in 64 bits so that a sum over many entries does not wrap.
    uint64_t total = 0;
    for (const VXArchiveEntry& entry : entries) {
        // Offset and size are right-aligned in 10-character columns, followed by the stored name.
        std::printf("%10u %10u  %s\n", entry.offset, entry.size, entry.name.c_str());
        total += entry.size;
    }
    std::printf("%zu files, %llu bytes\n", entries.size(), static_cast<unsigned long long>(total));
    return 0;
}

// Stored names become paths below the target folder only when they cannot climb out of it.
bool SafeRelativePath(const std::string& name, std::string& out) {
    out = name;
    // Backslashes become '/' first, so both separator styles pass through the same component
    // check, and the converted string is the one handed back.
    std::replace(out.begin(), out.end(), '\\', '/');
    if (out.empty() || out.front() == '/' || out.find(':') != std::string::npos) return false;
    size_t start = 0;
    // The loop runs while start <= size, so a trailing '/' produces a final empty component and is
    // rejected. For example, "a//b" fails on the empty component and "a/../b" fails on "..", while
    // "dir/x.txt" yields "dir" and "x.txt", start ends at 10 > 9, and it passes.
    while (start <= out.size()) {
        size_t end = out.find('/', start);
        if (end == std::string::npos) end = out.size();
        std::string component = out.substr(start, end - start);
        if (component.empty() || component == "." || component == "..") return false;
        start = end + 1;
    }
    return true;
}

int Extract(const std::string& path, const std::string& directory) {
    auto fileSystem = MakeFileSystem();
    int status = 0;
    auto archive = OpenArchive(*fileSystem, path, status);
    if (!archive) return status;
    std::vector<VXArchiveEntry> entries;
    if (!archive->ListEntries(entries)) return Fail("cannot read the directory of '" + path + "'");

    std::set<std::string, VXArchiveNameLess> done; // a repeated name is served by its first entry only
    int result = 0;
    for (const VXArchiveEntry& entry : entries) {
        // Names are recorded before the safety check, so a repeated unsafe name is reported only
        // once.
        if (!done.insert(entry.name).second) continue;
        std::string relative;
        // An unsafe name makes the final status 1, but the remaining entries are still extracted.
        if (!SafeRelativePath(entry.name, relative)) {
            result = Fail("skipping unsafe name '" + entry.name + "'");
            continue;
        }
        fs::path target = fs::path(directory) / fs::path(relative);
        std::error_code ec;
        // Errors here are ignored; a missing folder makes fopen fail below, which is reported as a
        // write failure.
        fs::create_directories(target.parent_path(), ec);
        VXFileHandle stored = archive->Open(entry.name, VXOPEN_READ | VXOPEN_UNTRANSLATED);
        // Only handles that are VXBuffer objects get written; any other handle leaves out null and
        // counts as a write failure.
        auto* buffer = dynamic_cast<VXBuffer*>(stored.get());
        std::FILE* out = buffer ? std::fopen(target.string().c_str(), "wb") : nullptr;
        bool ok = out != nullptr;
        if (out) {
            uint32_t size = buffer->GetSize();
            // A zero-size entry skips fwrite and still produces an empty file.
            ok = size == 0 || std::fwrite(buffer->GetData(), 1, size, out) == size;
            // fclose always runs and its result counts too, because buffered data can fail to
            // reach the file only when it is flushed.
            ok = std::fclose(out) == 0 && ok;
        }
        if (!ok) {
            result = Fail("cannot write '" + target.string() + "'");
            continue;
        }
        std::printf("%s\n", target.string().c_str());
    }
    // Returns 0 only when every distinct entry was written.
    return result;
}

int Pack(const std::string& path, const std::string& directory) {
    std::error_code ec;
    if (!fs::is_directory(directory, ec)) return Fail("'" + directory + "' is not a directory");
    // The archive path is resolved even if it does not exist yet, so that an existing archive
    // inside DIR can be recognised and skipped.
    fs::path self = fs::weakly_canonical(path, ec);

    std::vector<std::string> names;
    fs::recursive_directory_iterator it(directory, ec);
    if (ec) return Fail("cannot read '" + directory + "': " + ec.message());
    // The error_code overload ends the loop on a failed step without throwing, and the failure is
    // reported just after the loop.
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::error_code same;
        if (fs::equivalent(it->path(), self, same)) continue; // never pack the archive into itself
        // generic_string gives '/' separators on every host, so DIR/sub/a.png is stored as
        // "sub/a.png".
        names.push_back(fs::relative(it->path(), directory, typeError).generic_string());
    }
    if (ec) return Fail("cannot read '" + directory + "': " + ec.message());
    // Sorting makes the archive order independent of directory iteration order.
    std::sort(names.begin(), names.end());

    auto fileSystem = MakeFileSystem();
    VXArchiveManager writer(fileSystem.get(), "");
    std::string root = directory;
    // Root is never empty here, since an empty string fails the is_directory check above, so
    // back() is valid.
    if (root.back() != '/' && root.back() != '\\') root += '/';
    writer.SetRoot(root);
    // Only a return value of 1 counts as success.
    if (writer.WriteArchive(path, names) != 1) return Fail("cannot write '" + path + "'");
    std::printf("packed %zu files into %s\n", names.size(), path.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fputs(kUsage, stderr);
        // Usage errors exit with 2, keeping them apart from operation failures, which exit with 1.
        return 2;
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("tessarine-vxa %s\n", TESSARINE_VERSION);
        return 0;
    }
    if (command == "list" && args.size() == 2) return List(args[1]);
    // DIR defaults to the current directory when it is omitted.
    if (command == "extract" && (args.size() == 2 || args.size() == 3))
        return Extract(args[1], args.size() == 3 ? args[2] : ".");
    if (command == "pack" && args.size() == 3) return Pack(args[1], args[2]);
    std::fputs(kUsage, stderr);
    return 2;
}
