// The kernel of a world played without the program's window (a driven client's seeded world, the tutorial's
// game): the players are named as told, the commencement is its game start's (a world without one begins no
// game), the edge goes to the player the rules name and the way back only marks the kernel as leaving. A
// structure's mana choice adds nothing to the player's pool here.
#pragma once

#include <cstdint>
#include <string>

#include "kestrane/world/magedlg.h"

class CGameStart;

class CHeadlessKernel : public CMageDlg {
public:
    explicit CHeadlessKernel(IKSUI* ui) : CMageDlg(ui) {}
    ~CHeadlessKernel() override { Reset(); }

    void SetStart(CGameStart* start) { m_start = start; }

    CSquare* GetSquareAtPixel(CPoint) override { return nullptr; }
    void SetPlayerInfo(int index, const std::string& name, int house) override;
    void Commence(uint32_t seed) override;
    void SetEdgePlayer(CPlayer* player) override;
    int GetMapKind() override { return 0; }
    void ReturnToLobby() override;
    bool IsReturnDeferred() override { return false; }

private:
    CGameStart* m_start = nullptr;
};
