#pragma once
// Pieces of the base art kit that later kits (the board, the menu door) paint with as well.

#include "assets.h"

namespace assets {

// The six jewel colours in kind order (ruby, amber, topaz, emerald, sapphire, amethyst), then grey stone.
const Rgba* JewelColours();

// Fills the canvas with a dim wall of stone triangles, a few of them jewels.
void StoneWall(Canvas& canvas, uint32_t seed, float jewelChance, float brightness);

} // namespace assets
