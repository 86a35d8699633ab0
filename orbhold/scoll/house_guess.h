// Guessing the house a collection of cards leans to, from the mana its costs need and the cards per house.
#pragma once

class CCardCollection;

// The house 1..12 whose two mana kinds the collection's costs use most; 0 when no house can be told (no
// cards, or no mana in any cost).
int GuessDeckHouse(const CCardCollection& collection);
