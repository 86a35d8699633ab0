// Layers first needed by the Heliad death cards and reused by later sets:
//   TSequential   walks a fixed sequence of steps, one step at each turn start, and ends after the last;
//   TSeqStruct    takes the steps from a plain sequence record (Begin, Count, End);
//   TSeqTerrain   the steps are terrains of the spell's square (SDroughtSeq: water dries out to desert);
//   TSpellTerrain whether the square of the spell's target has a terrain;
//   TIsAdapt_void a predicate of the game alone, asked as one of a spell and a minion.
#pragma once

#include <iterator>
#include <type_traits>

#include "kestrane/entities/square.h"
#include "kestrane/extensions/minion_predicates.h"
#include "kestrane/services/spell_services.h"
#include "kestrane/services/terrain_services.h"
#include "kestrane/spells/_base/counted_ref.h"
#include "kestrane/spells/_base/game_context.h"
#include "kestrane/spells/_support/espell.h"
#include "orbhold/selements/board.h"
#include "orbhold/selements/walk.h"

template <class T, class Chain> class TSequential : public Chain {
public:
    using Chain::Chain;

    virtual const T* GetSequence() { return nullptr; }
    virtual const T* GetSequenceEnd() { return nullptr; }
    virtual bool MatchesStep(const T*) { return true; }
    virtual void ApplyStep(const T*) {}
    virtual void EndSequence() { this->DispelFromTarget(); }

    // The first step the target is in; false, past the end, when it is in none.
    bool SeekStep() {
        m_cursor = GetSequence();
        for (const T* end = GetSequenceEnd(); m_cursor != end; ++m_cursor)
            if (MatchesStep(m_cursor))
                return true;
        return false;
    }

    // In play, the target must still be in the current step (another spell may have changed it).
    WalkAnswerName CheckRequirement() override {
        const WalkAnswerName result = Chain::CheckRequirement();
        if (result < kWalkNeutral)
            return result;
        if (this->IsInPlay())
            return m_cursor && m_cursor != GetSequenceEnd() && MatchesStep(m_cursor) ? kWalkNeutral
                                                                                     : kWalkRefuse;
        return kWalkNeutral;
    }

    // The step found while casting is the one it starts from.
    void Activate() override {
        Chain::Activate();
        if (m_cursor)
            return;
        TCountedRef<CSpell> keep(this);
        if (!SeekStep())
            EndSequence();
    }

    void OnCommencePhase() override {
        Chain::OnCommencePhase();
        if (!m_cursor || m_cursor == GetSequenceEnd())
            return;
        TCountedRef<CSpell> keep(this);
        ++m_cursor;
        if (m_cursor == GetSequenceEnd())
            EndSequence();
        else
            ApplyStep(m_cursor);
    }

    const T* GetCursor() const { return m_cursor; }

private:
    const T* m_cursor = nullptr;
};

template <class Seq>
using TSeqStep = std::remove_cv_t<std::remove_pointer_t<decltype(std::declval<const Seq&>().Begin())>>;

template <class Seq, class Chain> class TSeqStruct : public TSequential<TSeqStep<Seq>, Chain> {
    using Base = TSequential<TSeqStep<Seq>, Chain>;

public:
    using Base::Base;
    const TSeqStep<Seq>* GetSequence() override { return Seq().Begin(); }
    const TSeqStep<Seq>* GetSequenceEnd() override { return Seq().End(); }
};

// The steps are terrain kinds of the spell's own square; each step gives the square its terrain for the
// spell's controller.
template <class Seq, class Chain> class TSeqTerrain : public TSeqStruct<Seq, Chain> {
    using Base = TSeqStruct<Seq, Chain>;

public:
    using Base::Base;

    // The cast is refused where the square is in no step; the step found is kept.
    WalkAnswerName CheckRequirementOn(CSpellTarget* target) override {
        const WalkAnswerName result = Base::CheckRequirementOn(target);
        if (result < kWalkNeutral)
            return result;
        if (this->IsInPlay())
            return kWalkNeutral;
        return this->SeekStep() ? kWalkNeutral : kWalkRefuse;
    }

    // While the spell changes the terrain itself, the checks that the change raises find the step in place.
    bool MatchesStep(const TSeqStep<Seq>* step) override {
        if (m_changing)
            return true;
        CSquare* square = this->GetSquare();
        return square && step && square->GetTerrainOverride() == static_cast<int>(*step);
    }
    void ApplyStep(const TSeqStep<Seq>* step) override {
        CSquare* square = this->GetSquare();
        if (!square || !step)
            return;
        m_changing = true;
        SetSquareTerrain(square, static_cast<int>(*step), this->GetController(), 0, true);
        m_changing = false;
    }

private:
    bool m_changing = false;
};

// Water dries out to swamp, plains, barren land and desert.
struct SDroughtSeq {
    static constexpr EnumTerrain kSteps[] = {kTerrainWater, kTerrainSwamp, kTerrainPlains, kTerrainBarren,
                                             kTerrainDesert};
    const EnumTerrain* Begin() const { return kSteps; }
    int Count() const { return static_cast<int>(std::size(kSteps)); }
    const EnumTerrain* End() const { return Begin() + Count(); }
};

// Whether the square of the spell's target (for a minion, its group's) has the terrain, as kSense asks:
// 1 when it has it, 0 when it has not. Without a square: false.
template <TerrainName kTerrain, int kSense> struct TSpellTerrain {
    bool operator()(CSpell* spell) const {
        CSquare* square = GetSpellTargetSquare(spell);
        if (!square)
            return false;
        return (square->GetTerrainOverride() == kTerrain) == (kSense != 0);
    }
};

// The spell and the minion are not asked; a spell outside a game answers false.
template <class Pred> struct TIsAdapt_void {
    bool operator()(CSpell* spell, YDCreature*) const {
        CGameContext* game = spell ? spell->Game() : nullptr;
        IKSKernel* kernel = game ? game->Kernel() : nullptr;
        return kernel && Pred()(*kernel);
    }
};
