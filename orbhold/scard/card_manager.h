// The card manager: everything the program knows about each card by card id: its definition (name, spell
// type, target type, art file, equivalent card), its text fields, its helper's id and its spell cost.
// Definitions come from the card-data cache (<product>.ncd), texts from the "CardText*.txt" files and costs
// from the spell-cost table (<product>.nsc, or the web site through the cost request of costs_request.h). The
// spell-cost checksum computed here is what the two clients compare before a game.
//
// One instance per program (GetCardManager). Record addresses stay valid until Reset(): collections keep
// pointers to them.
//
// The members are defined by job: card_manager.cpp (the table and its lookups), card_data_cache.cpp (the
// ".ncd" file), card_texts.cpp, spell_cost_table.cpp (loading costs), spell_cost_checksum.cpp and
// card_name_index.cpp.
//
// Card pictures and card sounds are not kept here yet; they arrive with the graphics and sound layers.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orbhold/scard/card_data.h"
#include "orbhold/scard/costs_request.h"

// A (name, id) pair of a name lookup.
using CardNameMatch = std::pair<std::string, int>;

class CCardManager {
public:
    using CardTable = std::map<int, CCardData>;

    CCardManager();
    ~CCardManager();
    CCardManager(const CCardManager&) = delete;
    CCardManager& operator=(const CCardManager&) = delete;

    // Empties the table (record addresses die), inserts the empty record of id 0, forgets the name index.
    void Reset();

    // The card-data step (by default LoadCardData; the game layer installs its own, which may fill the
    // table from the compiled spells and save it), then ImportCardTexts. Answers the text lines imported.
    int PrepareCardData();
    void SetCardDataStep(std::function<void(CCardManager&)> step);

    // The cache file: "<product>.ncd" looked up once per run in the cache folder (kind 4) with the message
    // "CantFindCardData"; empty when not found. SetCardDataPath replaces the lookup (tests, tools).
    const std::string& GetCardDataPath();
    void SetCardDataPath(std::string path);

    // Reads the cache into the table. A file with a bad line is refused whole ("BadCardData" squawk) and
    // the table keeps what it had. False when the path is empty, the file cannot be read or is refused.
    bool LoadCardData();
    // Writes every record with a definition id (ascending) to the cache, replacing the file atomically.
    // False when the path is empty or the file cannot be written ("CantWriteCardData").
    bool SaveCardData();
    // The stream forms of the two above (no squawks; the reader reports the first bad line number).
    bool ReadCardData(std::istream& in, std::string* error = nullptr);
    void WriteCardData(std::ostream& out) const;
    // One cache line without its line end: "%4d\t%4d\t%4d\t%3d\t%c\t%c\t%4s\t%s".
    static std::string FormatCardLine(const CCardData& record);
    // Parses one cache line into (id, record fields); false when the line does not hold them all. An art
    // field of blanks between TABs is an empty art file (no extension added).
    static bool ParseCardLine(std::string_view line, int& id, int& nameId, int& helperId, CardDefn& defn);

    // Card texts: every "CardText*.txt" of the cache folder (both locations), in listed order.
    int ImportCardTexts();
    int ImportCardTextFile(const std::string& path);
    // "<id>\t<kind letter>\t<text>"; "<br>" becomes CR LF. 1 when the line is well formed, else 0.
    int ImportCardTextLine(std::string_view line);
    bool SetCardText(CCardData& record, int kind, const std::string& text);
    const std::string& GetCardText(const CCardData& record, int kind);
    const std::string& GetCardField(int id, int kind);

    // Spell costs: reads the cost lines of the request (see ICostsRequest) into the table. A line that
    // cannot be read is skipped with a log line; a server error refuses the whole table, and the costs then
    // stay as they were. True when the table was taken.
    bool LoadSpellCosts(const std::string& login, const std::string& password, int flags);
    // Reads "<id>:<first>:<second>:<house>:<rarity>" into the id's record (created when absent), whatever
    // its numbers; false (nothing changed) when the id, an amount or the house cannot be read, or the house
    // lies outside 0..12.
    bool ReadSpellCostLine(std::string_view line);
    // Parses a cost line without storing it.
    static bool ParseSpellCostLine(std::string_view line, int& id, CSpellCost& cost);
    void SetCostsRequestFactory(CostsRequestFactory factory); // empty: back to the cached file
    bool AreCostsLoaded() const { return m_costsLoaded; }

    // Sum over ids 1..1096 of id x cost code, wrapping in 32 bits. 0 (after an assertion) when the costs
    // are not loaded.
    int GetSpellCostChecksum();
    // Writes the cost table to the log (when the two clients' checksums differ).
    void LogSpellCosts();

    // Lookups. Unknown ids answer shared empty values, never null references (except the Find ones).
    CCardData* FindCardData(int id);
    CCardData* FindHelperData(const CCardData& record);
    CCardData& GetCardDataOrEmpty(int id);
    CCardData& GetHelperDataOrEmpty(int id);
    const CSpellCost& GetSpellCost(int id) const;
    const CardDefn& GetCardDefn(int id) const;
    const std::string& GetCardName(int id) const;
    std::string DescribeCard(int id, int house) const;
    // The table entry of the id, created when absent.
    CCardData& GetOrAddCardData(int id);
    // The whole table in ascending id (always holds id 0).
    const CardTable& GetCardTable() const { return m_table; }

    // Name lookup over enabled cards 0 <= id < 1097. The query is a name prefix (compared without regard
    // to case) with an optional "#n" choosing the n-th match; empty when nothing matches.
    int BuildNameIndex();
    std::vector<CardNameMatch> FindCardsByName(std::string_view query);
    // Which cards the name index holds (default: the card's set is enabled).
    void SetCardEnabledTest(std::function<bool(int cardId)> test);

    // The card's pictures, made on first request and owned by its record (created when absent); null when
    // the picture cannot be made. The art is "cards\big_cards\<id>.bm_"; the card image is interface
    // image 1 with the art shrunk into it; the big card image is interface image 2 with the cost painted on
    // it and the card image copied in (the card image itself then goes). Id 0 gives the default big card.
    // Made by the card pictures of the interface library.
    CDIB* GetCardArt(int id);
    CDIB* GetCardImage(int id);
    CDIB* GetBigCardImage(int id);
    // Drops every record's pictures (and the default big card), or only the art; they are made again when
    // asked for.
    void ReleaseCardPictures();
    void ReleaseCardArt();

private:
    bool ApplyCardData_(std::string_view text, std::string* error);

    CardTable m_table;
    std::unique_ptr<CDIB> m_defaultBigCard;
    std::map<std::string, int> m_nameIndex;
    bool m_costsLoaded = false;
    bool m_pathLookedUp = false;
    bool m_warnedUnexpectedCost = false;
    std::string m_cardDataPath;
    std::function<void(CCardManager&)> m_cardDataStep;
    CostsRequestFactory m_costsFactory;
    std::function<bool(int)> m_cardEnabled;
};

// The program's card manager.
CCardManager& GetCardManager();

// Free-art-after-use (false at start): the art of a card goes as soon as its card image is made. Setting
// it deletes the art of every card at once. The client never sets it.
void SetFreeArtAfterUse(bool on);
bool IsFreeArtAfterUse();
void ToggleFreeArtAfterUse();
