#pragma once

#include "Synth.h"

// The game's sounds, each made from a fixed seed.
namespace galewright::tools::sounds {

// The game's music: slow major-seventh chords on soft pads over a low root,
// with a quiet arpeggio moving through them; loops back into itself.
Stereo GameMusic();
// The menu's music: darker, slower chords in A minor with a sparse bell
// melody; loops back into itself.
Stereo MenuMusic();
// The storm's wind: gusting, whistling air; a seamless loop.
Stereo Wind();
// The storm's damage: a low roar, debris hiss, knocks and creaking wood; a
// seamless loop.
Stereo Damage();
// A soft wooden tick for a skill button.
Stereo Click();
// A two-note chime for a skill bought.
Stereo Purchase();
// A short whoosh of air for the storm turning.
Stereo Turn();

}  // namespace galewright::tools::sounds
