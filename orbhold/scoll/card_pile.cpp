/*
 * Stores pile markers in an archive and converts them to and from a one-line text.
 */
#include "orbhold/scoll/card_pile.h"

#include <istream>
#include <ostream>

#include "platform/core/text_lines.h"

void CCardPile::Serialize(plat::Archive& ar) {
    const int32_t schema = plat::KeepObjectSchema(ar);
    if (schema != 21 && schema != 30)
        return;
    if (ar.IsStoring()) {
        ar.WriteString(m_name);
        ar.WriteInt32(m_position);
    } else {
        // Both fields are read before either is assigned, so a read that throws leaves the pile as
        // it was.
        std::string name = ar.ReadString();
        const int32_t position = ar.ReadInt32();
        m_name = std::move(name);
        m_position = position;
    }
}

std::ostream& WritePileText(std::ostream& os, const CCardPile& pile) {
    return os << "pile[" << pile.GetPosition() << "]:" << pile.GetName();
}

std::istream& ReadPileText(std::istream& is, CCardPile& pile) {
    std::string word;
    if (!std::getline(is, word, '[') || word != "pile")
        return is;
    int32_t position = 0;
    if (!(is >> position))
        return is;
    // The position is set before the rest is checked: "pile[3" changes it to 3 and keeps the old
    // name.
    pile.SetPosition(position);
    if (is.peek() != ']')
        return is;
    is.get();
    if (is.peek() != ':')
        return is;
    is.get();
    std::string name;
    plat::ReadLine(is, name);
    pile.SetName(std::move(name));
    return is;
}
