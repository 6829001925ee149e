#pragma once
// Boards written as rows of characters, and the ones the play tests share.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "play/board.h"

// A board from rows of characters: '.' empty, '1'-'7' kinds; missing rows and columns are empty.
inline MQBoard BoardOf(const std::vector<std::string>& rows) {
    MQBoard board;
    for (size_t r = 0; r < rows.size() && r < static_cast<size_t>(kMQBoardRows); ++r) {
        for (size_t c = 0; c < rows[r].size() && c < static_cast<size_t>(kMQBoardCols); ++c) {
            const char ch = rows[r][c];
            if (ch >= '1' && ch <= '7')
                board.SetKind(static_cast<int32_t>(r), static_cast<int32_t>(c), ch - '0');
        }
    }
    return board;
}

// Row 12 of most test boards: fixed-to-be up triangles between colour-6 down triangles, so a group of
// four stays possible (no game over) but none exists.
inline const std::string kFloorRow = "7676767676767676767676";

// Four colour-1 stones far apart on a floor with gaps (column 3 is empty): a group stays possible, none
// exists.
inline MQBoard QuietBoard() {
    std::vector<std::string> rows(kMQBoardRows, "");
    rows[11] = ".1...1...1...1";
    rows[12] = "717.717.717.717";
    return BoardOf(rows);
}

// A bottom row of every colour under a few lone stones: groups stay possible while every bottom cell is
// doomed in Action.
inline std::vector<std::string> DoomedBottomRows() {
    std::vector<std::string> rows(kMQBoardRows, "");
    rows[9] = ".6.6.6.6";
    rows[10] = ".6.6.6.6";
    rows[11] = ".1.2.3.4";
    rows[12] = "123456123456123456123";
    return rows;
}

// A level of 100 triangles: five full rows minus five cells.
inline MQBoard HundredTriangles() {
    std::vector<std::string> rows(kMQBoardRows, "");
    for (size_t r = 0; r < 5; ++r) rows[r] = std::string(kMQBoardCols, static_cast<char>('1' + r));
    rows[4] = std::string(16, '5');
    return BoardOf(rows);
}

// A run of four colour-1 triangles in row 11, columns 5-8, on the floor; each has a partner of another
// colour to grow back from: 2 and 4 below, 3 and 5 above.
inline std::vector<std::string> RunOfFourRows() {
    std::vector<std::string> rows(kMQBoardRows, "");
    rows[10] = "......3.5";
    rows[11] = ".....1111";
    rows[12] = "7676727476767676767676";
    return rows;
}
