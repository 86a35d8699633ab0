// Taking a potent back: the kernel refunds it, its target lets go of it and the journal gets the take-back.
// It lives with the kernel so that the kernel's own take-backs (a mana kind running short) and the services'
// run the same code.
#pragma once

class CSpell;

void TakeBackPotent(CSpell* spell);
