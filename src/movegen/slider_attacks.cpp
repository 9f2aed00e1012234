#include "movegen/slider_attacks.h"

#include <bit>

bool slider_tables_filled = false;

namespace {

// A piece on the last square of a ray blocks nothing behind it.
template <Direction D>
Bitboard RayWithoutLastSquare(uint8_t s) {
    const Bitboard ray = RayTable<D>()[s];
    if (!ray) return 0;
    return ray & ~bit_mask[rising<D> ? HighestSquare(ray) : LowestSquare(ray)];
}

}  // namespace

#if defined(MORVANE_PEXT_INDEX)

namespace {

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
std::array<uint16_t, rook_entry_count> rook_attack_entries;
std::array<uint16_t, bishop_entry_count> bishop_attack_entries;

void FillSliderTables() {
    if (slider_tables_filled) return;
    slider_tables_filled = FillTable(RookDirections{}, rook_attack_table, rook_attack_entries) &&
                           FillTable(BishopDirections{}, bishop_attack_table, bishop_attack_entries);
}

#else

namespace {

// Every occupancy of a square's blocking squares (enumerated by the
// carry-rippler, from none to all) goes to its entry, which must be empty
// or hold the same attacks: an entry shared by two occupancies that attack
// differently would be a wrong lookup, and fails the fill.
template <Direction... Ds, size_t N>
bool FillTable(Directions<Ds...>, const uint64_t (&magics)[64], MagicSquare (&squares)[64],
               std::array<Bitboard, N>& entries) {
    uint32_t next = 0;
    for (uint8_t s = 0; s < 64; ++s) {
        MagicSquare& m = squares[s];
        m.blocking = (RayWithoutLastSquare<Ds>(s) | ...);
        m.magic = magics[s];
        m.shift = MagicShift<magic_kind>(std::popcount(m.blocking));
        m.entries = entries.data() + next;
        const uint32_t count = uint32_t{1} << std::popcount(m.blocking);
        if (next + count > N) return false;
        Bitboard occupied = 0;
        do {
            const Bitboard attacks = (AttacksAlong<Ds>(s, occupied) | ...);
            Bitboard& entry = entries[next + TableIndex(m, occupied)];
            if (entry != 0 && entry != attacks) return false;  // every slider attacks a square at least
            entry = attacks;
            occupied = (occupied - m.blocking) & m.blocking;
        } while (occupied != 0);
        next += count;
    }
    return next == N;
}

}  // namespace

MagicSquare rook_magic[64], bishop_magic[64];
std::array<Bitboard, rook_entry_count> rook_magic_entries;
std::array<Bitboard, bishop_entry_count> bishop_magic_entries;

void FillSliderTables() {
    if (slider_tables_filled) return;
    slider_tables_filled =
        FillTable(RookDirections{}, MagicConstants<magic_kind>::rook, rook_magic, rook_magic_entries) &&
        FillTable(BishopDirections{}, MagicConstants<magic_kind>::bishop, bishop_magic, bishop_magic_entries);
}

#endif
