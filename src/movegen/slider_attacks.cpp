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

// One ray's share of a square's entries: every occupancy of the ray's
// blocking squares and what the slider attacks along the ray with it.
struct RayOccupancies {
    Bitboard occupied[64];
    Bitboard attacks[64];
    uint32_t count;
};

template <Direction D>
RayOccupancies OccupanciesAlong(uint8_t s) {
    RayOccupancies r{};
    const Bitboard blocking = RayWithoutLastSquare<D>(s);
    Bitboard occupied = 0;  // every subset, from none to all (the carry-rippler)
    do {
        r.occupied[r.count] = occupied;
        r.attacks[r.count++] = AttacksAlong<D>(s, occupied);
        occupied = (occupied - blocking) & blocking;
    } while (occupied != 0);
    return r;
}

// Every occupancy of the square's blocking squares, made of one occupancy
// of each ray from `ray` on (with what the rays before chose), goes to its
// entry, which must be empty or hold the same attacks: an entry shared by
// two occupancies that attack differently would be a wrong lookup, and
// fails the fill. The attacks are each ray's, worked out once per ray
// occupancy, so that the fill stays short as the program starts.
template <size_t RAYS>
bool PlaceEntries(const MagicSquare& m, Bitboard* entries, const RayOccupancies (&rays)[RAYS], size_t ray,
                  Bitboard occupied, Bitboard attacks) {
    const RayOccupancies& r = rays[ray];
    for (uint32_t k = 0; k < r.count; ++k) {
        if (ray + 1 < RAYS) {
            if (!PlaceEntries(m, entries, rays, ray + 1, occupied | r.occupied[k], attacks | r.attacks[k])) {
                return false;
            }
            continue;
        }
        const Bitboard all = attacks | r.attacks[k];
        Bitboard& entry = entries[TableIndex(m, occupied | r.occupied[k])];
        if (entry != 0 && entry != all) return false;  // every slider attacks a square at least
        entry = all;
    }
    return true;
}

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
        const RayOccupancies rays[] = {OccupanciesAlong<Ds>(s)...};
        if (!PlaceEntries(m, entries.data() + next, rays, 0, 0, 0)) return false;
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
