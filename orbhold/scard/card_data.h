// What the card manager knows of one card: its identity (CardDefn) and its record in the card table
// (CCardData), with the card-id limits and the text kinds of the card-text files.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "orbhold/scost/spell_cost.h"
#include "orbhold/selements/spell_types.h"

// One past the highest card id; helper ids (4096 and up) lie above it.
inline constexpr int kCardIdLimit = 1097;
// Largest id accepted from a file (cards, helpers and their name ids all lie far below it).
inline constexpr int kMaxFileCardId = 65535;

// Text kinds of the card-text files ("sfm_nh").
inline constexpr int kCardTextRules = 0;      // 's'
inline constexpr int kCardTextFlavour = 1;    // 'f'
inline constexpr int kCardTextMore = 2;       // 'm'
inline constexpr int kCardTextNone = 3;       // '_': no field
inline constexpr int kCardTextHelperName = 4; // 'n': the helper's name (the spell's display name)
inline constexpr int kCardTextHelperText = 5; // 'h': text 0 of the helper

// The identity part of a card.
struct CardDefn {
    int id = 0;           // card id (or helper id); 0 = no definition
    int equivalentId = 0; // the card this one counts as (a re-issue), 0 for none
    EnumSpellType spellType = 0;
    EnumTargetType targetType = 0;
    std::string name;
    std::string artFile; // with the extension ".bm_"

    int GetId() const { return id; }
    const std::string& GetName() const { return name; }
    EnumSpellType GetSpellType() const { return spellType; }
    EnumTargetType GetTargetType() const { return targetType; }
    const std::string& GetArtFile() const { return artFile; }
    // The equivalent id when set, else the id.
    int GetBaseId() const { return equivalentId != 0 ? equivalentId : id; }
    // The equivalent id when set, else the fixed re-issue pair of the id (22->615, 83->43, 170->618,
    // 210->617, 333->616), else 0.
    int GetEquivalentId() const;
    // "<target type name> <spell type name>", then " - <house name>" for a house; house 0 takes the
    // house of the card manager's cost for this id.
    std::string Describe(int house) const;

    bool operator==(const CardDefn&) const = default;
};

class CDIB;

// The pictures a record owns, made on request. A copied record starts without pictures: they are made
// again from the art when asked for.
struct CCardPictures {
    CCardPictures();
    ~CCardPictures();
    CCardPictures(const CCardPictures&);
    CCardPictures& operator=(const CCardPictures&);
    void Release();

    std::unique_ptr<CDIB> art;          // the card's art
    std::unique_ptr<CDIB> cardImage;    // the small card picture made from the art
    std::unique_ptr<CDIB> bigCardImage; // the card picture with the cost painted on it
};

// One row of the card table (plain record).
struct CCardData {
    std::array<std::string, 3> texts; // text fields 0, 1, 2 ('s', 'f', 'm')
    int nameId = 0;                   // the id whose name the spell shows
    int helperId = 0;                 // EnumHelperId of the helper it brings into play, 0 for none
    CSpellCost cost;
    CardDefn defn;
    CCardPictures pictures;
};

// Shared empty values of the card manager's lookups.
const CSpellCost& GetEmptySpellCost();
const CardDefn& GetEmptyCardDefn();
