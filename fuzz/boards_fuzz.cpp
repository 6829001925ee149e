// Feeds arbitrary bytes to the boards file reader and runs the board primitives over whatever it keeps.
#include "files/buffer.h"
#include "files/file_system.h"
#include "play/board.h"
#include "play/board_file.h"
#include "support/memory_files.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    VXFileSystem fileSystem;
    auto input = std::make_unique<support::MemoryFileManager>();
    input->Put("Boards\\BoardsFree.mq", std::string(reinterpret_cast<const char*>(data), size));
    fileSystem.AddManager(std::move(input), "");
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
