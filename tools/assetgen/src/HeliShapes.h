// How one helicopter frame is drawn. Every machine is drawn facing right in a
// box 100 units wide; the caller scales it to its size and mirrors enemies.
#pragma once
#include "Paint.h"

namespace assetgen {

enum class Family {
    Utility,  // round cabin, bubble cockpit, skids
    Gunship,  // slim attack helicopter with stub wings and pods
    Scout,    // glass bubble with an open tail truss
    Tandem,   // long transport with two rotors
    Civil,    // smooth cabin with a ducted tail rotor
    Boss,     // large armoured gunship
    Mine,     // floating spiked mine
    Car,      // flying car with a roof rotor and hover jets
    Snake,    // serpent with a rotor on its back
    Hema,     // river-horse rotorcraft
    Raza,     // angular razor craft with a spinning saw
};

struct HeliLook {
    Family family = Family::Utility;
    Color body;
    Color accent;
    int variant = 0;     // detail choice within a family
    bool heavy = false;  // "big" bosses: a second rotor, more armour
};

// Height of the box (in units, for 100 units of width) of a family.
double boxHeight(Family f);
// Draws frame `phase` of `count` into a 100 x boxHeight unit box at the origin.
void drawHeli(cairo_t* cr, const HeliLook& look, int phase, int count);

} // namespace assetgen
