// What differs between the White and Black twins of the searches. Scores
// are always from White's side: White maximises, Black minimises, and a
// window (alpha, beta) means the same for both. Each side has its own
// bound, the one its better moves push (White's alpha, Black's beta), and a
// far bound, the opponent's: a score that reaches it cuts the node off.
//
//   SearchSide<C>::          White                  Black
//   worst                    -INFINITE_SCORE        +INFINITE_SCORE
//   Better(s, best)          s > best               s < best
//   OwnBound(w)              w.alpha                w.beta
//   FarBound(w)              w.beta                 w.alpha
//   PassesOwnBound(s, w)     s > w.alpha            s < w.beta
//   ReachesFarBound(s, w)    s >= w.beta            s <= w.alpha
//   MissesOwnBound(s, w)     s < w.alpha            s > w.beta
//   ScoutWindow(w)           (alpha, alpha + 1)     (beta - 1, beta)
//   FarScoutWindow(w)        (beta - 1, beta)       (alpha, alpha + 1)
//   ShortOfOwnBound(s, w)    w.alpha - s            s - w.beta
//   Mated(ply)               -(MATE - 1000 ply)     MATE - 1000 ply
//   illegal_root_key         -MATE_SCORE            +MATE_SCORE
#pragma once

#include "board/side.h"
#include "search/scores.h"

struct Window {
    int32_t alpha;
    int32_t beta;
};

template <Colour C>
struct SearchSide;

template <>
struct SearchSide<White> {
    static constexpr int32_t worst = -INFINITE_SCORE;         // start value of a node's best score
    static constexpr int32_t illegal_root_key = -MATE_SCORE;  // sorts an illegal root move last
    static constexpr const char* value_error = "ERROR white value ";

    static bool Better(int32_t s, int32_t best) { return s > best; }
    static int32_t& OwnBound(Window& w) { return w.alpha; }
    static int32_t FarBound(const Window& w) { return w.beta; }
    static bool PassesOwnBound(int32_t s, const Window& w) { return s > w.alpha; }
    static bool ReachesFarBound(int32_t s, const Window& w) { return s >= w.beta; }
    // Strictly short of the own bound: a score stored by a node that found
    // nothing better settles a node whose window lies above it.
    static bool MissesOwnBound(int32_t s, const Window& w) { return s < w.alpha; }
    // The one-point windows at the two bounds: the scout searches of the
    // later moves and the null move use the own one, the null move's
    // verification the far one.
    static Window ScoutWindow(const Window& w) { return {w.alpha, w.alpha + 1}; }
    static Window FarScoutWindow(const Window& w) { return {w.beta - 1, w.beta}; }
    // How far a stand-pat score falls short of the own bound.
    static int32_t ShortOfOwnBound(int32_t stand, const Window& w) { return w.alpha - stand; }
    // Score of this side checkmated at ply p.
    static int32_t Mated(uint8_t ply) { return -(MATE_SCORE - 1000 * ply); }
};

template <>
struct SearchSide<Black> {
    static constexpr int32_t worst = INFINITE_SCORE;
    static constexpr int32_t illegal_root_key = MATE_SCORE;
    static constexpr const char* value_error = "ERROR black value ";

    static bool Better(int32_t s, int32_t best) { return s < best; }
    static int32_t& OwnBound(Window& w) { return w.beta; }
    static int32_t FarBound(const Window& w) { return w.alpha; }
    static bool PassesOwnBound(int32_t s, const Window& w) { return s < w.beta; }
    static bool ReachesFarBound(int32_t s, const Window& w) { return s <= w.alpha; }
    static bool MissesOwnBound(int32_t s, const Window& w) { return s > w.beta; }
    static Window ScoutWindow(const Window& w) { return {w.beta - 1, w.beta}; }
    static Window FarScoutWindow(const Window& w) { return {w.alpha, w.alpha + 1}; }
    static int32_t ShortOfOwnBound(int32_t stand, const Window& w) { return stand - w.beta; }
    static int32_t Mated(uint8_t ply) { return MATE_SCORE - 1000 * ply; }
};
