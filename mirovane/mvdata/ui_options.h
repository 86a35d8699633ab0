// The player's interface options of the "Options" section, read afresh each time they are asked.
#pragma once

// "Animation" (default off).
bool AnimationEnabled();
// "Sound" (default off).
bool SoundEnabled();
