// Where the enemies of a wave and the boss's escorts appear.
//
// A formation is a list of (column, height) placements: the column is a
// multiple of the wave's spacing to the right of the wave's start, the height a
// fraction of the visible height. A wave reads the first 16 (wave 1) or 20
// (wave 2) placements of the formation it draws.
#pragma once

struct FormationSlot {
    float column;
    float height;
};

constexpr int kFormationSlots = 20;

// Seventeen references to fifteen formations, ended by a null reference; the
// last two repeat formations 13 and 14 so those are drawn twice as often.
extern const FormationSlot* const enemyFormations[];

// Number of references before the null one (17), counted once.
int enemyFormationCount();

// Placements of the boss escorts; the column is a multiple of the escort's own
// scaled width. Nine pairs: the last escort of a launch may take the pair after
// its own.
constexpr int kEscortFormationSlots = 9;
extern const FormationSlot escortFormation[kEscortFormationSlots];
