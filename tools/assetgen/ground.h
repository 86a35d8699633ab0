// The board's grounds: each terrain with a colour and a pattern of its own (grass tufts, fir trees, waves,
// rocky peaks, dunes, a smoking cone, stars, reeds, cracked ice, glowing lava, a dry crackle), so that
// squares differ at a glance also for a player who tells colours apart poorly.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>

#include <string_view>

namespace assetgen::art {

enum class Terrain {
    Plains,
    Forest,
    Water,
    Mountain,
    Desert,
    Volcano,
    Void,
    Swamp,
    Ice,
    Lava,
    Barren,
    Whirlpool,
    Globe
};

// By its name as the pictures use it ("pine", "wtrs", "Forest", "forest" ...); false for an unknown name.
bool TerrainByName(std::string_view name, Terrain& out);

// The ground of a square drawn on its diamond (the tile's rectangle in the picture), grown from the plains
// by t (0: plains, 1: the whole terrain); trees, peaks and reeds may rise above the tile.
void DrawGround(QImage& image, const QRectF& tile, Terrain terrain, double t);

// A row of frames, each one tile wide and as tall as the picture, the tile at its foot: the terrain
// growing out of the plains, the last frame the terrain itself.
QImage GroundStrip(Terrain terrain, int width, int height, int frameWidth);

// The group pane's picture of a terrain: a landscape under its sky, dimmed so that tiles and text read.
QImage TerrainPane(Terrain terrain, int width, int height, bool none);

// The small walk marks of the minion tiles (water, mountain, swamp, fire, flying, desert), dim or lit.
QImage WalkMark(std::string_view kind, int width, int height, bool lit);

} // namespace assetgen::art
