/*
 * Stages every asset as loose files in a fresh folder beside the archive, packs them into the
 * archive, checks the result and renames it into place. DataSet refuses unsafe or repeated names,
 * keeps only the first error, and records each name once its file is fully written. The bitmap,
 * image-list and wave writers encode to bytes and then go through WriteBytes. BuildDataSet runs
 * the definition copy and the asset writers in a fixed order and stops at the first failure. It
 * then writes the archive from the sorted names under a .partial name, reads it back to compare
 * sizes, renames it, optionally writes previews, and removes the staging folder.
 */
#include "assets.h"

#include "files/archive_manager.h"
#include "files/buffer.h"
#include "files/loose_file_manager.h"
#include "render/image_writers.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace assets {

namespace {

// Names may only go down from the staging folder.
bool SafeName(const std::string& name) {
    // Absolute paths and backslashes are refused outright; the rest is split on '/' and each part
    // must be non-empty and neither "." nor "..", so "a//b", "a/" and "a/../b" all fail while
    // "Images/x.bmp" passes.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // The `<=` makes the loop also visit the piece after the last slash, which is empty for a
    // trailing slash; once that piece is checked, start becomes size + 1 and the loop ends.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

std::vector<uint8_t> BufferBytes(VXBuffer& buffer) {
    // The buffer's current position is taken as the number of bytes the encoder wrote; a null data
    // pointer yields an empty vector.
    const uint32_t length = buffer.Tell();
    const uint8_t* data = buffer.GetData();
    return data ? std::vector<uint8_t>(data, data + length) : std::vector<uint8_t>();
}

// Little-endian, low byte first; PutU32 writes the low 16 bits and then the high 16.
void PutU16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    PutU16(out, v);
    PutU16(out, v >> 16);
}

// Exactly four characters are copied and the string's terminator is not.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

DataSet::DataSet(fs::path stagingFolder) : folder(std::move(stagingFolder)) {}

// Only the first message is kept, so follow-on failures do not hide the root cause; returning
// false lets callers write `return Fail(...)`.
bool DataSet::Fail(const std::string& why) {
    if (error.empty()) error = why;
    return false;
}

bool DataSet::WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    if (!SafeName(name)) return Fail("refusing the file name '" + name + "'");
    // A duplicate is refused before anything touches the disk, so a second writer cannot silently
    // replace an earlier file.
    if (std::find(names.begin(), names.end(), name) != names.end())
        return Fail("'" + name + "' is written twice");
    const fs::path path = folder / fs::path(name);
    std::error_code ec;
    // A failure here is not reported on its own; it surfaces as the open failure just below.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return Fail("cannot create '" + path.string() + "'");
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the stream, so the check after it also catches errors raised by the final
    // write. The name is recorded only after this point, so Names lists only complete files.
    out.close();
    if (!out) return Fail("cannot write '" + path.string() + "'");
    names.push_back(name);
    return true;
}

bool DataSet::WriteText(const std::string& name, const std::string& text) {
    return WriteBytes(name, std::vector<uint8_t>(text.begin(), text.end()));
}

bool DataSet::WriteBitmap(const std::string& name, const VXBitmap& bitmap) {
    VXBuffer buffer;
    if (!VXWriteBitmapFile(buffer, bitmap)) return Fail("cannot encode the bitmap '" + name + "'");
    return WriteBytes(name, BufferBytes(buffer));
}

bool DataSet::WriteImageList(const std::string& name, const std::vector<VXBitmap>& bitmaps) {
    VXBuffer buffer;
    if (!VXWriteImageList(buffer, bitmaps)) return Fail("cannot encode the image list '" + name + "'");
    return WriteBytes(name, BufferBytes(buffer));
}

bool DataSet::WriteWave(const std::string& name, uint16_t channels, uint32_t rate, uint16_t bits,
                        const std::vector<uint8_t>& samples) {
    // Bytes per sample frame: for example, 2 channels of 16 bits give 4. Fewer than 8 bits gives 0
    // and is refused. The size cap keeps the RIFF size sum below 2^32.
    const uint32_t blockAlign = channels * (bits / 8u);
    if (blockAlign == 0 || samples.empty() || samples.size() % blockAlign != 0 ||
        samples.size() > 0x7FFFFFF0u)
        return Fail("bad sample data for '" + name + "'");
    std::vector<uint8_t> out;
    const uint32_t dataSize = static_cast<uint32_t>(samples.size());
    // An odd data length gets one zero byte after the samples; it counts in the RIFF size but not
    // in the data chunk size.
    const uint32_t pad = dataSize & 1u; // chunks are word aligned
    PutTag(out, "RIFF");
    // The RIFF size counts everything after its own field: "WAVE" (4), the fmt header and body (8
    // + 16), the data header (8), the data and the pad. For 1000 sample bytes that is 1036.
    PutU32(out, 4 + 8 + 16 + 8 + dataSize + pad);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    // Format 1 is PCM. The byte rate is rate times the frame size, e.g. 22050 × 2 = 44100.
    PutU16(out, 1);
    PutU16(out, channels);
    PutU32(out, rate);
    PutU32(out, rate * blockAlign);
    PutU16(out, blockAlign);
    PutU16(out, bits);
    PutTag(out, "data");
    PutU32(out, dataSize);
    out.insert(out.end(), samples.begin(), samples.end());
    if (pad) out.push_back(0);
    return WriteBytes(name, out);
}

std::vector<std::string> DataSet::Names() const {
    // Names are kept in write order; callers get a sorted copy, so the archive's order depends
    // only on the names.
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

bool CopyDefinitions(DataSet& set, const fs::path& dataFolder) {
    std::error_code ec;
    if (!fs::is_directory(dataFolder, ec)) return set.Fail("'" + dataFolder.string() + "' is not a folder");
    std::vector<fs::path> files;
    // An iteration error ends the loop and is reported after it; an entry whose type cannot be
    // read is simply skipped. Only regular .ent files are collected.
    for (fs::recursive_directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && it->path().extension() == ".ent") files.push_back(it->path());
    }
    if (ec) return set.Fail("cannot list '" + dataFolder.string() + "': " + ec.message());
    std::sort(files.begin(), files.end()); // the listing order is the host's; the archive's must not be
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Reaching end of file is the expected way to stop, so only a failure without eof counts
        // as a read error.
        if (!in.good() && !in.eof()) return set.Fail("cannot read '" + file.string() + "'");
        // Names are stored relative to the data folder with forward slashes, so they match on
        // every host; a failed relative() yields an empty name, which SafeName refuses.
        if (!set.WriteBytes(fs::relative(file, dataFolder, ec).generic_string(), bytes)) return false;
    }
    return true;
}

bool BuildDataSet(const fs::path& dataFolder, const fs::path& archive, const fs::path& previewFolder,
                  std::string& error) {
    // The staging folder is rebuilt from nothing, so files of an earlier run never slip in.
    fs::path staging = archive;
    staging += ".staging";
    std::error_code ec;
    fs::remove_all(staging, ec);
    // remove_all has just run, so a false return means the folder could not be made.
    if (!fs::create_directories(staging, ec) || ec) {
        error = "cannot create '" + staging.string() + "'";
        return false;
    }
    DataSet set(staging);
    // The writers short-circuit in this order and stop at the first failure. The staging folder is
    // then left behind until the next run's remove_all clears it.
    if (!CopyDefinitions(set, dataFolder) || !WriteFonts(set) || !WriteGuiArt(set) || !WriteSounds(set) ||
        !WritePlayWidgetArt(set) || !WritePlayWidgetSounds(set) || !WriteBoardsFile(set, dataFolder) ||
        !WritePlayArt(set) || !WritePlaySounds(set) || !WriteLevelEndArt(set) || !WriteScoresArt(set) ||
        !WriteFireArt(set)) {
        error = set.Error();
        return false;
    }

    // Written under a temporary name and renamed, so a failed run never leaves half an archive behind.
    fs::path partial = archive;
    partial += ".partial";
    {
        // The scope destroys the writer and its file system before the archive is reopened for
        // checking. WriteArchive reports success as 1, and the root ends in '/' so the relative
        // names join onto it.
        VXFileSystem fileSystem;
        fileSystem.AddManager(std::make_unique<VXLooseFileManager>(), "");
        VXArchiveManager writer(&fileSystem, "");
        writer.SetRoot(staging.generic_string() + "/");
        if (writer.WriteArchive(partial.string(), set.Names()) != 1) {
            error = "cannot write '" + partial.string() + "'";
            return false;
        }
    }
    // The writer stores an unreadable file as empty; check every stored size against the staged one.
    {
        VXFileSystem fileSystem;
        fileSystem.AddManager(std::make_unique<VXLooseFileManager>(), "");
        VXArchiveManager reader(&fileSystem, partial.string());
        std::vector<VXArchiveEntry> entries;
        // Every staged name must come back as an entry.
        if (!reader.ListEntries(entries) || entries.size() != set.Names().size()) {
            error = "the written archive '" + partial.string() + "' does not read back";
            return false;
        }
        for (const VXArchiveEntry& entry : entries) {
            // A failed size query sets ec and is treated as a mismatch.
            if (fs::file_size(staging / fs::path(entry.name), ec) != entry.size || ec) {
                error = "'" + entry.name + "' was not stored whole";
                return false;
            }
        }
    }
    fs::rename(partial, archive, ec);
    if (ec) {
        error = "cannot rename '" + partial.string() + "' to '" + archive.string() + "': " + ec.message();
        return false;
    }
    // Previews are made after the archive is in place but before staging is removed, because they
    // read the staged files. If a preview fails, the new archive stays and staging is left.
    if (!previewFolder.empty() && !WritePreview(set, previewFolder, error)) return false;
    if (!previewFolder.empty() && !WritePlayScreenMock(set, previewFolder, error)) return false;
    // The staging folder would otherwise sit beside the archive in the game's data folder, where the
    // game's search for definitions would find its copies.
    fs::remove_all(staging, ec);
    return true;
}

} // namespace assets
