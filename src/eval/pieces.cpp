#include "eval/pieces.h"

#include "board/geometry.h"
#include "board/side.h"
#include "eval/tables.h"
#include "movegen/slider_attacks.h"

uint8_t RookFileMobility(uint8_t s, Bitboard occupied, Bitboard own) {
    // Up and down to the first piece, that piece's square included; the
    // own-colour mask then takes it out again if it is ours.
    return static_cast<uint8_t>(BitCount(SliderAttacks(Directions<NORTH, SOUTH>{}, s, occupied) & ~own));
}
