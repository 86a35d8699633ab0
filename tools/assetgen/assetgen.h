// The art generator: reads the asset table (data/assets.tsv) and draws every picture and sound it lists
// into a Home tree, the same bytes on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/geometry.h"

class CDIB;

namespace assetgen {

struct AssetRow {
    std::string path;
    std::string kind;
    int width = 0;
    int height = 0;
    COLORREF colour = 0;
    std::string label;
    int line = 0;
};

// The rows of the table; false with a message naming the line for a row that cannot be read.
bool ReadTable(const std::string& file, std::vector<AssetRow>& rows, std::string* error);

// The files one row makes, as paths under Home (a button row makes one per state letter).
std::vector<std::string> OutputsOf(const AssetRow& row);

// Writes the row's files under home; false with a message.
bool Generate(const AssetRow& row, const std::string& home, std::string* error);

// Writes the files of the rows, a few at a time; false with the message of the first row that failed.
bool GenerateRows(const std::vector<AssetRow>& rows, const std::string& home, std::string* error);

// Writes the files of every row of the table whose path starts with one of the folders; false with a message.
bool GenerateFolders(const std::string& table, const std::vector<std::string>& folders,
                     const std::string& home, std::string* error);

// Run-length sprite stream of 8-bit rows (bottom row first, each width bytes): literal groups of up to 128
// indices and fill groups of up to 127 (value, length) pairs.
std::vector<uint8_t> EncodeSpriteRows(const std::vector<uint8_t>& indices, int width, int height);

// A text box of an overlay, its top-left corner in the picture.
struct SCallout {
    CPoint at;
    std::string text;
    // The caption's right end (a "x:right" point); 0 for none.
    int right = 0;
};
// "x,y,text;x,y,text" (the text may hold commas, not semicolons), the x may be "x:right"; false for anything
// else or nothing.
bool ParseCallouts(const std::string& text, std::vector<SCallout>& callouts);

// "1-3,9" -> 1, 2, 3, 9.
std::vector<uint32_t> ParseIds(const std::string& text);

} // namespace assetgen
