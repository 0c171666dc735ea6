// Cards by suit and rank, for every test: card(Suit::hearts, 7) is the seven of hearts as the
// games number it in cards[] (1 to 52), solver_card(Suit::hearts, 7) the same card as the solver
// keeps it (0 to 51). The suit has a type of its own, so card(7, Suit::hearts) and a suit given
// as a plain number (the game's own `hearts` among them) do not compile.
#pragma once
#include <cstdint>

namespace kwtest {

enum class Suit { clubs = 1, diamonds, hearts, spades };

// The games' number: the clubs Ace to King 1 to 13, then the diamonds, the hearts, the spades.
constexpr int card(Suit s, int rank) {
    return (int(s) - 1) * 13 + rank;
}
// The solver's number: the same order from 0.
constexpr std::uint8_t solver_card(Suit s, int rank) {
    return std::uint8_t(card(s, rank) - 1);
}

// The games' number of a card as the solver keeps it.
constexpr int game_card(std::uint8_t solver) {
    return solver + 1;
}

} // namespace kwtest
