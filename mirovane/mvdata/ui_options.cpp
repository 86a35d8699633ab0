/*
 * Reads two interface switches, each counting as off when unset.
 */
#include "mirovane/mvdata/ui_options.h"

#include "pombrel/ptdata/registry.h"

bool AnimationEnabled() {
    return IsOptionsOptionSet("Animation", 0);
}

bool SoundEnabled() {
    return IsOptionsOptionSet("Sound", 0);
}
