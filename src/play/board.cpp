/*
 * Implements the board's primitive operations and the triangle mask that carries stones on and off
 * it. A mask is placed by adding its entry coordinates to a (col, row) origin, and Target alone
 * turns that sum into a board cell, so CanPlaceAt, PlacePiece, LiftInto and EraseUnder agree on
 * which cells a mask covers. A lift is expected to run as CanPlaceAt in lift mode, then LiftInto,
 * then EraseUnder; a drop as CanPlaceAt in drop mode, then PlacePiece, which itself checks
 * nothing. Support, grouping, counting and drawing only read the cells, and the pixel helpers map
 * between cells and their 16-pixel column steps.
 */
#include "play/board.h"

#include "files/file.h"
#include "play/art_layout.h"
#include "render/image_copy.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------------------
// MQPiece

MQPiece::MQPiece(uint32_t requestedWidth, uint32_t requestedHeight)
    : width((requestedWidth & ~1u) + 1), height(requestedHeight + (requestedHeight % 2)),
      entries(static_cast<size_t>(width) * height) {
    for (uint32_t my = 0; my < height; ++my) {
        // Because the width is odd, my * width + mx has the parity of my + mx, so the mask's up
        // flags follow the board's rule when its origin lies on an up cell.
        for (uint32_t mx = 0; mx < width; ++mx) Entry(my, mx).up = ((my * width + mx) & 1u) == 0;
    }
}

void MQPiece::ResetToStoneMask() {
    for (MQPieceEntry& entry : entries) entry.kind = 0;
    // A zero requested height leaves a zero-height mask, which this guard skips; otherwise (0,0)
    // up over (1,0) down forms one stone.
    if (height >= 2) {
        Entry(0, 0).kind = 1;
        Entry(1, 0).kind = 1;
    }
}

void MQPiece::CopyMaskFrom(const MQPiece& other) {
    // Nothing changes when the other mask is larger in either direction; entries beyond a smaller
    // mask become 0.
    if (other.width > width || other.height > height) return;
    for (uint32_t my = 0; my < height; ++my) {
        for (uint32_t mx = 0; mx < width; ++mx) {
            const bool inside = my < other.height && mx < other.width;
            Entry(my, mx).kind = inside && other.Entry(my, mx).kind > 0 ? 1 : 0;
        }
    }
}

void MQPiece::Flip() {
    // Only kinds move, so with the default vertical flip a two-row stone exchanges the colours of
    // its up and down halves; the odd width keeps the middle column in place in a sideways flip.
    if (verticalFlip) {
        for (uint32_t my = 0; my < height / 2; ++my) {
            for (uint32_t mx = 0; mx < width; ++mx) {
                std::swap(Entry(my, mx).kind, Entry(height - 1 - my, mx).kind);
            }
        }
    } else {
        for (uint32_t my = 0; my < height; ++my) {
            for (uint32_t mx = 0; mx < width / 2; ++mx) {
                std::swap(Entry(my, mx).kind, Entry(my, width - 1 - mx).kind);
            }
        }
    }
    CentreOffsets();
}

void MQPiece::CentreOffsets() {
    // For the stone mask (0,0),(1,0) the box is x 0..32 and y 0..56, giving offsetX -16 and
    // offsetY -28.
    int32_t left = 255, top = 255, right = 0, bottom = 0;
    for (uint32_t my = 0; my < height; ++my) {
        for (uint32_t mx = 0; mx < width; ++mx) {
            if (Entry(my, mx).kind <= 0) continue;
            // Columns step 16 pixels, half a cell's width, because neighbouring triangles overlap
            // by half.
            const int32_t x = 16 * static_cast<int32_t>(mx);
            const int32_t y = kMQCellHeight * static_cast<int32_t>(my);
            left = std::min(left, x);
            right = std::max(right, x + kMQCellWidth);
            top = std::min(top, y);
            bottom = std::max(bottom, y + kMQCellHeight);
        }
    }
    offsetX = -(left + (right - left) / 2);
    offsetY = -(top + (bottom - top) / 2);
    // A falling stone starts its sub-pixel position at the centring offset.
    fallY = static_cast<float>(offsetY);
}

// ---------------------------------------------------------------------------------------------------------
// MQBoard

MQBoard::MQBoard() {
    for (int32_t row = 0; row < kMQBoardRows; ++row) {
        for (int32_t col = 0; col < kMQBoardCols; ++col)
            cells[row * kMQBoardCols + col].up = MQIsUpCell(row, col);
    }
}

MQBoardCell* MQBoard::At(int32_t row, int32_t col) {
    if (row < 0 || row >= kMQBoardRows || col < 0 || col >= kMQBoardCols) return nullptr;
    return &cells[row * kMQBoardCols + col];
}

const MQBoardCell* MQBoard::At(int32_t row, int32_t col) const {
    if (row < 0 || row >= kMQBoardRows || col < 0 || col >= kMQBoardCols) return nullptr;
    return &cells[row * kMQBoardCols + col];
}

int32_t MQBoard::KindAt(int32_t row, int32_t col) const {
    const MQBoardCell* cell = At(row, col);
    return cell ? cell->kind : kMQKindEmpty;
}

void MQBoard::SetKind(int32_t row, int32_t col, int32_t kind) {
    if (MQBoardCell* cell = At(row, col)) cell->kind = kind;
}

void MQBoard::CopyCellsFrom(const MQBoard& other) {
    // Copies kind, timer and up flag of every cell, leaving the header word alone.
    std::copy(std::begin(other.cells), std::end(other.cells), std::begin(cells));
}

void MQBoard::Clear() {
    // Up flags are left as the constructor set them.
    for (MQBoardCell& cell : cells) {
        cell.kind = kMQKindEmpty;
        cell.timer = 0.0f;
    }
}

bool MQBoard::ReadRecord(VXFile& stream, uint32_t version) {
    (void)version; // one body layout so far
    // A body cut short is refused before anything is read, so it changes nothing.
    const uint32_t size = stream.GetSize();
    const uint32_t here = stream.Tell();
    // Comparing the remaining bytes instead of adding to here cannot wrap when the position
    // already lies past the size; 281 bytes are needed.
    if (size < here || size - here < kMQBoardRecordSize) return false;
    const uint32_t rows = stream.ReadU32();
    const uint32_t cols = stream.ReadU32();
    if (rows != static_cast<uint32_t>(kMQBoardRows) || cols != static_cast<uint32_t>(kMQBoardCols))
        return false;
    // Kinds are read into a local array first, so a failed byte read leaves the cells untouched.
    int8_t kinds[kMQBoardCells];
    if (stream.ReadBytes(sizeof(kinds), kinds) != sizeof(kinds)) return false;
    for (int32_t i = 0; i < kMQBoardCells; ++i) {
        cells[i].kind = kinds[i];
        cells[i].timer = 0.0f;
    }
    return true;
}

bool MQBoard::WriteRecord(VXFile& stream) const {
    // The && chain stops at the first write the stream refuses.
    bool ok = stream.WriteU32(kMQBoardRows) == 4 && stream.WriteU32(kMQBoardCols) == 4;
    for (int32_t i = 0; ok && i < kMQBoardCells; ++i)
        ok = stream.WriteS8(static_cast<int8_t>(cells[i].kind)) == 1;
    return ok;
}

bool MQBoard::Target(int32_t col, int32_t row, uint32_t my, uint32_t mx, int32_t& targetRow,
                     int32_t& targetCol) {
    // Positions left of or above the board fail like those past its right or bottom edge.
    const int64_t r = static_cast<int64_t>(row) + my;
    const int64_t c = static_cast<int64_t>(col) + mx;
    if (r < 0 || r >= kMQBoardRows || c < 0 || c >= kMQBoardCols) return false;
    targetRow = static_cast<int32_t>(r);
    targetCol = static_cast<int32_t>(c);
    return true;
}

bool MQBoard::CanPlaceAt(int32_t col, int32_t row, const MQPiece& piece, int32_t mode) const {
    for (uint32_t my = 0; my < piece.Height(); ++my) {
        for (uint32_t mx = 0; mx < piece.Width(); ++mx) {
            if (piece.Entry(my, mx).kind <= 0) continue;
            int32_t r = 0, c = 0;
            if (!Target(col, row, my, mx, r, c)) return false;
            const MQBoardCell& cell = *At(r, c);
            // Fixed cells also block a drop, since their kind is above 0.
            if (mode == MQPLACE_DROP && cell.kind > 0) return false;
            // A fixed cell or a bottom cell whose crumbling timer runs cannot be lifted.
            if (mode == MQPLACE_LIFT &&
                (cell.kind == kMQKindEmpty || cell.kind == kMQKindFixed || cell.timer != 0.0f))
                return false;
        }
    }
    return true;
}

void MQBoard::PlacePiece(int32_t col, int32_t row, const MQPiece& piece) {
    for (uint32_t my = 0; my < piece.Height(); ++my) {
        for (uint32_t mx = 0; mx < piece.Width(); ++mx) {
            const int32_t kind = piece.Entry(my, mx).kind;
            int32_t r = 0, c = 0;
            // Entries that land outside the board are skipped without notice, so callers are
            // expected to test with CanPlaceAt first.
            if (kind <= 0 || !Target(col, row, my, mx, r, c)) continue;
            MQBoardCell& cell = *At(r, c);
            cell.kind = kind;
            cell.timer = 0.0f;
        }
    }
}

bool MQBoard::LiftInto(int32_t col, int32_t row, MQPiece& piece) const {
    for (uint32_t my = 0; my < piece.Height(); ++my) {
        for (uint32_t mx = 0; mx < piece.Width(); ++mx) {
            MQPieceEntry& entry = piece.Entry(my, mx);
            if (entry.kind <= 0) continue;
            int32_t r = 0, c = 0;
            if (!Target(col, row, my, mx, r, c)) return false;
            // Fixed kinds are copied too; rejecting them is left to CanPlaceAt in lift mode.
            const int32_t kind = At(r, c)->kind;
            if (kind == kMQKindEmpty) return false;
            entry.kind = kind;
        }
    }
    return true;
}

void MQBoard::EraseUnder(int32_t col, int32_t row, const MQPiece& piece) {
    for (uint32_t my = 0; my < piece.Height(); ++my) {
        for (uint32_t mx = 0; mx < piece.Width(); ++mx) {
            int32_t r = 0, c = 0;
            if (piece.Entry(my, mx).kind <= 0 || !Target(col, row, my, mx, r, c)) continue;
            MQBoardCell& cell = *At(r, c);
            cell.kind = kMQKindEmpty;
            cell.timer = 0.0f;
        }
    }
}

bool MQBoard::IsSupported(int32_t col, int32_t row) const {
    if (row >= kMQBoardRows || row < 0 || col < 0 || col >= kMQBoardCols) return false;
    const bool left = col > 0 && KindAt(row, col - 1) != kMQKindEmpty;
    const bool right = col < kMQBoardCols - 1 && KindAt(row, col + 1) != kMQKindEmpty;
    // The bottom row has nothing below it: a cell there rests only while its crumbling timer runs
    // or on a sideways neighbour.
    if (row == kMQBoardRows - 1) return At(row, col)->timer != 0.0f || left || right;
    return left || KindAt(row + 1, col) != kMQKindEmpty || right;
}

void MQBoard::FindGroup(int32_t col, int32_t row, std::vector<MQGroupCell>& list) const {
    const MQBoardCell* start = At(row, col);
    // Fixed cells never start a group, and a start outside the board yields nothing.
    if (!start || start->kind == kMQKindFixed) return;
    GroupFrom(col, row, start->kind, list);
}

void MQBoard::GroupFrom(int32_t col, int32_t row, int32_t kind, std::vector<MQGroupCell>& list) const {
    // Sideways neighbours recurse; the partner across the horizontal edge continues the loop. The depth
    // stays below the 273 cells because every call appends a new cell.
    for (;;) {
        const MQGroupCell entry{col, row, kind, MQIsUpCell(row, col)};
        // This membership test is what ends the walk when a loop leads back to a listed cell.
        if (std::find(list.begin(), list.end(), entry) != list.end()) return;
        list.push_back(entry);
        if (col > 0 && KindAt(row, col - 1) == kind) GroupFrom(col - 1, row, kind, list);
        if (col < kMQBoardCols - 1 && KindAt(row, col + 1) == kind) GroupFrom(col + 1, row, kind, list);
        if (entry.up) {
            if (row >= kMQBoardRows - 1 || KindAt(row + 1, col) != kind) return;
            ++row;
        } else {
            if (row <= 0 || KindAt(row - 1, col) != kind) return;
            --row;
        }
    }
}

uint32_t MQBoard::CountTriangles() const {
    uint32_t count = 0;
    // Counts the colours and any other positive value a file left, except fixed cells.
    for (const MQBoardCell& cell : cells) count += cell.kind >= 1 && cell.kind != kMQKindFixed ? 1 : 0;
    return count;
}

uint32_t MQBoard::EstimateObtainable() const {
    uint32_t estimate = 0;
    for (int32_t row = 0; row < kMQBoardRows - 1; ++row) {
        for (int32_t col = 0; col < kMQBoardCols; ++col) {
            const int32_t kind = KindAt(row, col);
            // Only up cells of rows 0 to 11 are scored, so each has its down partner on the board:
            // a stone with matching halves adds 2, one with differing halves or an empty lower
            // half adds 3.
            if (!MQIsUpCell(row, col) || kind == kMQKindEmpty) continue;
            estimate += KindAt(row + 1, col) == kind ? 2 : 3;
        }
    }
    return estimate;
}

bool MQBoard::NoGroupPossible(const MQPiece* held) const {
    uint32_t available[7] = {};
    uint32_t doomed[7] = {};
    // Only the colours 1-6 can group; anything else a file put on the board is ignored here.
    auto colour = [](int32_t kind) { return kind >= 1 && kind <= 6; };
    if (held && held->Height() >= 2) {
        // Only the held mask's first column, one stone's two halves, is counted.
        for (uint32_t my = 0; my < 2; ++my) {
            const int32_t kind = held->Entry(my, 0).kind;
            if (colour(kind)) ++available[kind];
        }
    }
    for (int32_t row = 0; row < kMQBoardRows; ++row) {
        for (int32_t col = 0; col < kMQBoardCols; ++col) {
            const MQBoardCell& cell = *At(row, col);
            if (!colour(cell.kind)) continue;
            // An up cell in row 11 is doomed with its bottom-row partner once that partner's timer
            // runs.
            const bool partnerCrumbling =
                cell.up && row == kMQBoardRows - 2 && At(row + 1, col)->timer != 0.0f;
            if (cell.timer != 0.0f || partnerCrumbling)
                ++doomed[cell.kind];
            else
                ++available[cell.kind];
            // Counts only grow, so testing after each cell gives the same answer as testing at the
            // end; three doomed reds plus one available red make four with one available, so a
            // group is still possible.
            if (available[cell.kind] + doomed[cell.kind] >= 4 && available[cell.kind] >= 1) return false;
        }
    }
    return true;
}

void MQBoard::DrawInto(VXImage& picture, const std::vector<const VXImage*>& frames, int32_t x,
                       int32_t y) const {
    ForEachColoured([&](const MQBoardCell& cell, int32_t, int32_t, VXPoint at) {
        const auto frame = static_cast<size_t>(MQArt::CellFrame(cell.kind, cell.up));
        // Frames outside the list or null are skipped rather than drawn.
        if (frame >= frames.size() || frames[frame] == nullptr) return;
        CopyImageRect(picture, *frames[frame], x + at.x, y + at.y, 0, 0, kMQCellWidth, kMQCellHeight, true);
    });
}

void MQBoard::CellAt(int32_t x, int32_t y, int32_t& col, int32_t& row) {
    // Column c answers for x from 16c + 8 to 16c + 23, the middle 16 pixels of its 32-pixel box; x
    // = 40 gives (40 - 8) / 16 = 2, and anything past the right edge is clamped to column 20.
    col = x < 8 ? 0 : std::min((x - 8) / 16, kMQBoardCols - 1);
    row = y / kMQCellHeight;
}

VXPoint MQBoard::CellPos(int32_t col, int32_t row) {
    // Returns the top-left of the cell's box; boxes of neighbouring columns overlap by 16 pixels.
    return VXPoint{16 * col, kMQCellHeight * row};
}
