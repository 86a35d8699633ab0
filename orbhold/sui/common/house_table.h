// The twelve houses of the house-selection dialog: each with its hot rectangle, its portrait and its
// assignment picture, and whether it can still be chosen in this run (a house for which an automatic deck
// could not be built is greyed out until the program ends). One table for the whole run.
#pragma once

#include <memory>

#include "platform/core/geometry.h"

class CDIB;

struct SHouseEntry {
    int house = 0;
    CRect hot; // in the dialog's pixels
    std::unique_ptr<CDIB> portrait;
    std::unique_ptr<CDIB> assignment;
    bool selectable = true;
};

// Entry 0 stands for no house; 1 to 12 the houses.
SHouseEntry& GetHouseEntry(int house);
// Loads the missing pictures of houses 1 to 12 ("deck\house\nation-portrait-<Nation>.jpg" and
// "deck\house\house-assign-<House>.jpg"; a missing file raises a box); answers how many it loaded.
int LoadHouseImages();
// Frees every picture; answers how many it freed.
int ReleaseHouseImages();
// Makes every house selectable again (tests; a real run never does).
void ResetHouseSelectionForTest();
