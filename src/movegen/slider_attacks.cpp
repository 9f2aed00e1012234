#include "movegen/slider_attacks.h"

#include <bit>

bool slider_tables_filled = false;

#if defined(MORVANE_SLIDER_TABLES)

namespace {

// A piece on the last square of a ray blocks nothing behind it.
template <Direction D>
Bitboard RayWithoutLastSquare(uint8_t s) {
    const Bitboard ray = RayTable<D>()[s];
    if (!ray) return 0;
    return ray & ~bit_mask[rising<D> ? HighestSquare(ray) : LowestSquare(ray)];
}

// An entry is the OR of each ray's part, and a ray's part depends on the
// occupancy of that ray's own blocking squares alone (six at most), so the
// parts are worked out once per ray occupancy and each entry only looks
// them up: the tables fill as the program starts, and this keeps that short.
template <Direction... Ds, size_t N>
bool FillTable(Directions<Ds...>, SliderTable& table, std::array<uint16_t, N>& entries) {
    constexpr size_t RAYS = sizeof...(Ds);
    uint32_t next = 0;
    for (uint8_t s = 0; s < 64; ++s) {
        const Bitboard ray_blockers[RAYS] = {RayWithoutLastSquare<Ds>(s)...};
        table.blockers[s] = 0;
        for (const Bitboard blockers : ray_blockers) table.blockers[s] |= blockers;
        table.lines[s] = lines_of<Directions<Ds...>>[s];
        table.offset[s] = next;
        const uint64_t count = uint64_t{1} << std::popcount(table.blockers[s]);
        if (next + count > N) return false;

        uint16_t parts[RAYS][64];
        size_t ray = 0;
        const auto fill_parts = [&]<Direction D>() {
            const uint64_t ray_count = uint64_t{1} << std::popcount(ray_blockers[ray]);
            for (uint64_t k = 0; k < ray_count; ++k) {
                const Bitboard occupied = _pdep_u64(k, ray_blockers[ray]);
                parts[ray][k] = static_cast<uint16_t>(_pext_u64(AttacksAlong<D>(s, occupied), table.lines[s]));
            }
            ++ray;
        };
        (fill_parts.template operator()<Ds>(), ...);

        for (uint64_t i = 0; i < count; ++i) {
            const Bitboard occupied = _pdep_u64(i, table.blockers[s]);
            uint16_t entry = 0;
            for (size_t r = 0; r < RAYS; ++r) entry |= parts[r][_pext_u64(occupied, ray_blockers[r])];
            entries[next + i] = entry;
        }
        next += static_cast<uint32_t>(count);
    }
    return next == N;
}

}  // namespace

SliderTable rook_attack_table, bishop_attack_table;
std::array<uint16_t, 102400> rook_attack_entries;
std::array<uint16_t, 5248> bishop_attack_entries;

void FillSliderTables() {
    if (slider_tables_filled) return;
    slider_tables_filled = FillTable(RookDirections{}, rook_attack_table, rook_attack_entries) &&
                           FillTable(BishopDirections{}, bishop_attack_table, bishop_attack_entries);
}

#else

void FillSliderTables() { slider_tables_filled = true; }

#endif
