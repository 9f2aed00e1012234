/*
 * Generates the captures of side C, with every opponent piece as a possible victim.
 */
#include "movegen/captures.h"

#include "movegen/capture_gen.h"

template <Colour C>
void GenerateCaptures(MoveList& list, const Position& p) {
    // Every opponent piece is a victim here.
    GenerateCapturesOf<C>(list, p, Occupancy<Opponent<C>>(p));
}

template void GenerateCaptures<White>(MoveList&, const Position&);
template void GenerateCaptures<Black>(MoveList&, const Position&);
