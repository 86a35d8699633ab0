// Predicates on card ids.
#pragma once

// A predicate on card ids.
class ICardPred {
public:
    virtual ~ICardPred() = default;
    virtual bool Matches(int cardId) const = 0;
};

// True when exactly one of the six mana kinds has an amount above 0 in the card's spell cost.
class SCardMonoCost : public ICardPred {
public:
    bool Matches(int cardId) const override;
};
