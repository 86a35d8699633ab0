/*
 * Turns a drawing request into a picture by looking its name up in a table of small adapters. Each
 * adapter gets the label split into words, reads its arguments from them by position and calls the
 * painter that does the work. A name the table lacks goes on to the interface drawings, which get
 * the whole request with its label unsplit. Failures come back as false with a message, which the
 * caller can prefix with the table line.
 */
#include "tools/assetgen/art.h"

#include <functional>
#include <map>

#include "tools/assetgen/buildings.h"
#include "tools/assetgen/figures.h"
#include "tools/assetgen/ground.h"
#include "tools/assetgen/interface.h"
#include "tools/assetgen/paint.h"

namespace assetgen::art {

namespace {

using Words_ = std::vector<std::string>;
using Drawing = std::function<bool(const SDrawRequest&, const Words_&, QImage&, std::string*)>;

// Returns false so that a caller can report and leave in one statement; a null error drops the
// text.
bool Fail(std::string* error, const std::string& text) {
    if (error)
        *error = text;
    return false;
}

// Lets a label leave out its trailing words: a missing word reads as the fallback, never as an
// access past the end.
std::string WordOr(const Words_& words, size_t i, const std::string& fallback = std::string()) {
    return i < words.size() ? words[i] : fallback;
}

// The terrain is to be used only after true. An empty label is caught before words[0] is read and
// is reported as a terrain named "".
bool GroundOf(const Words_& words, Terrain& terrain, std::string* error) {
    if (words.empty() || !TerrainByName(words[0], terrain))
        return Fail(error, "no terrain named \"" + WordOr(words, 0) + "\"");
    return true;
}

// Built on the first call and only read afterwards. GenerateRows draws from several threads at
// once, so an adapter must keep no changing state of its own between calls.
const std::map<std::string, Drawing>& Drawings() {
    static const std::map<std::string, Drawing> drawings = {
        {"ground-tile",
         [](const SDrawRequest& r, const Words_& w, QImage& out, std::string* error) {
             Terrain terrain;
             if (!GroundOf(w, terrain, error))
                 return false;
             // The picture takes the request's exact size, since Generate refuses a drawing whose
             // size differs from its row.
             out = NewPicture(r.width, r.height);
             DrawGround(out, QRectF(0, 0, r.width, r.height), terrain, 1.0);
             return true;
         }},
        {"ground-strip",
         [](const SDrawRequest& r, const Words_& w, QImage& out, std::string* error) {
             Terrain terrain;
             if (!GroundOf(w, terrain, error))
                 return false;
             // A width of 320 gives four frames; 300 leaves 60 over and is refused.
             if (r.width % 80 != 0)
                 return Fail(error, "a ground strip is a row of frames 80 wide");
             out = GroundStrip(terrain, r.width, r.height, 80);
             return true;
         }},
        {"terrain-pane",
         [](const SDrawRequest& r, const Words_& w, QImage& out, std::string* error) {
             Terrain terrain = Terrain::Plains;
             // For "none" the terrain stays at Plains, just to have a value to pass on beside the
             // flag. An empty label isn't "none" and fails as an unknown terrain.
             const bool none = WordOr(w, 0) == "none";
             if (!none && !GroundOf(w, terrain, error))
                 return false;
             out = TerrainPane(terrain, r.width, r.height, none);
             return true;
         }},
        {"walk-mark",
         [](const SDrawRequest& r, const Words_& w, QImage& out, std::string*) {
             out = WalkMark(WordOr(w, 0), r.width, r.height, WordOr(w, 1) == "hi");
             return true;
         }},
        {"town",
         [](const SDrawRequest& r, const Words_& w, QImage& out, std::string* error) {
             // Only the exact word "lit" sets the flag; a missing or different second word counts
             // as unlit. The colony entry below differs only in passing true after it.
             return DrawTown(r.width, r.height, WordOr(w, 0), WordOr(w, 1) == "lit", false, out, error);
         }},
        {"colony",
         [](const SDrawRequest& r, const Words_& w, QImage& out, std::string* error) {
             return DrawTown(r.width, r.height, WordOr(w, 0), WordOr(w, 1) == "lit", true, out, error);
         }},
        {"structure-pane",
         [](const SDrawRequest& r, const Words_& w, QImage& out, std::string* error) {
             return DrawStructurePane(r.width, r.height, WordOr(w, 0), r.colour, out, error);
         }},
        {"place",
         [](const SDrawRequest& r, const Words_& w, QImage& out, std::string* error) {
             return DrawPlace(r.width, r.height, WordOr(w, 0), WordOr(w, 1), out, error);
         }},
        {"mana-button",
         [](const SDrawRequest& r, const Words_& w, QImage& out, std::string* error) {
             // Position 0 means the word names no mana kind, so it is refused before the button is
             // drawn.
             const int mana = ManaPosition(WordOr(w, 0));
             if (mana == 0)
                 return Fail(error, "no mana kind named \"" + WordOr(w, 0) + "\"");
             out = ManaButton(r.width, r.height, mana, WordOr(w, 1) == "z");
             return true;
         }},
        {"figure-strip",
         [](const SDrawRequest& r, const Words_& w, QImage& out, std::string* error) {
             return FigureStrip(r.width, r.height, WordOr(w, 0), WordOr(w, 1), WordOr(w, 2), r.colour, out,
                                error);
         }},
        {"figure-tile",
         [](const SDrawRequest& r, const Words_& w, QImage& out, std::string* error) {
             // A label of one word draws the same as that word followed by "great".
             return FigureTile(r.width, r.height, WordOr(w, 0), WordOr(w, 1, "great"), r.colour, out, error);
         }},
        {"mug",
         [](const SDrawRequest& r, const Words_& w, QImage& out, std::string* error) {
             return FigureMug(r.width, r.height, WordOr(w, 0), r.colour, out, error);
         }},
        {"portrait",
         [](const SDrawRequest& r, const Words_& w, QImage& out, std::string* error) {
             return FigurePortrait(r.width, r.height, WordOr(w, 0), r.colour, out, error);
         }},
        {"recruit-help",
         [](const SDrawRequest& r, const Words_& w, QImage& out, std::string* error) {
             return RecruitHelp(r.width, r.height, WordOr(w, 0), r.colour, out, error);
         }},
    };
    return drawings;
}

} // namespace

// Table names come first, in the map's sorted order, then the interface names in their own order,
// so the list as a whole isn't sorted.
const std::vector<std::string>& DrawingNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, drawing] : Drawings())
            n.push_back(name);
        for (const std::string& name : InterfaceDrawingNames())
            n.push_back(name);
        return n;
    }();
    return names;
}

// The table is asked first, so a name found there hides an interface drawing of the same name, and
// a failure there is final.
bool Draw(const SDrawRequest& request, QImage& out, std::string* error) {
    const auto it = Drawings().find(request.drawing);
    if (it != Drawings().end())
        return it->second(request, Words(request.label), out, error);
    if (DrawInterface(request, out, error))
        return true;
    // A message already set by DrawInterface is kept. Pass in an empty string, as Generate does,
    // or old text would stand in place of this one.
    if (error && error->empty())
        *error = "no drawing named \"" + request.drawing + "\"";
    return false;
}

} // namespace assetgen::art
