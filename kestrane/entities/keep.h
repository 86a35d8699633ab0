// CKeep: a player's keep, the recruit factory at the centre of the player's Orbhold. Besides breeding
// novices it lets its owner train one novice a turn into mana of one of the two kinds of the owner's house:
// the pool gains one at once and the keep makes one more of that kind every turn for the rest of the game.
// A keep is never captured; a player whose keep an enemy group occupies at the start of a turn loses.
#pragma once

#include "kestrane/entities/recruit_factory.h"

class CKeep : public CRecruitFactory {
public:
    static constexpr const char* kClassName = "CKeep";
    static constexpr int kNovicePeriod = 4;

    CKeep();
    // Pane art 0 takes the castle picture of the owner's house. No mana kind is asked.
    CKeep(CSquare* square, CPlayer* owner, int paneArt, int tileArt);

    const char* ClassName() const override { return kClassName; }
    // The two mana kinds, then the factory's record; the square then marks the keep's footprint.
    void Serialize(plat::Archive& ar) override;

    virtual void SetManaKinds(int house);
    int GetFirstManaKind() const { return m_firstMana; }
    int GetSecondManaKind() const { return m_secondMana; }
    bool IsManaTrained() const { return m_manaTrained; }

    CPoint GetPaneOrigin() const override { return CPoint(0, 22); }
    // The title strip of the owner's house.
    SPaneStrip GetPaneArt(int paneWidth) const override;
    // The opponent's label.
    SPaneStrip GetPaneRect() const override;
    void SetOwner(CPlayer* owner, bool ask) override;
    bool TrainMana(CNovice* novice, int nation, int delta, int kind) override;
    void CommitTrainees() override;
    int GetStructureKind() const override { return kStructureKeep; }

    // A group stands on the keep and its controller is not the keep's owner.
    bool IsOccupiedByEnemy() const;
    // The mana buttons the pane shows: the keep's two kinds, each with its picture (the "trained" one while
    // a novice was trained into mana this turn).
    int GetManaButtonImage(int manaKind) const;

private:
    void Init_();

    int m_firstMana = 0;
    int m_secondMana = 0;
    bool m_manaTrained = false;
};

// The row of the billboards picture that holds a house's title (-1 for no house).
int GetHouseTitleRow(int house);
