// A small game for tests: the headless world with the tests' kernel and recording presenter, the user's
// settings out of reach, and card data defined for a test:
//
//   CTestWorld world;
//   CGroup* g = world.PlaceGroup(0, {5, 5}, {Swordsman(), Archer(), Monster(3, 10)});
//
// Cells are given in the board view, so that a test reads the same on a red and a blue client.
#pragma once

#include <string>

#include "kestrane/headless/headless_world.h"
#include "kestrane/testing/recording_presenter.h"
#include "kestrane/testing/test_kernel.h"

// The tests' name for the structure that makes the same amount of every kind of mana.
using CTestStructure = CManaStructure;

// Tests never read the user's settings: the private settings folder is there before the kernel.
struct STestWorldParts {
    static bool UsePrivateSettings();

    bool settings = UsePrivateSettings();
    CRecordingPresenter presenter;
    CTestKernel kernel{&presenter};
};

class CTestWorld : private STestWorldParts, public CWorldBuilder {
public:
    explicit CTestWorld(bool localIsRed = true);
    ~CTestWorld();
    CTestWorld(const CTestWorld&) = delete;
    CTestWorld& operator=(const CTestWorld&) = delete;

    CTestKernel& Kernel() { return kernel; }
    CRecordingPresenter& Presenter() { return presenter; }

    // Card data for the card id while the world lives (the card manager is the program's, so the world
    // clears it again when it goes).
    void DefineCard(int id, const std::string& name, int equivalentId = 0);
    // The card sets' data as the build's home folder holds it (card-data cache and spell costs), loaded as
    // the program loads it, while the world lives; false (with the reason) when it cannot be read.
    bool LoadCardSetData(std::string* error = nullptr);

private:
    bool m_definedCards = false;
};
