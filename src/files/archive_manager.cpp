/*
 * Reads a resource archive's directory into a map keyed by folded names, hands out stored files as
 * buffers it owns until they are closed, and writes new archives from loose files. OpenArchive
 * opens the archive through the opener. ReadDirectory fills the map only after ReadEntries has
 * checked every field against the file size, and isOpen then gates every other call. ListEntries
 * and FindFiles read the directory again from the archive each time. WriteArchive reuses the
 * archive handle for the new file and leaves the manager closed.
 */
#include "files/archive_manager.h"

#include "files/byte_order.h"

#include <algorithm>
#include <new>

namespace {

// 4 magic + 3 version + 4 data offset + 4 count = 15 bytes, so the count starts at byte 11.
constexpr uint32_t kHeaderSize = 15;   // magic, three version bytes, data offset, entry count
// Even an entry with an empty name takes 4 + 4 + 4 = 12 bytes, so 12 bounds how many entries the
// rest of the file can hold.
constexpr uint32_t kMinEntrySize = 12; // name length, offset, size
constexpr uint32_t kModeRead = VXOPEN_READ | VXOPEN_UNTRANSLATED;
constexpr uint32_t kModeWrite = VXOPEN_WRITE | VXOPEN_UNTRANSLATED;

// Both separators fold to '/', so the order stays a strict weak order whatever else the names hold.
signed char FoldName(char c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c == '\\') c = '/';
    // Bytes from 0x80 up come back negative, so they order before every ASCII character.
    return static_cast<signed char>(c);
}

bool EqualsFolded(const char* a, const char* b, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (FoldName(a[i]) != FoldName(b[i])) return false;
    }
    return true;
}

// Reads at the current position; the entries are read back to back, so no seek happens between
// fields.
bool ReadU32At(VXFile* file, uint32_t& value) {
    uint8_t bytes[4];
    if (file->ReadBytes(4, bytes) != 4) return false;
    value = VXLoadLE<uint32_t>(bytes);
    return true;
}

// A buffer refuses to seek from the start onto its very end, and offsets are signed 32-bit: what the start
// cannot reach is tried from the end.
bool SeekTo(VXFile* file, uint32_t position) {
    // Example: for a 100-byte buffer and position 100, the seek from the start fails, and 100 -
    // 100 = 0 then seeks 0 back from the end.
    if (position <= INT32_MAX && file->Seek(VXSeekOrigin::Start, static_cast<int32_t>(position))) return true;
    const uint32_t size = file->GetSize();
    return position <= size && size - position <= INT32_MAX &&
           file->Seek(VXSeekOrigin::End, -static_cast<int32_t>(size - position));
}

// Reads the whole directory, checking every count, length, offset and size against the real size.
bool ReadEntries(VXFile* file, std::vector<VXArchiveEntry>& out) {
    out.clear();
    if (!file) return false;
    uint32_t total = file->GetSize();
    if (total < kHeaderSize || !SeekTo(file, 0)) return false;
    uint8_t header[kHeaderSize];
    if (file->ReadBytes(kHeaderSize, header) != kHeaderSize) return false;
    if (VXLoadLE<uint32_t>(header) != kVXArchiveMagic) return false;
    // The data offset at byte 7 is not read; entries are found by walking on from byte 15.
    uint32_t count = VXLoadLE<uint32_t>(header + 11);
    // Example: a 51-byte file leaves 36 bytes, room for at most 3 entries. A larger count is
    // refused before reserve allocates for it.
    if (count > (total - kHeaderSize) / kMinEntrySize) return false;

    uint32_t position = kHeaderSize;
    out.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        VXArchiveEntry entry;
        uint32_t length = 0;
        // position counts the bytes consumed, so each field is checked against what remains; 12
        // bytes must remain before an entry starts.
        if (total - position < kMinEntrySize || !ReadU32At(file, length)) return false;
        position += 4;
        // After the length field, 8 bytes must stay for offset and size. Since 12 remained, total
        // - position - 8 cannot underflow.
        if (length > total - position - 8) return false;
        entry.name.resize(length);
        if (length > 0 && file->ReadBytes(length, entry.name.data()) != length) return false;
        position += length;
        if (!ReadU32At(file, entry.offset) || !ReadU32At(file, entry.size)) return false;
        position += 8;
        // Written as a subtraction so offset + size cannot wrap: offset 90 with size 20 in a
        // 100-byte file fails because 20 > 10.
        if (entry.offset > total || entry.size > total - entry.offset) return false;
        out.push_back(std::move(entry));
    }
    return true;
}

} // namespace

// Compares folded bytes up to the shorter length, then puts the shorter name first, so "A/b" and
// "a\B" are the same key.
bool VXArchiveNameLess::operator()(const std::string& a, const std::string& b) const {
    size_t length = std::min(a.size(), b.size());
    for (size_t i = 0; i < length; ++i) {
        signed char ca = FoldName(a[i]);
        signed char cb = FoldName(b[i]);
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

VXArchiveManager::VXArchiveManager(VXFileManager* fileManager, const std::string& archiveName)
    : opener(fileManager) {
    OpenArchive(archiveName);
}

VXArchiveManager::VXArchiveManager(VXFileSystem* fileSystem, const std::string& archiveName)
    : opener(fileSystem) {
    OpenArchive(archiveName);
}

void VXArchiveManager::OpenArchive(const std::string& archiveName) {
    isOpen = false;
    if (archiveName.empty() || opener == nullptr) return;
    archive = opener->Open(archiveName, kModeRead);
    if (archive && ReadDirectory()) isOpen = true;
}

bool VXArchiveManager::ReadDirectory() {
    if (isOpen || !archive) return false;
    std::vector<VXArchiveEntry> entries;
    if (!ReadEntries(archive.get(), entries)) return false;
    directory.clear();
    for (VXArchiveEntry& entry : entries) {
        std::string key = entry.name;
        // Names that differ only in case or separator are one key here, so emplace drops the later
        // of them.
        directory.emplace(std::move(key), std::move(entry)); // keeps the first entry of a name
    }
    return true;
}

bool VXArchiveManager::ListEntries(std::vector<VXArchiveEntry>& out) {
    if (!isOpen) {
        out.clear();
        return false;
    }
    // Reads the file again rather than the map, which has lost the duplicates.
    return ReadEntries(archive.get(), out);
}

VXFile* VXArchiveManager::OpenFile(const std::string& name, uint32_t mode) {
    (void)mode;
    if (!isOpen || name.empty()) return nullptr;
    auto it = directory.find(name);
    if (it == directory.end()) return nullptr;
    const VXArchiveEntry& entry = it->second;
    auto buffer = std::make_unique<VXBuffer>();
    // The whole stored size is allocated before reading; a zero-size entry gives an empty buffer
    // and never touches the archive.
    if (!buffer->Allocate(entry.size, 0)) return nullptr;
    if (entry.size > 0) {
        if (!SeekTo(archive.get(), entry.offset)) return nullptr;
        if (archive->ReadBytes(entry.size, buffer->GetData()) != entry.size) return nullptr;
    }
    // The manager keeps ownership; the returned pointer stays valid until CloseFile or the
    // manager's destruction.
    openBuffers.push_back(std::move(buffer));
    return openBuffers.back().get();
}

int32_t VXArchiveManager::CloseFile(VXFile* file) {
    if (!isOpen) return 0;
    // Only buffers handed out here are ours to destroy.
    auto it = std::find_if(openBuffers.begin(), openBuffers.end(),
                           [file](const std::unique_ptr<VXBuffer>& open) { return open.get() == file; });
    // A null file matches no buffer and gets 2 like any foreign file.
    if (!file || it == openBuffers.end()) return 2;
    openBuffers.erase(it);
    return 1;
}

void VXArchiveManager::FindFiles(const std::string& pattern, const std::string& prefix, bool recursive,
                                 std::list<std::string>& out) {
    (void)prefix;
    (void)recursive;
    if (!isOpen) return;
    size_t star = pattern.find_last_of('*');
    // Only the text after the last '*' counts, matched as a suffix: "*.ent" finds names ending
    // ".ent", and "a.ent" without a star also finds "dir/a.ent". Prefix and recursion are ignored.
    std::string suffix = star == std::string::npos ? pattern : pattern.substr(star + 1);
    std::vector<VXArchiveEntry> entries;
    if (!ReadEntries(archive.get(), entries)) return;
    for (const VXArchiveEntry& entry : entries) {
        if (entry.name.size() < suffix.size()) continue;
        const char* tail = entry.name.data() + entry.name.size() - suffix.size();
        if (EqualsFolded(tail, suffix.data(), suffix.size())) out.push_back(entry.name);
    }
}

int32_t VXArchiveManager::ListDirectories(const std::string& path, std::list<std::string>& out) {
    (void)path;
    (void)out;
    // The archive lists no directories: 0, with the output left untouched.
    return 0;
}

int32_t VXArchiveManager::WriteArchive(const std::string& archiveName,
                                       const std::vector<std::string>& fileNames, const Progress& progress) {
    // Keeps count × 12, the directory's minimum size, within 32 bits.
    if (fileNames.size() > UINT32_MAX / kMinEntrySize || opener == nullptr) return 0;
    VXFileHandle opened = opener->Open(archiveName, kModeWrite);
    if (!opened) return 0;
    // The new file replaces whatever archive this manager served.
    archive = std::move(opened);
    VXFile* out = archive.get();
    // From here the manager stays closed whether or not the writing succeeds.
    isOpen = false;
    directory.clear();

    const uint32_t count = static_cast<uint32_t>(fileNames.size());
    // Each write is checked against the byte count it should produce. Once ok is false, the &&
    // chains skip later writes, but the loops still run, so progress reaches its total.
    bool ok = out->WriteS32(static_cast<int32_t>(kVXArchiveMagic)) == 4;
    ok = ok && out->WriteU8(1) == 1 && out->WriteU8(0) == 1 && out->WriteU8(0) == 1;
    // The data offset is known only after the directory, so 0 goes here now and is patched below.
    const uint32_t dataOffsetPosition = out->Tell();
    ok = ok && out->WriteU32(0) == 4 && out->WriteU32(count) == 4;
    if (progress) progress(this, 1, static_cast<int32_t>(2 * count));

    std::vector<uint32_t> placeholders;
    placeholders.reserve(count);
    for (const std::string& name : fileNames) {
        // 4 + size bytes matches the reader's layout of a u32 length followed by the name.
        ok = ok && out->WriteString(name) == 4 + name.size();
        // Remembers where this entry's offset and size go, so they can be patched once the file's
        // data is written.
        placeholders.push_back(out->Tell());
        ok = ok && out->WriteU32(0) == 4 && out->WriteU32(0) == 4;
        if (progress) progress(this, 2, 1);
    }

    const uint32_t dataOffset = out->Tell();
    // Patches the data offset, then returns to where the stored bytes begin.
    ok = ok && SeekTo(out, dataOffsetPosition) && out->WriteU32(dataOffset) == 4 && SeekTo(out, dataOffset);

    // 64-bit, so end + size is checked before it can wrap.
    uint64_t end = dataOffset;
    for (size_t i = 0; i < fileNames.size(); ++i) {
        // A file that cannot be opened keeps the zero offset and size written as its placeholder.
        if (VXFileHandle in = opener->Open(root + fileNames[i], kModeRead)) {
            uint32_t size = in->GetSize();
            std::vector<uint8_t> bytes;
            try {
                bytes.resize(size);
            } catch (const std::bad_alloc&) {
                // A size too large to allocate fails the archive instead of throwing out of this
                // method.
                ok = false;
            }
            if (ok && size > 0 && in->ReadBytes(size, bytes.data()) != size) ok = false;
            // Offsets are 32-bit: the archive cannot grow past 4 GiB.
            if (end + size > UINT32_MAX) ok = false;
            const uint32_t offset = static_cast<uint32_t>(end);
            ok = ok && SeekTo(out, placeholders[i]) && out->WriteU32(offset) == 4 && out->WriteU32(size) == 4;
            // Seeks back from the entry's directory slot to end, where this file's bytes go.
            ok = ok && SeekTo(out, offset) && (size == 0 || out->WriteBytes(size, bytes.data()) == size);
            end += size;
        }
        if (progress) progress(this, 2, 1);
    }

    // Closing flushes the file, so the archive can be read as soon as this returns.
    archive.reset();
    // 0 also when only one member failed; the partly written archive stays on disk.
    return ok ? 1 : 0;
}
