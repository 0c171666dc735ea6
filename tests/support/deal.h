// How many random numbers a program draws before its deal (the opening uses some), found from
// the first cards the deal gave.
#pragma once
#include <vector>

#include "platform/pc.h"
#include "table/table.h"

namespace kwtest {

// The count k after which seeding with `seed`, drawing k numbers and shuffling 52 cards gives
// `first` as the first cards of the order; -1 when no count up to 20000 does.
inline int draws_before(unsigned seed, const std::vector<int>& first) {
    for (int k = 0; k < 20000; k++) {
        pc::seed_random(seed);
        for (int i = 0; i < k; i++) pc::next_random();
        int order[52], spare[52];
        count = 52;
        shuffle(order, spare);
        if (std::vector<int>(order, order + first.size()) == first) return k;
    }
    return -1;
}

} // namespace kwtest
