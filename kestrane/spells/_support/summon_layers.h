// Summoning a group of monsters: the seed the order path hands the spell (THasSeed), the steps of making
// a group through the monster definitions (TCreatesMonsterGroup), the summoning card proper (count monsters
// of the card's art id when it takes effect: TCreateMonsterGroup) and one more spell for the new group
// from a maker policy (TAddOneSpell with TMakeSpell), and the registration of a summoning card with its
// monsters (RegisterSummoningCard).
#pragma once

#include <vector>

#include "kestrane/entities/creature_spell.h"
#include "kestrane/entities/monster_defs.h"
#include "kestrane/entities/square.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/spells/_base/spell_factory.h"
#include "kestrane/spells/_support/espell.h"
#include "kestrane/spells/_support/helper.h"
#include "orbhold/selements/spell_types.h"

template <class Chain> class THasSeed : public Chain {
public:
    using Chain::Chain;
    void SetSeed(int seed) override { m_seed = seed; }
    int GetSeed() const { return m_seed; }

private:
    int m_seed = 0;
};

// Maker policy: spell (or helper) id for the player, with target type n (0: the class's own).
template <int kId, TargetTypeName kTargetType> struct TMakeSpell {
    static constexpr int kMadeId = kId;
    CSpell* operator()(CPlayer* player) const { return MakeSpell(kId, player, kTargetType); }
};

template <int kOwnerChoice, class Chain> class TCreatesMonsterGroup : public Chain {
public:
    using Chain::Chain;

    // Null: the monster definitions name the group.
    virtual const char* GetGroupName() { return nullptr; }
    virtual int GetMonsterIdOffset() { return 0; }
    // Null: looked up by id.
    virtual const MonsterDefn* GetMonsterDefn(int) { return nullptr; }
    virtual void CollectGroupSpells(CPlayer*, std::vector<CSpell*>&) {}
    virtual CGroup* MakeMonsterGroup(int count, int monsterId, const std::vector<CSpell*>& spells) {
        std::vector<YDCreatureSpell*> minionSpells;
        for (CSpell* spell : spells)
            if (auto* s = dynamic_cast<YDCreatureSpell*>(spell))
                minionSpells.push_back(s);
        CSquare* square = this->GetSquare();
        const int id = monsterId + GetMonsterIdOffset();
        return CreateMonsterGroupOf(this, this->GetSeed(), id, minionSpells, count, GetGroupName(),
                                    GetMonsterDefn(id), monsterId, monsterId, nullptr,
                                    square ? square->GetGroup() : nullptr);
    }
    virtual void SetCreatedGroup(CGroup* group) { this->SetGroup(group); }

    // The group is made for the given player, else for the owner choice's player.
    void CreateGroup(int count, int monsterId, CPlayer* player) {
        TCountedRef<CSpell> keep(this);
        if (monsterId == 0)
            monsterId = this->GetArtId();
        std::vector<CSpell*> spells;
        CollectGroupSpells(this->GetController(), spells);
        // A spell that no minion took is released here.
        std::vector<TCountedRef<CSpell>> held(spells.begin(), spells.end());
        CGroup* group = nullptr;
        {
            SControllerSwap swap(this, player, kOwnerChoice);
            group = MakeMonsterGroup(count, monsterId, spells);
        }
        SetCreatedGroup(group);
    }
};

template <int kOwnerChoice, int kCount, class Chain>
class TCreateMonsterGroup : public TCreatesMonsterGroup<kOwnerChoice, Chain> {
public:
    explicit TCreateMonsterGroup(CPlayer* owner) : TCreatesMonsterGroup<kOwnerChoice, Chain>(owner) {
        this->SetQuantity(kCount);
    }
    void Activate() override {
        TCreatesMonsterGroup<kOwnerChoice, Chain>::Activate();
        this->CreateGroup(this->GetQuantity(), this->GetArtId(), nullptr);
    }
};

template <class Make, class Chain> class TAddOneSpell : public Chain {
public:
    using Chain::Chain;
    // This layer's spell first, then those of the layers below.
    void CollectGroupSpells(CPlayer* player, std::vector<CSpell*>& spells) override {
        if (CSpell* spell = Make()(player))
            spells.push_back(spell);
        Chain::CollectGroupSpells(player, spells);
    }
};

// A summoning card's creator under its id, and the monster rows its class holds: kMonster under the card's
// id and, for a card that summons several kinds, kMoreMonsters (rows with their own ids).
template <class Card> void RegisterSummoningCard() {
    RegisterSpellCreator(Card::kId, &CreateSpellOf<Card>);
    RegisterMonsterDefn(Card::kId, Card::kMonster);
    if constexpr (requires { Card::kMoreMonsters; })
        for (const SMonsterRow& row : Card::kMoreMonsters)
            RegisterMonsterDefn(row.id, row.defn);
}
