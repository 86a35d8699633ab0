#include "kestrane/testing/test_spells.h"

template class TTestSpell<ESpell<YDCreatureSpell, 3, 3>>;
template class TTestSpell<ESpell<CSpell, 3, 16>>;
template class TTestSpell<ESpell<CSpell, 3, 64>>;
template class TTestSpell<ESpell<CSpell, 3, 128>>;
template class TTestSpell<ESpell<CInfectiousCreatureSpell, 3, 12>>;
