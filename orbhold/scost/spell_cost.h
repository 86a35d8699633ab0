// CSpellCost: the casting cost of a card (six mana amounts, the house whose two mana kinds it uses, and
// the card's rarity), with its cost line, cost code, text form, display text and archive forms.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

#include "orbhold/selements/mana.h"
#include "platform/core/archive.h"

class CSpellCost : public plat::Serializable {
public:
    static constexpr const char* kClassName = "CSpellCost";
    static constexpr int kClassSchema = 1;

    CSpellCost(); // as Clear
    CSpellCost(const CSpellCost& other);
    CSpellCost& operator=(const CSpellCost& other);
    ~CSpellCost() override;

    const char* ClassName() const override { return kClassName; }

    // Stores or loads under the archive's current object schema (1 or 20; other schemas do nothing),
    // which is put back afterwards for the next reader. Loading refuses a house outside 0..12 with
    // plat::ArchiveBadDataError and sets the rarity to -1.
    void Serialize(plat::Archive& ar) override;

    virtual void Clear(); // house 0, rarity -1, all amounts 0
    virtual void SetForHouse(int house, int firstAmount, int secondAmount, int rarity);
    virtual void Add(const CSpellCost& other);
    virtual void Subtract(const CSpellCost& other);
    virtual void SetCost(ManaType manaBit, int amount); // bit 0 does nothing
    virtual void AddCost(ManaType manaBit, int delta);  // bit 0 does nothing
    // Writing: house letter then "o<n>s<n>c<n>m<n>i<n>d<n>" (e.g. "mo2s0c0m0i1d0"), the given house or,
    // when 0, the cost's own. Reading: parses that form; false (cost cleared) when an amount is missing.
    virtual bool TextForm(std::string& text, bool writing, int house);

    // Moves the cost into the two mana kinds of another house, first kind to first, second to second;
    // mana of other kinds is dropped (logged with the spell's name, empty for "(unknown)", and reported).
    // House 0 or the cost's own house leaves the cost as it is.
    void TransmuteCost(int newHouse, std::string_view spellName = {});

    int GetHouse() const { return m_house; }
    void SetHouse(int house) { m_house = house; }
    int GetRarity() const { return m_rarity; }
    void SetRarity(int rarity) { m_rarity = rarity; }

    int GetRawCost(ManaType manaBit) const;
    int GetCost(ManaType manaBit) const;   // also 64 / 128 for the house's first / second mana; <0 reads 0
    int GetCostAt(int manaPosition) const; // positions 1..6
    int GetTotal() const;
    std::pair<int, int> GetCostRange() const; // (smallest, largest) of 0 and the six amounts
    ManaType GetFirstManaType() const;
    int GetManaMask() const;
    bool Equals(const CSpellCost& other) const; // the six amounts only
    bool IsCoveredBy(const CSpellCost& other) const;
    CSpellCost& AddEach(const CSpellCost& other);
    CSpellCost& MultiplyEach(int n);
    CSpellCost Multiplied(int n) const;
    void RaiseTo(int n);
    void RaiseToEach(const CSpellCost& other);

    // Checksum term: (10*i(m1) + r(m1))*100 + 10*i(m2) + r(m2), m1 < m2 the house's mana bits; 0 without
    // a house. Wraps as 32-bit signed arithmetic would.
    int32_t GetCostCode() const;
    // "2 Order, 1 Will"; empty for an empty cost.
    std::string ToText() const;

    // Cost-line fields after the card id: four values, each after one separator character (first amount,
    // second amount, house, rarity; the rarity defaults to 0), then the rarity correction for the card.
    // False, with the cost cleared, when an amount or the house is missing, not a number, or the house
    // lies outside 0..12.
    bool ReadCostFields(std::istream& in, int cardId);
    // ":first:second:house:rarity"
    void WriteCostFields(std::ostream& out) const;

protected:
    int& Slot(ManaType manaBit); // a scratch value after an internal error
    int Slot(ManaType manaBit) const;
    void CheckHouseInvariant() const;
    std::string WriteTextForm(int house) const; // the writing half of TextForm

    int m_house = 0;
    int m_rarity = -1;
    int m_costs[6] = {0, 0, 0, 0, 0, 0}; // by mana bit 1, 2, 4, 8, 16, 32
};

// Registers "CSpellCost" (schema 1) with the archive's class registry; later calls do nothing.
void RegisterSpellCostClass();
