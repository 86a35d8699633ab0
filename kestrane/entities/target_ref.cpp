/*
 * Prints board positions and reads printed references back into a kind and a location.
 * ReadTargetRef takes the first word, settles the two references without a location at once, and
 * otherwise scans for '#' or '<' to tell a minion from a plain square. SkipTo does the scanning
 * and ReadPosition parses the cell. Failure travels in the stream state, and the result keeps its
 * default unless everything was read.
 */
#include "kestrane/entities/target_ref.h"

#include <iomanip>
#include <istream>
#include <ostream>
#include <string>

#include "kestrane/entities/group.h"
#include "kestrane/entities/square.h"

std::ostream& WritePosition(std::ostream& os, CPoint cell) {
    // The width lapses after each number but the fill character stays with the stream, so the old
    // one must be put back.
    const char fill = os.fill('0');
    os << '<' << std::setw(2) << cell.x << ", " << std::setw(2) << cell.y << '>';
    os.fill(fill);
    return os;
}

std::istream& ReadPosition(std::istream& is, CPoint& cell) {
    char open = 0, comma = 0, close = 0;
    int x = 0, y = 0;
    is >> std::ws >> open >> x >> std::ws >> comma >> y >> std::ws >> close;
    if (!is || open != '<' || comma != ',' || close != '>') {
        is.setstate(std::ios::failbit);
        return is;
    }
    // Assigned only after the whole form matched, so a failed read leaves the caller's cell
    // untouched.
    cell = CPoint(x, y);
    return is;
}

std::ostream& WriteGroupNumber(std::ostream& os, const CGroup* group) {
    return os << '$' << (group ? group->GetIndex() : -1);
}

std::ostream& WriteSquarePos(std::ostream& os, const CSquare* square) {
    return WritePosition(os, square ? square->GetPos() : CPoint(-1, -1));
}

namespace {

// Reads up to (and consumes) the first of the delimiters; false at the end of the stream.
bool SkipTo(std::istream& is, const char* delimiters, char& found) {
    for (int c; (c = is.get()) != std::char_traits<char>::eof();)
        for (const char* d = delimiters; *d; ++d)
            if (c == *d) {
                found = static_cast<char>(c);
                return true;
            }
    is.setstate(std::ios::failbit);
    return false;
}

} // namespace

std::istream& ReadTargetRef(std::istream& is, STargetRef& ref) {
    ref = STargetRef{};
    std::string word;
    is >> std::ws;
    for (int c; (c = is.get()) != std::char_traits<char>::eof();) {
        if (c == ' ' || c == '.')
            break;
        word += static_cast<char>(c);
    }
    // Hitting the end also set failbit, which would make a lone "Globe" count as a failure.
    if (is.eof() && !word.empty())
        is.clear(std::ios::eofbit); // the end of the text ends the word as a blank would
    if (word == "Whirlpool") {
        ref.m_kind = kTargetRefWhirlpool;
        return is;
    }
    if (word == "Globe") {
        ref.m_kind = kTargetRefGlobe;
        return is;
    }
    is >> std::ws;
    char found = 0;
    if (!SkipTo(is, "#<", found))
        return is;
    int kind = kTargetRefSquare;
    int position = -1;
    if (found == '#') {
        // For "Minion %12 $5#2 <03, 07>" the scan has passed %12 and $5, so this reads 2 and moves
        // on to the cell.
        if (!(is >> position) || !SkipTo(is, "<", found))
            return is;
        kind = kTargetRefMinion;
    }
    // SkipTo consumed the bracket, but ReadPosition expects to read it itself.
    is.putback('<');
    CPoint cell;
    if (ReadPosition(is, cell))
        ref = STargetRef{kind, cell.x, cell.y, kind == kTargetRefMinion ? position : -1};
    return is;
}
