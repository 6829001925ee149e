#pragma once
// The two ways to play and the four difficulties, as the menu offers them; the values are the ones stored
// with a pending score.

#include <cstdint>

enum class MQPlayMode : int32_t { Puzzle = 0, Action = 1 };
enum class MQDifficulty : int32_t { Easy = 0, Medium = 1, Hard = 2, Random = 3 };
