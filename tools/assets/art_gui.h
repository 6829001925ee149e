#pragma once
// Pieces of the base art kit that later kits (the board, the menu door) paint with as well.

#include "assets.h"

namespace assets {

// The six jewel colours in kind order (ruby, amber, topaz, emerald, sapphire, amethyst), then grey stone.
const Rgba* JewelColours();

// Fills the canvas with a dim wall of stone triangles, a few of them jewels.
void StoneWall(Canvas& canvas, uint32_t seed, float jewelChance, float brightness);
// Light falling through the canopy: a soft green-gold ellipse centred at (cx, cy) with radii rx, ry.
void ShaftOfLight(Canvas& canvas, float cx, float cy, float rx, float ry, float strength);

// The colours of a button in one state: its face and the face's bevel, the rim and the label.
struct ButtonLook {
    Rgba face, light, dark, rim, label;
};
inline constexpr ButtonLook kButtonNormal{Rgba::Hex(0x0F4A50), Rgba::Hex(0x2A8A90), Rgba::Hex(0x052226),
                                          Rgba::Hex(0xB0803C), Rgba::Hex(0xF2E6C8)};
inline constexpr ButtonLook kButtonPressed{Rgba::Hex(0x0A3A3E), Rgba::Hex(0x2A8A90), Rgba::Hex(0x031618),
                                           Rgba::Hex(0x9A6C30), Rgba::Hex(0xFFF2D8)};
inline constexpr ButtonLook kButtonDisabled{Rgba::Hex(0x2A3434), Rgba::Hex(0x4A5656), Rgba::Hex(0x141C1C),
                                            Rgba::Hex(0x5E5A50), Rgba::Hex(0x8A877E)};

// The base kit's button: a rounded bronze rim around a teal face, the label (if any) in the look's colour,
// at most 17 pixels high. Pressed turns the face's bevel inside out and sinks the label by a pixel.
Canvas ButtonBody(const Face& face, int w, int h, const std::string& label, const ButtonLook& look,
                  bool pressed);
// A button's rounded outline, opaque inside: its alpha map cuts the corners.
Canvas ButtonOutline(int w, int h);
// The highlight drawn over a button: a warm glow along the rim of the outline.
Canvas ButtonGlow(const Canvas& outline);

} // namespace assets
