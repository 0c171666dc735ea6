// The rule sets of Solitaire's solver as the parameter of a test that goes over all four.
#pragma once
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace kwtest {

// A rule set of the solver: the draw and the turn-overs allowed (-1 without a limit), as a
// parameter of the tests that go over all four the game has.
struct solrules {
    int draw, redeals;
};
inline void PrintTo(const solrules& r, std::ostream* os) {
    *os << "draw " << r.draw << ", turn-overs " << r.redeals;
}
// The four: drawing one and three without a limit, and the betting mode's one pass drawing one
// and three passes drawing three.
inline auto everyruleset() {
    return ::testing::Values(solrules{1, -1}, solrules{3, -1}, solrules{1, 0}, solrules{3, 2});
}
// A test's name for the rule set: draw1NoLimit, draw3Passes3 and so on.
inline std::string solrulesname(const ::testing::TestParamInfo<solrules>& row) {
    return "draw" + std::to_string(row.param.draw) +
           (row.param.redeals < 0 ? std::string("NoLimit")
                                  : "Passes" + std::to_string(row.param.redeals + 1));
}

} // namespace kwtest
