#pragma once
// Pieces of the play scene's art shared between its pictures and the preview of the play screen.

#include "assets.h"

#include "play/art_layout.h"

namespace assets {

// Paints one triangle of the given kind (1-6 jewels, 7 grey stone) into the triangle a, b, c: bevelled,
// lit from above, with the kind's facet cut.
void PaintTriangle(Canvas& canvas, Vec2 a, Vec2 b, Vec2 c, int kind);
// Paints the cell of a kind with its box's top-left corner at (x, y); the box is MQArt's cell.
void PaintCell(Canvas& canvas, float x, float y, bool up, int kind);

// The play screen's furniture, each at its place on the 640 x 480 screen (see MQGameScene.ent).
struct Furniture {
    Canvas playArea, leftPillar, rightPillar, topBeam, leftCorner, rightCorner, sideBar;
};
Furniture PaintFurniture();
// The furniture, the banners and the buttons of the play scene.
bool WritePlayFurniture(DataSet& set);

} // namespace assets
