#include "movegen/slider_attacks.h"

#if defined(__BMI2__)

#include <bit>

namespace {

// The squares a slider on s attacks along ray D: the empty ones and the
// nearest blocker.
template <Direction D>
Bitboard AttacksAlong(uint8_t s, Bitboard occupied) {
    const int b = NearestBlocker<D>(s, occupied);
    return b < 0 ? RayTable<D>()[s] : EmptyAlongRay<D>(s, occupied) | bit_mask[b];
}

// A piece on the last square of a ray blocks nothing behind it.
template <Direction D>
Bitboard RayWithoutLastSquare(uint8_t s) {
    const Bitboard ray = RayTable<D>()[s];
    if (!ray) return 0;
    return ray & ~bit_mask[rising<D> ? HighestSquare(ray) : LowestSquare(ray)];
}

template <Direction... Ds, size_t N>
bool FillTable(Directions<Ds...>, SliderTable& table, std::array<uint16_t, N>& entries) {
    uint32_t next = 0;
    for (uint8_t s = 0; s < 64; ++s) {
        table.blockers[s] = (RayWithoutLastSquare<Ds>(s) | ...);
        table.lines[s] = lines_of<Directions<Ds...>>[s];
        table.offset[s] = next;
        const uint64_t count = uint64_t{1} << std::popcount(table.blockers[s]);
        if (next + count > N) return false;
        for (uint64_t i = 0; i < count; ++i) {
            const Bitboard occupied = _pdep_u64(i, table.blockers[s]);
            entries[next + i] = static_cast<uint16_t>(_pext_u64((AttacksAlong<Ds>(s, occupied) | ...), table.lines[s]));
        }
        next += static_cast<uint32_t>(count);
    }
    return next == N;
}

}  // namespace

SliderTable rook_attack_table, bishop_attack_table;
std::array<uint16_t, 102400> rook_attack_entries;
std::array<uint16_t, 5248> bishop_attack_entries;

// True when both tables came out exactly the size reserved for them.
extern const bool slider_tables_filled = FillTable(RookDirections{}, rook_attack_table, rook_attack_entries) &&
                                         FillTable(BishopDirections{}, bishop_attack_table, bishop_attack_entries);

#endif
