/*
 * Resolves which card a definition counts as, words its types and house as text, and supplies
 * shared empty records for lookups. It also sets the copy rule of the pictures: they belong to one
 * record and do not travel to another.
 */
#include "orbhold/scard/card_data.h"

#include <array>
#include <utility>

#include "mirovane/mvgraphics/dib.h"
#include "orbhold/scard/card_manager.h"
#include "orbhold/selements/houses.h"
#include "orbhold/selements/internal_error.h"

namespace {

const std::array<std::pair<int, int>, 5> kReissuePairs{
    {{22, 615}, {83, 43}, {170, 618}, {210, 617}, {333, 616}}};

} // namespace

int CardDefn::GetEquivalentId() const {
    if (equivalentId != 0)
        return equivalentId;
    for (const auto& [card, countsAs] : kReissuePairs)
        if (card == id)
            return countsAs;
    return 0;
}

std::string CardDefn::Describe(int house) const {
    std::string text;
    int index = TargetTypeToIndex(targetType);
    if (index >= 0 && index < kTargetTypeCount)
        text = GetTargetTypeNameByIndex(index);
    text += ' ';
    if (spellType >= kSpellTypeNone && spellType <= kSpellTypeHero)
        text += GetSpellTypeName(spellType);
    if (house == 0)
        house = GetCardManager().GetSpellCost(id).GetHouse();
    // A bad house is reported and then treated as 0, which leaves the house part out of the text.
    if (house < 0 || house > 12) {
        ReportInternalError("cardmanager", "Describe: house out of range");
        house = 0;
    }
    if (house != 0)
        text += " - " + GetHouseName(house);
    return text;
}

const CSpellCost& GetEmptySpellCost() {
    static const CSpellCost empty;
    return empty;
}

const CardDefn& GetEmptyCardDefn() {
    static const CardDefn empty;
    return empty;
}

CCardPictures::CCardPictures() = default;

// Defined here, where dib.h is included, because a unique_ptr cannot delete a CDIB that is only
// declared, as in the header.
CCardPictures::~CCardPictures() = default;

CCardPictures::CCardPictures(const CCardPictures&) {}

CCardPictures& CCardPictures::operator=(const CCardPictures& other) {
    // Assigning a record to itself keeps its pictures; otherwise the old ones go, since they were
    // made for the previous card.
    if (this != &other)
        Release();
    return *this;
}

void CCardPictures::Release() {
    art.reset();
    cardImage.reset();
    bigCardImage.reset();
}
