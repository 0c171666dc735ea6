// The shared table state and the deck functions every game deals with.
#include "table/deck.h"

#include "platform/pc.h"

// Cards are handled as numbers, 0 meaning none: initcards maps 1 to 52 to suit and rank, a shuffle
// puts 1 to count in random order, and select deals from the front.
cardrec cards[53];
placerec place[140];
int pile[53];
int hand[53];
int count, source, disgard, top, suit, player, pan, mark, pointerplace;
int score[4];

void initcards() {
    cards[0] = {0, 0};
    for (int k = 1; k <= 52; k++) {
        // Without this case card 13 would come out as suit 2, rank 0.
        if (k % 13 == 0) {
            cards[k].suit = k / 13;
            cards[k].number = king;
        } else {
            cards[k].suit = k / 13 + 1;
            cards[k].number = k % 13;
        }
    }
    for (int i = 0; i <= 52; i++) pile[i] = 0;
    top = 0;
    mark = 0;
    pan = 0;
}

void shuffle(int card_order[], int deck[]) {
    shufflewith(card_order, deck, pc::next_random);
}

void shufflewith(int card_order[], int deck[], int (*next)()) {
    int n = count;
    for (int i = 0; i < n; i++) deck[i] = i + 1;
    int y = n - 1;
    for (int x = 0; x < n; x++) {
        long r = next();
        // Scales 0 to 32767 onto the y + 1 cards left: 32767 with 52 left gives index 51.
        int z = (int)((r * (y + 1)) / 32768);
        card_order[x] = deck[z];
        // Closes the gap, so no card is drawn twice.
        for (int i = z; i < y; i++) deck[i] = deck[i + 1];
        y--;
    }
}

int select(int card_order[]) {
    int r = card_order[0];
    for (int i = 0; i <= 50; i++) card_order[i] = card_order[i + 1];
    card_order[51] = 0;
    return r;
}

int value(int x) {
    if (x > 10) return 10;
    if (x == 1) return 11;
    return x; // 2 to 10 count their number, 0 counts 0
}
