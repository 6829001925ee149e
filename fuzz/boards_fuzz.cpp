// Feeds arbitrary bytes to the boards file reader and runs the board primitives over whatever it keeps.
#include "files/buffer.h"
#include "files/file_system.h"
#include "play/board.h"
#include "play/board_file.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

// Serves the input as the one file every name opens.
class InputFileManager : public VXFileManager {
public:
    InputFileManager(const uint8_t* data, size_t size) : data(data), size(size) {}
    VXFile* OpenFile(const std::string&, uint32_t) override {
        auto buffer = std::make_unique<VXBuffer>();
        if (size > 0) {
            if (!buffer->Allocate(static_cast<uint32_t>(size), 0)) return nullptr;
            std::memcpy(buffer->GetData(), data, size);
        }
        open.push_back(std::move(buffer));
        return open.back().get();
    }
    int32_t CloseFile(VXFile* file) override {
        for (auto it = open.begin(); it != open.end(); ++it) {
            if (it->get() == file) {
                open.erase(it);
                return 1;
            }
        }
        return 2;
    }
    void FindFiles(const std::string&, const std::string&, bool, std::list<std::string>&) override {}

private:
    const uint8_t* data;
    size_t size;
    std::vector<std::unique_ptr<VXBuffer>> open;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    VXFileSystem fileSystem;
    fileSystem.AddManager(std::make_unique<InputFileManager>(data, size), "");
    VXScopedFileSystem scoped(&fileSystem);
    std::vector<MQBoard> boards;
    LoadBoards("Boards\\BoardsFree.mq", boards);
    if (boards.size() > kMQBoardsMaxCount) std::abort();
    for (const MQBoard& board : boards) {
        for (int32_t row = -1; row <= kMQBoardRows; ++row) {
            for (int32_t col = -1; col <= kMQBoardCols; ++col) board.IsSupported(col, row);
        }
        board.CountTriangles();
    }
    // The searches cost far more than reading; the first board is enough to reach them with odd kinds.
    if (!boards.empty()) {
        const MQBoard& board = boards.front();
        std::vector<MQGroupCell> group;
        for (int32_t row = 0; row < kMQBoardRows; ++row) {
            group.clear();
            board.FindGroup((row * 7) % kMQBoardCols, row, group); // one start a row: a search is costly
        }
        board.EstimateObtainable();
        board.NoGroupPossible(nullptr);
    }
    return 0;
}
