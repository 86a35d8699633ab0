// The structure on a square, a keep or a town: it belongs to one square and one owning player. It breeds
// novices every few turns, trains them (during the spell phase) into recruits that join the group on its
// square, produces its owner's mana each turn, and changes owner when a group takes it or a spell gives it
// away. A square holds its structure, deletes it with itself and reads it from the game's archive.
//
// The structure is game state only. Its pane on the screen (the art, a button per novice, the note with
// the turns until the next novice, the ownership banner) shows this model: the pane's drawing tables are
// data here, the painting belongs to the board screen, which the structure tells through IKSUI when what
// it shows changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kestrane/spells/_interface/game_fwd.h"
#include "orbhold/scost/spell_cost.h"
#include "platform/core/archive.h"
#include "platform/core/geometry.h"

// Structure kinds as a square holds them (bit values, so that spells can test masks).
inline constexpr int kStructureNone = 0;
inline constexpr int kStructureKeep = 1;
inline constexpr int kStructureKeepUnmarked = 2; // read from an archive, footprint not marked yet
inline constexpr int kStructureTown = 4;
inline constexpr int kStructureColony = 8;
inline constexpr int kStructureAnyTown = 12;

// The helper spell whose presence on a square makes its town a colony.
inline constexpr int kColonyHelper = 4235;

// A novice waiting in a structure: a person of a nation (a house bit), free until it is trained into a
// recruit (its recruit order) or, in a keep, into mana (its mana order) during the spell phase.
class CNovice {
public:
    explicit CNovice(int nation) : m_nation(nation) {}

    int GetNation() const { return m_nation; }
    void SetNation(int nation) { m_nation = nation; }
    YDCreature* GetRecruit() const { return m_recruit; }
    void SetRecruit(YDCreature* recruit) { m_recruit = recruit; }
    // 0 without a mana order, else the mana kind it is trained into.
    int GetManaOrder() const { return m_manaOrder; }
    void SetManaOrder(int kind) { m_manaOrder = kind; }
    bool IsBusy() const { return m_recruit != nullptr || m_manaOrder != 0; }

private:
    int m_nation;
    YDCreature* m_recruit = nullptr;
    int m_manaOrder = 0;
};

// A part of a picture copied into a pane: the place in the pane, the place in the picture, the size. An
// empty size draws nothing.
struct SPaneStrip {
    CPoint at;
    CPoint from;
    CSize size;

    bool IsEmpty() const { return size.cx <= 0 || size.cy <= 0; }
    bool operator==(const SPaneStrip&) const = default;
};

class CRecruitFactory : public plat::Serializable {
public:
    static constexpr const char* kClassName = "CRecruitFactory";
    // At most this many novices wait in one structure.
    static constexpr int kMaxNovices = 8;
    // The countdown to the next novice is seen within these bounds.
    static constexpr int kMinNoviceUntil = 1;
    static constexpr int kMaxNoviceUntil = 9;

    // No square, period 4, no art.
    CRecruitFactory();
    CRecruitFactory(CSquare* square, int period, int paneArt, int tileArt);
    // Deletes the novices (the pane is not told: the structure is going).
    ~CRecruitFactory() override;
    CRecruitFactory(const CRecruitFactory&) = delete;
    CRecruitFactory& operator=(const CRecruitFactory&) = delete;

    const char* ClassName() const override { return kClassName; }
    // Reads the structure's record of the game's archive; storing belongs to the board tools.
    void Serialize(plat::Archive& ar) override;

    // --- the pane ---
    // The pane opens: true exactly when it is the local player's structure (only then does it show the
    // structure's controls).
    virtual bool Show();
    virtual void Hide();
    bool IsShown() const { return m_shown; }
    // A recruit was trained (+1) or taken back (-1).
    virtual void OnRecruitCommand(int delta);
    // Where the pane art is taken from (drawn at (7, 24) in the pane).
    virtual CPoint GetPaneOrigin() const { return CPoint(0, 0); }
    // The title strip from the billboards picture, for a pane picture of that width.
    virtual SPaneStrip GetPaneArt(int paneWidth) const;
    // The top left of the 231 by 80 ownership banner in the billboards picture.
    virtual CPoint GetBannerSource() const { return CPoint(0, 461); }
    // The opponent's label, drawn with the banner.
    virtual SPaneStrip GetPaneRect() const { return {}; }
    virtual CPoint GetTileOffset() const { return CPoint(0, 0); }

    // --- owner and mana ---
    // The previous owner loses the structure (its novices go), events 46 on the group standing here and 47
    // on the square are raised while it still owns it, then the new owner takes it; asked to, a local new
    // owner chooses the mana the structure makes when the game is in its spell phase.
    virtual void SetOwner(CPlayer* owner, bool ask);
    virtual int GetManaKind() const { return m_manaKind; }
    // The structure makes one mana of the kind each turn (-1: it keeps what it makes), and its owner (none:
    // the local player) gains one at once.
    virtual void ChooseManaKind(int kind);
    // The kind alone, the same on every client: nobody gains anything at once.
    void SetManaKind(int kind);
    // Training a novice into mana (+1) or taking it back (-1); only keeps do it.
    virtual bool TrainMana(CNovice* novice, int nation, int delta, int kind);
    // The turn tick: phase 1 at the start of each turn, 0 at the game's first commence (nothing happens).
    virtual void OnTurn(int phase);
    // The novices trained this turn leave the structure.
    virtual void CommitTrainees();
    virtual int GetStructureKind() const { return kStructureTown; }
    virtual bool IsSpecial() const { return false; }
    virtual void UpdateArt() {}

    CPlayer* GetOwner() const { return m_owner; }
    // Stores the owner without any event or bookkeeping.
    void SetOwnerField(CPlayer* owner) { m_owner = owner; }
    CSquare* GetSquare() const { return m_square; }
    void SetSquare(CSquare* square) { m_square = square; }
    // The pane's picture and its background (interface image index and art path) and the board picture.
    int GetPaneArtIndex() const { return m_paneArt; }
    int GetTileArt() const { return m_tileArt; }
    const std::string& GetPaneArtPath() const { return m_paneArtPath; }
    // The board picture to draw: the "lit" one while a free novice waits in the local player's structure.
    int GetTileArtIndex() const;

    // --- novices ---
    int GetNoviceCount() const { return m_noviceCount; }
    // The period after event 80 on the square, at least 1.
    int GetNovicePeriod();
    // The countdown after event 81 on the square (context 0 when the pane shows it, -1 for the turn tick),
    // within 1 to 9.
    int GetNoviceUntil(int context);
    // Lowers the stored countdown by 1 and answers the seen countdown less 1.
    int DecrementNoviceUntil();
    void ResetNoviceUntil();
    void NoviceTick();
    // Adds novices of the nation (a house bit; 0: the owner's, as event 83 alters it) until there are 8;
    // event 4 on the square may refuse them. A neutral structure gets none but still asks.
    void AddNovices(int count, int nation, bool redraw);
    void ClearNovices();
    int CountFreeNovices() const;
    int IndexOfNovice(const CNovice* novice) const;
    CNovice* GetNoviceAt(int index) const;
    const std::vector<std::unique_ptr<CNovice>>& GetNovices() const { return m_novices; }
    // The novice an order names: the one at the index, or for -1 the first free one of the nation (else the
    // first free one, which takes the nation). Null when there is none.
    CNovice* GetNoviceFor(int index, int nation);
    void RemoveNovice(CNovice* novice);

    // --- mana ---
    // The mana the structure makes each turn, as event 77 on the square alters it.
    void GetBasicMana(CSpellCost& out);
    // 0 when event 5 on the square refuses; otherwise the basic mana of the kind.
    int GetManaProduction(int manaKind);
    void AddBasicMana(int manaKind, int amount);

    // --- training orders given by the other client or replayed from the journal ---
    // The fields of such an order must name something the structure has: the novice index (-1 or one of
    // its novices), the nation (one house bit), the delta (+1 or -1), the recruit class (1 or 2) or the mana
    // kind (one mana bit); the novice must be free to be trained and hold the order to be taken back. False
    // with the reason otherwise: the order is invalid (the clients are out of sync).
    bool IsValidTrainingOrder(int index, int nation, int delta, int value, bool mana,
                              std::string* reason) const;
    bool OrderManaTrainingAt(int index, int nation, int delta, int kind);
    // Trains the novice into a recruit of the class (1 warrior, 2 archer) that joins the group on the
    // square (delta +1), or takes the training back (-1). The recruit, or the former one; null when the
    // group has no room, the recruit was refused or the order is void.
    YDCreature* OrderTraining(CNovice* novice, int nation, int delta, int recruitClass);
    YDCreature* OrderTrainingAt(int index, int nation, int delta, int recruitClass);

    // When the owner is the local player, the structure's squares are redrawn.
    void RefreshIfLocal();

    // --- the pane's layout (board screen coordinates) ---
    // Whether the pane shows its novices now: the local player's structure, or any outside the spell phase.
    bool ShowsNovices() const;
    // The place of the novice at the index (0 to 7): the first four in the lower row, the next four above.
    CPoint GetNovicePlace(int index) const;

protected:
    bool IsLocalOwner_() const;
    // Tells the pane that what it shows changed.
    void RefreshPane_() const;
    void SetPaneArtPath_(std::string path) { m_paneArtPath = std::move(path); }
    void SetPaneArt_(int index) { m_paneArt = index; }
    void SetTileArt_(int index) { m_tileArt = index; }
    // The factory's own record (after a subclass's fields).
    void ReadFactoryRecord_(plat::Archive& ar);

    CPlayer* m_owner = nullptr;
    CSquare* m_square = nullptr;

private:
    int m_manaKind = 0;
    CSpellCost m_basicMana;
    int m_noviceCount = 0;
    int m_novicePeriod;
    int m_noviceUntil;
    std::vector<std::unique_ptr<CNovice>> m_novices;
    int m_paneArt = 0;
    int m_tileArt = 0;
    std::string m_paneArtPath;
    bool m_shown = false;
};
