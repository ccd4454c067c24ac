/*
 * Holds the placement tables for enemy waves and boss escorts, and counts the wave tables. The
 * fifteen private tables are reached through enemyFormations, whose closing null is what
 * enemyFormationCount looks for. In the wave tables the columns never decrease, and the heights
 * come from seven lanes 0.13 apart, from 0.11 to 0.89. The 16th placement closes a column in each
 * of them, so a wave that reads just 16 leaves no column half filled.
 */
#include "EnemyFormations.h"

namespace {

// A table needs exactly twenty entries: one too many would not compile, but a missing one would
// silently become {0, 0}, a placement at height zero. This one opens as a wedge of one, two, then
// three.
constexpr FormationSlot kFormation0[kFormationSlots] = {
    {0, 0.5f}, {1, 0.37f}, {1, 0.63f}, {2, 0.24f}, {2, 0.5f},
    {2, 0.76f}, {3, 0.11f}, {3, 0.5f}, {3, 0.89f}, {4, 0.11f},
    {4, 0.5f}, {4, 0.89f}, {5, 0.24f}, {5, 0.5f}, {5, 0.76f},
    {6, 0.5f}, {7, 0.24f}, {7, 0.5f}, {7, 0.76f}, {8, 0.5f},
};
constexpr FormationSlot kFormation1[kFormationSlots] = {
    {0, 0.11f}, {0, 0.5f}, {0, 0.89f}, {1, 0.24f}, {1, 0.76f},
    {2, 0.11f}, {2, 0.5f}, {2, 0.89f}, {3, 0.24f}, {3, 0.76f},
    {4, 0.11f}, {4, 0.5f}, {4, 0.89f}, {5, 0.24f}, {5, 0.76f},
    {6, 0.5f}, {7, 0.11f}, {7, 0.5f}, {7, 0.89f}, {8, 0.5f},
};
// Pairs mirrored about 0.5 close in from 0.11/0.89 to 0.37/0.63 over columns 0 to 2, and again
// over columns 3 to 5.
constexpr FormationSlot kFormation2[kFormationSlots] = {
    {0, 0.11f}, {0, 0.89f}, {1, 0.24f}, {1, 0.76f}, {2, 0.37f},
    {2, 0.63f}, {3, 0.11f}, {3, 0.89f}, {4, 0.24f}, {4, 0.76f},
    {5, 0.37f}, {5, 0.63f}, {6, 0.11f}, {6, 0.89f}, {7, 0.37f},
    {7, 0.63f}, {8, 0.11f}, {8, 0.89f}, {9, 0.37f}, {9, 0.63f},
};
constexpr FormationSlot kFormation3[kFormationSlots] = {
    {0, 0.37f}, {0, 0.63f}, {1, 0.24f}, {1, 0.5f}, {1, 0.76f},
    {2, 0.11f}, {2, 0.89f}, {2, 0.37f}, {2, 0.63f}, {3, 0.11f},
    {3, 0.89f}, {3, 0.37f}, {3, 0.63f}, {4, 0.24f}, {4, 0.5f},
    {4, 0.76f}, {5, 0.11f}, {5, 0.89f}, {5, 0.37f}, {5, 0.63f},
};
// A solid block: the same four lanes in each of five columns, so the first 16 placements are four
// full columns.
constexpr FormationSlot kFormation4[kFormationSlots] = {
    {0, 0.11f}, {0, 0.89f}, {0, 0.37f}, {0, 0.63f}, {1, 0.11f},
    {1, 0.89f}, {1, 0.37f}, {1, 0.63f}, {2, 0.11f}, {2, 0.89f},
    {2, 0.37f}, {2, 0.63f}, {3, 0.11f}, {3, 0.89f}, {3, 0.37f},
    {3, 0.63f}, {4, 0.11f}, {4, 0.89f}, {4, 0.37f}, {4, 0.63f},
};
constexpr FormationSlot kFormation5[kFormationSlots] = {
    {0, 0.11f}, {0, 0.89f}, {0, 0.37f}, {0, 0.63f}, {1, 0.24f},
    {1, 0.5f}, {1, 0.76f}, {2, 0.11f}, {2, 0.89f}, {2, 0.37f},
    {2, 0.63f}, {3, 0.24f}, {3, 0.5f}, {3, 0.76f}, {4, 0.37f},
    {4, 0.63f}, {5, 0.24f}, {5, 0.76f}, {6, 0.37f}, {6, 0.63f},
};
// A diagonal band, not mirrored about 0.5: it starts at 0.89 in column 0 and has moved to 0.11 by
// column 6.
constexpr FormationSlot kFormation6[kFormationSlots] = {
    {0, 0.89f}, {1, 0.63f}, {1, 0.89f}, {2, 0.37f}, {2, 0.63f},
    {2, 0.89f}, {3, 0.11f}, {3, 0.37f}, {3, 0.63f}, {3, 0.89f},
    {4, 0.11f}, {4, 0.37f}, {4, 0.63f}, {5, 0.11f}, {5, 0.37f},
    {6, 0.11f}, {7, 0.11f}, {7, 0.37f}, {7, 0.63f}, {8, 0.11f},
};
constexpr FormationSlot kFormation7[kFormationSlots] = {
    {0, 0.24f}, {0, 0.5f}, {0, 0.76f}, {1, 0.11f}, {1, 0.89f},
    {1, 0.37f}, {1, 0.63f}, {2, 0.24f}, {2, 0.5f}, {2, 0.76f},
    {3, 0.11f}, {3, 0.89f}, {3, 0.37f}, {3, 0.63f}, {4, 0.37f},
    {4, 0.63f}, {5, 0.11f}, {5, 0.89f}, {5, 0.37f}, {5, 0.63f},
};
constexpr FormationSlot kFormation8[kFormationSlots] = {
    {0, 0.11f}, {0, 0.89f}, {0, 0.37f}, {0, 0.63f}, {1, 0.24f},
    {1, 0.5f}, {1, 0.76f}, {2, 0.24f}, {2, 0.5f}, {2, 0.76f},
    {3, 0.11f}, {3, 0.89f}, {3, 0.37f}, {3, 0.63f}, {4, 0.37f},
    {4, 0.63f}, {5, 0.11f}, {5, 0.89f}, {5, 0.37f}, {5, 0.63f},
};
constexpr FormationSlot kFormation9[kFormationSlots] = {
    {0, 0.37f}, {0, 0.63f}, {1, 0.24f}, {1, 0.76f}, {2, 0.11f},
    {2, 0.89f}, {3, 0.37f}, {3, 0.63f}, {4, 0.24f}, {4, 0.76f},
    {5, 0.11f}, {5, 0.89f}, {6, 0.11f}, {6, 0.89f}, {6, 0.37f},
    {6, 0.63f}, {7, 0.11f}, {7, 0.89f}, {7, 0.37f}, {7, 0.63f},
};
// The first twelve placements equal those of kFormation9; the two tables part from column 6 on.
constexpr FormationSlot kFormation10[kFormationSlots] = {
    {0, 0.37f}, {0, 0.63f}, {1, 0.24f}, {1, 0.76f}, {2, 0.11f},
    {2, 0.89f}, {3, 0.37f}, {3, 0.63f}, {4, 0.24f}, {4, 0.76f},
    {5, 0.11f}, {5, 0.89f}, {6, 0.37f}, {6, 0.63f}, {7, 0.24f},
    {7, 0.76f}, {8, 0.24f}, {8, 0.76f}, {9, 0.11f}, {9, 0.89f},
};
constexpr FormationSlot kFormation11[kFormationSlots] = {
    {0, 0.11f}, {0, 0.89f}, {0, 0.63f}, {1, 0.11f}, {1, 0.89f},
    {1, 0.37f}, {2, 0.11f}, {2, 0.89f}, {2, 0.63f}, {3, 0.11f},
    {3, 0.89f}, {3, 0.37f}, {4, 0.11f}, {4, 0.89f}, {4, 0.37f},
    {4, 0.63f}, {5, 0.11f}, {5, 0.89f}, {5, 0.37f}, {5, 0.63f},
};
constexpr FormationSlot kFormation12[kFormationSlots] = {
    {0, 0.24f}, {0, 0.5f}, {0, 0.76f}, {1, 0.11f}, {1, 0.5f},
    {1, 0.89f}, {2, 0.24f}, {2, 0.5f}, {2, 0.76f}, {3, 0.11f},
    {3, 0.5f}, {3, 0.89f}, {4, 0.37f}, {4, 0.63f}, {5, 0.11f},
    {5, 0.89f}, {6, 0.37f}, {6, 0.63f}, {7, 0.11f}, {7, 0.89f},
};
constexpr FormationSlot kFormation13[kFormationSlots] = {
    {0, 0.24f}, {0, 0.76f}, {1, 0.11f}, {1, 0.89f}, {2, 0.37f},
    {2, 0.63f}, {3, 0.11f}, {3, 0.89f}, {4, 0.37f}, {4, 0.63f},
    {5, 0.11f}, {5, 0.89f}, {6, 0.37f}, {6, 0.63f}, {7, 0.11f},
    {7, 0.89f}, {8, 0.37f}, {8, 0.63f}, {9, 0.11f}, {9, 0.89f},
};
constexpr FormationSlot kFormation14[kFormationSlots] = {
    {0, 0.37f}, {0, 0.63f}, {1, 0.24f}, {1, 0.76f}, {2, 0.37f},
    {2, 0.63f}, {3, 0.11f}, {3, 0.89f}, {4, 0.37f}, {4, 0.63f},
    {5, 0.24f}, {5, 0.76f}, {6, 0.11f}, {6, 0.89f}, {7, 0.24f},
    {7, 0.76f}, {8, 0.11f}, {8, 0.89f}, {9, 0.24f}, {9, 0.76f},
};

} // namespace

// A new table is counted only when it is listed before nullptr, since the count stops at the first
// null.
const FormationSlot* const enemyFormations[] = {
    kFormation0, kFormation1, kFormation2, kFormation3, kFormation4, kFormation5, kFormation6, kFormation7,
    kFormation8, kFormation9, kFormation10, kFormation11, kFormation12, kFormation13, kFormation14,
    kFormation13, kFormation14, nullptr,
};

// The lambda runs on the first call alone, and later calls return the stored result. n stops on
// the null entry's own index, so 17 means that indexes 0 to 16 are valid.
int enemyFormationCount() {
    static const int count = [] {
        int n = 0;
        while (enemyFormations[n] != nullptr) ++n;
        return n;
    }();
    return count;
}

// Columns lie six escort widths apart, so with an escort 50 wide column 12 is 600 from the start.
// The pairs alternate between 0.11/0.89 and 0.175/0.825; the ninth entry has no partner.
const FormationSlot escortFormation[kEscortFormationSlots] = {
    {0, 0.11f}, {0, 0.89f}, {6, 0.175f}, {6, 0.825f}, {12, 0.11f},
    {12, 0.89f}, {18, 0.175f}, {18, 0.825f}, {24, 0.11f},
};
