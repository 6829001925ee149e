// The levels: hand-designed text files, one per level, compiled into the game's boards file.
//
// A design is 13 lines of 21 characters, the top row first: '.' empty, '1' to '6' the jewel colours,
// '7' a fixed stone. Lines starting with '#' are comments; blank lines are skipped. The designs are taken
// in file name order, so "level01.txt" is the first level.

#include "assets.h"

#include "files/buffer.h"
#include "files/file_system.h"
#include "play/auto_player.h"
#include "play/board_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace assets {

namespace {

// Serves one file from memory, so the compiled bytes can be read back through the game's own loader.
class OneFileManager : public VXFileManager {
public:
    // Keeps a reference to bytes, not a copy, so the vector must outlive the manager;
    // CompileBoards passes its output vector, which lives past the read-back check.
    OneFileManager(std::string name, const std::vector<uint8_t>& bytes)
        : name(std::move(name)), bytes(bytes) {}
    // Answers only the one name, and only while no handle is open, so a second OpenFile before
    // CloseFile gets null. Empty bytes give an unallocated buffer rather than a failure.
    VXFile* OpenFile(const std::string& fileName, uint32_t) override {
        if (fileName != name || open) return nullptr;
        open = std::make_unique<VXBuffer>();
        if (!bytes.empty()) {
            if (!open->Allocate(static_cast<uint32_t>(bytes.size()), 0)) return nullptr;
            std::copy(bytes.begin(), bytes.end(), open->GetData());
        }
        return open.get();
    }
    // Returns 1 after freeing the one open buffer and 2 for any other handle, including when
    // nothing is open; closing frees the slot for a new OpenFile.
    int32_t CloseFile(VXFile* file) override {
        if (!open || file != open.get()) return 2;
        open.reset();
        return 1;
    }
    // Lists nothing, since this manager is only ever opened by exact name.
    void FindFiles(const std::string&, const std::string&, bool, std::list<std::string>&) override {}

private:
    std::string name;
    const std::vector<uint8_t>& bytes;
    std::unique_ptr<VXBuffer> open;
};

bool ParseDesign(const std::string& text, MQBoard& board, std::string& error) {
    board.Clear();
    int32_t row = 0;
    size_t start = 0;
    int32_t lineNumber = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Drops a Windows line end so CRLF files still give 21-character rows.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        const std::string where = "line " + std::to_string(lineNumber);
        if (row >= kMQBoardRows) return (error = where + ": more than 13 rows"), false;
        if (line.size() != static_cast<size_t>(kMQBoardCols))
            return (error = where + ": a row has 21 characters, this one " + std::to_string(line.size())),
                   false;
        for (int32_t col = 0; col < kMQBoardCols; ++col) {
            const char c = line[col];
            if (c == '.') continue;
            if (c < '1' || c > '7')
                return (error = where + ": unknown character '" + std::string(1, c) + "'"), false;
            board.SetKind(row, col, c - '0');
        }
        ++row;
    }
    if (row != kMQBoardRows) return (error = "13 rows are needed, found " + std::to_string(row)), false;
    return true;
}

} // namespace

bool CompileBoards(const fs::path& boardsFolder, std::vector<uint8_t>& bytes, std::string& error) {
    std::error_code ec;
    std::vector<fs::path> files;
    // A listing error ends the loop and is reported after it; an entry whose type cannot be read
    // counts as not a regular file and is skipped.
    for (fs::directory_iterator it(boardsFolder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError) && it->path().extension() == ".txt") files.push_back(it->path());
    }
    if (ec) return (error = "cannot list '" + boardsFolder.string() + "': " + ec.message()), false;
    // Full paths sort character by character, so "level10.txt" comes before "level2.txt";
    // zero-padded numbers keep the intended play order.
    std::sort(files.begin(), files.end());
    if (files.empty() || files.size() > kMQBoardsMaxCount)
        return (error = "'" + boardsFolder.string() + "' needs 1 to 255 level designs"), false;

    std::vector<MQBoard> boards;
    uint32_t sum = 0;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // An empty file reads as end of file, not as an error, and then fails in ParseDesign with
        // "13 rows are needed, found 0".
        if (!in.good() && !in.eof()) return (error = "cannot read '" + file.string() + "'"), false;
        MQBoard board;
        std::string why;
        if (!ParseDesign(text, board, why)) return (error = file.string() + ": " + why), false;
        // A level must start quiet: nothing falls and nothing is cut before the player moves.
        if (!MQIsStable(board))
            return (error = file.string() + ": a stone has no support or a group of four is already there"),
                   false;
        // The sum covers every accepted design and is checked only after all are read, so the
        // message reports the folder's total.
        sum += BoardBodySum(board);
        boards.push_back(board);
    }
    if (sum != kMQBoardsBodySum) {
        error = "the level designs add up to " + std::to_string(sum) + ", the boards file needs exactly " +
                std::to_string(kMQBoardsBodySum) +
                " (each colour digit counts its value, each level 34 more)";
        return false;
    }

    VXBuffer buffer;
    if (!WriteBoards(buffer, boards)) return (error = "cannot encode the boards file"), false;
    // Only the bytes up to Tell, the encoded length, are kept, not whatever the buffer allocated
    // beyond it.
    bytes.assign(buffer.GetData(), buffer.GetData() + buffer.Tell());

    // The game's own loader must take the file as written, every board intact.
    VXFileSystem fileSystem;
    // A file system holding only the in-memory copy under the name the game uses, made current
    // through a scoped object for the rest of this function, so LoadBoards reads these bytes.
    fileSystem.AddManager(std::make_unique<OneFileManager>("Boards/BoardsFree.mq", bytes), "");
    VXScopedFileSystem current(&fileSystem);
    std::vector<MQBoard> loaded;
    // The read-back must give the same number of boards and the same kind in every cell; any
    // difference fails the whole compile.
    bool same = LoadBoards("Boards/BoardsFree.mq", loaded) && loaded.size() == boards.size();
    for (size_t i = 0; same && i < boards.size(); ++i) {
        for (int32_t row = 0; row < kMQBoardRows; ++row) {
            for (int32_t col = 0; col < kMQBoardCols; ++col)
                same = same && loaded[i].KindAt(row, col) == boards[i].KindAt(row, col);
        }
    }
    if (!same) return (error = "the boards file does not read back"), false;
    return true;
}

bool WriteBoardsFile(DataSet& set, const fs::path& dataFolder) {
    std::vector<uint8_t> bytes;
    std::string error;
    // Compile errors go through set.Fail, so the data set keeps the first failure, and Fail's
    // result is returned.
    if (!CompileBoards(dataFolder / "boards", bytes, error)) return set.Fail(error);
    return set.WriteBytes("Boards/BoardsFree.mq", bytes);
}

} // namespace assets
