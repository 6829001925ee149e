#pragma once
// Where the high scores screen puts its table: the scene moves the arrow by these and the content
// pipeline paints the panel, the rank numbers and the column headings to them (data/highscores.ent
// places the row texts on the same lines).

#include <cstdint>

struct MQHighScoresLayout {
    static constexpr int32_t kRows = 10;
    static constexpr int32_t kFirstRowY = 227; // top of the first row's text
    static constexpr int32_t kRowPitch = 15;
    static constexpr int32_t kArrowX = 34; // the arrow's left edge beside the new row
    static constexpr int32_t kNameX = 92;  // left edges of the three columns
    static constexpr int32_t kScoreX = 330;
    static constexpr int32_t kLevelX = 476;
    static constexpr int32_t kRankRight = 80; // the painted rank numbers end here

    static constexpr int32_t RowY(int32_t row) { return kFirstRowY + kRowPitch * row; }
};
