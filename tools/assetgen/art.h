// The drawings of the asset table: a row whose kind is "<format>:<drawing>" (for example
// "bmp16:ground-strip") is drawn by the named drawing in the row's size, colour and label, then written in
// the format.
#pragma once

#include <QColor>
#include <QImage>

#include <string>
#include <vector>

namespace assetgen::art {

struct SDrawRequest {
    std::string drawing;
    int width = 0;
    int height = 0;
    QColor colour;
    std::string label;
};

// The names of the drawings.
const std::vector<std::string>& DrawingNames();
// Draws the request into out; false with a message for an unknown drawing or a label it cannot read.
bool Draw(const SDrawRequest& request, QImage& out, std::string* error);

} // namespace assetgen::art
