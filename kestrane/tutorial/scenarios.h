// The tutorial's scenario spells. A scenario board names its spell by id; when the board's first turn
// begins the spell is cast on the world for the neutral player: it sets its board up and shows its
// instruction pages. Each time a later turn commences it judges its task (the retry box on failure) and
// names the board to load next: the same scenario again or the following one.
#pragma once

#include <string>
#include <vector>

#include "kestrane/spells/_base/spell.h"
#include "platform/core/geometry.h"

inline constexpr int kFirstScenarioId = 8193;
inline constexpr int kLastScenarioId = 8199;

class BScenario : public CSpell {
public:
    explicit BScenario(CPlayer* owner);
    ~BScenario() override;

    // Event 85: once the scenario is over, the board to load next ("scenario%d.map").
    void AlterScenarioString(std::string* text) override;
    // Event 86: while the instruction pages are open, the overlay picture ("labels\scenario%d.bm_").
    void AlterLabelString(std::string* text) override;

    virtual int GetScenarioNumber() const = 0;
    // The task is judged at the first commencement after the board was loaded.
    virtual bool IsScenarioOver() const { return true; }
    virtual bool IsObjectiveMet() = 0;

    const std::string& GetFailureText() const { return m_failure; }
    bool IsOverlayShown() const { return m_boardSaved; }

protected:
    // The objective in the message line, the overlay, the pages; the player may leave the tutorial there.
    void ShowInstructions(const std::vector<std::string>& pages, const std::string& objective,
                          const std::string& failure);
    // The square of a cell in the board's own orientation.
    CSquare* SquareAt(CPoint cell) const;
    CGroup* GroupAt(CPoint cell) const;
    // The group at the cell, or an assertion when there is none.
    CGroup* SetUpGroupAt(CPoint cell) const;

private:
    // 0 the same scenario again, 1 the following one.
    int RetryOrNext_();
    void ShowOverlay_();
    void RestoreBoard_();

    bool m_boardSaved = false;
    std::string m_failure;
};

// The local player's income of a mana kind.
int LocalManaIncome(IKSKernel* kernel, int manaKind);

// The scenario's place of the instruction dialog, by scenario number (0 for none).
CPoint ScenarioDialogOffset(int number);

// Registers the seven scenario creators as helpers 8193 to 8199.
void RegisterScenarios();
