// The kernel's side of a potent the local player casts from the hand: the card (its target bound already)
// joins the local player's potent orders and its controller pays its current cost; taking it back leaves
// the orders with a refund. Both mark the card's published state. False when the orders refuse.
#pragma once

class CMageDlg;
class CSpell;

bool CastPotentIntoOrders(CMageDlg& kernel, CSpell* spell);
bool UncastPotentFromOrders(CMageDlg& kernel, CSpell* spell);
