#include "eval/pieces.h"


#include "board/geometry.h"
#include "board/side.h"
#include "eval/tables.h"

uint8_t RookFileMobility(uint8_t s, Bitboard occupied, Bitboard own) {
    // Cutting a ray at its first blocker b leaves the squares up to and
    // including b; the own-colour mask then takes b out again if it is ours.
    // A ray without a blocker is cut at a sentinel square whose own ray is
    // empty (h8 going up, a1 going down), which leaves it whole; when the
    // sentinel is a real blocker, its ray is empty all the same.
    const Bitboard up = ray_north[s] ^ ray_north[LowestSquare((ray_north[s] & occupied) | bit_mask[63])];
    const Bitboard down = ray_south[s] ^ ray_south[HighestSquare((ray_south[s] & occupied) | bit_mask[0])];
    return static_cast<uint8_t>(BitCount((up | down) & ~own));
}
