/*
 * Expands the header's root list into the explicit instantiations its extern declarations refer
 * to.
 */
#include "kestrane/spells/_support/espell.h"

#define KS_DEFINE_SPELL_ROOT(Base, s, t) template class ESpell<Base, s, t>;
KS_SPELL_ROOTS(KS_DEFINE_SPELL_ROOT)
#undef KS_DEFINE_SPELL_ROOT
