#pragma once
// The wall of triangles the game is played on, and the rectangular triangle mask (MQPiece) used for the
// held stone, falling stones and the cursor. Only the primitive operations live here; the rules that
// combine them belong to the play scene.
//
// Cell (row, col) points up exactly when row + col is even. An up triangle shares its base with the down
// triangle below it (row + 1); the two make a stone. Left and right neighbours share the slanted edges.

#include "render/types.h"

#include <cstdint>
#include <vector>

class VXFile;

constexpr int32_t kMQBoardRows = 13;
constexpr int32_t kMQBoardCols = 21;
constexpr int32_t kMQBoardCells = kMQBoardRows * kMQBoardCols;
constexpr int32_t kMQKindEmpty = 0;
constexpr int32_t kMQKindFixed = 7; // drawn, never lifted, grouped or counted
constexpr int32_t kMQCellWidth = 32;
constexpr int32_t kMQCellHeight = 28;
constexpr uint32_t kMQBoardRecordSize = 8 + kMQBoardCells; // rows, columns, one signed byte per kind

// CanPlaceAt modes.
enum MQPlaceMode : int32_t { MQPLACE_BOUNDS = 0, MQPLACE_DROP = 1, MQPLACE_LIFT = 2 };

inline bool MQIsUpCell(int32_t row, int32_t col) {
    return ((row + col) & 1) == 0;
}

struct MQBoardCell {
    int32_t kind = kMQKindEmpty; // 0 empty, 1-6 colours, 7 fixed; other file values are kept as read
    float timer = 0.0f;          // bottom-row crumbling countdown in ms; 0 when not running
    bool up = false;             // fixed at construction
};

struct MQPieceEntry {
    int32_t kind = 0; // 0: not part of the mask
    bool up = false;
};

// One triangle of a group found by FindGroup.
struct MQGroupCell {
    int32_t col = 0;
    int32_t row = 0;
    int32_t kind = 0;
    bool up = false;
    bool operator==(const MQGroupCell&) const = default;
};

class MQPiece {
public:
    // The width is made odd ((w with bit 0 cleared) + 1) and the height even (h + h mod 2), so the up
    // flags of every row alternate like the board's.
    MQPiece(uint32_t requestedWidth, uint32_t requestedHeight);

    uint32_t Width() const { return width; }
    uint32_t Height() const { return height; }
    // Unchecked beyond the mask: callers stay below Height() and Width().
    MQPieceEntry& Entry(uint32_t my, uint32_t mx) { return entries[my * width + mx]; }
    const MQPieceEntry& Entry(uint32_t my, uint32_t mx) const { return entries[my * width + mx]; }

    void ResetToStoneMask();
    // Copies the other piece's shape as 1/0 when it fits inside this one; otherwise nothing changes.
    void CopyMaskFrom(const MQPiece& other);
    // Mirrors the rows (vertical-flip flag false) or exchanges them top to bottom (true); the up flags
    // stay where they are. Then CentreOffsets.
    void Flip();
    // Offsets that hang the mask's occupied part centred on the mouse.
    void CentreOffsets();

    int32_t col = 0;
    int32_t row = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    float fallY = 0.0f;       // sub-pixel vertical position while falling
    bool verticalFlip = true; // flips exchange rows rather than columns
    bool splashed = false;    // a falling stone has made its splash
    float delay = 0.0f;       // ms before a falling stone starts to move
    float speed = 0.0f;       // pixels per second of a falling stone

private:
    uint32_t width;
    uint32_t height;
    std::vector<MQPieceEntry> entries; // height rows of width entries
};

class MQBoard {
public:
    MQBoard();

    // Cells outside the board are never handed out: At answers null there.
    MQBoardCell* At(int32_t row, int32_t col);
    const MQBoardCell* At(int32_t row, int32_t col) const;
    // Kind of a cell, 0 outside the board.
    int32_t KindAt(int32_t row, int32_t col) const;
    void SetKind(int32_t row, int32_t col, int32_t kind);

    // Copies the cells only; the header word stays.
    void CopyCellsFrom(const MQBoard& other);

    void Clear();
    // A board body: u32 rows (13), u32 columns (21), 273 signed kinds row by row. False without change
    // when the size is not 13 x 21 or the body is cut short.
    bool ReadRecord(VXFile& stream, uint32_t version);
    // The body in the same layout; false when the stream refuses a write.
    bool WriteRecord(VXFile& stream) const;

    // The one test for lifting and dropping: bounds always, then per mode the targets must be empty
    // (drop) or liftable (lift).
    bool CanPlaceAt(int32_t col, int32_t row, const MQPiece& piece, int32_t mode) const;
    void PlacePiece(int32_t col, int32_t row, const MQPiece& piece);
    // Copies the kinds under the mask into the piece, stopping (false) at the first empty or outside
    // target; the entries not reached keep their mask value.
    bool LiftInto(int32_t col, int32_t row, MQPiece& piece) const;
    void EraseUnder(int32_t col, int32_t row, const MQPiece& piece);

    // Whether the down triangle at (row, col) rests on something.
    bool IsSupported(int32_t col, int32_t row) const;
    // Appends the same-kind edge-connected triangles from (row, col) to the list, each once.
    void FindGroup(int32_t col, int32_t row, std::vector<MQGroupCell>& list) const;
    uint32_t CountTriangles() const;
    uint32_t EstimateObtainable() const;
    // True when no kind can make a group of four any more; held may be null.
    bool NoGroupPossible(const MQPiece* held) const;
    // Calls visit(cell, row, col, at) for every coloured cell, at = its top-left from the board origin:
    // the one walk of the board's pictures, on screen and in memory.
    template <typename Visit> void ForEachColoured(Visit&& visit) const {
        for (int32_t row = 0; row < kMQBoardRows; ++row) {
            for (int32_t col = 0; col < kMQBoardCols; ++col) {
                const MQBoardCell& cell = *At(row, col);
                if (cell.kind > 0) visit(cell, row, col, CellPos(col, row));
            }
        }
    }
    // Copies every coloured cell from frames (two per kind: up, then down) into the picture; frames
    // missing from the list are skipped. Frames are not owned.
    void DrawInto(VXImage& picture, const std::vector<const VXImage*>& frames, int32_t x, int32_t y) const;

    // Pixel (relative to the board origin) to cell. Rows outside 0-12 are the caller's to reject.
    static void CellAt(int32_t x, int32_t y, int32_t& col, int32_t& row);
    static VXPoint CellPos(int32_t col, int32_t row);

    uint32_t header = 0; // never read from or written to the file

private:
    // Target of mask entry (my, mx) with the mask at (col, row); false outside the board.
    static bool Target(int32_t col, int32_t row, uint32_t my, uint32_t mx, int32_t& targetRow,
                       int32_t& targetCol);
    void GroupFrom(int32_t col, int32_t row, int32_t kind, std::vector<MQGroupCell>& list) const;

    MQBoardCell cells[kMQBoardCells];
};
