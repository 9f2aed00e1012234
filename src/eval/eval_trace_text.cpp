/*
 * Writes an evaluation trace two ways, as an aligned text table and as one line of JSON, both
 * walking the terms in the same order. `Append` formats each piece through a fixed 256-byte buffer
 * onto the output string. `EvalJsonOfFen` joins the FEN check, the trace and the JSON into one
 * call and returns an error object when the text is rejected.
 */
#include "eval/eval_trace_text.h"

#include <cstdarg>
#include <cstdio>

#include "eval/phase.h"

namespace {

struct TermName {
    const char* key;    // for scripts
    const char* label;  // for people
    bool by_phase;      // its value depends on the side's phase form
};

// Rows are read by casting the index to `EvalTerm`, so the entries must follow the enum's order,
// one per term.
constexpr TermName term_names[TERM_COUNT] = {
    {"material", "material", false},
    {"king_square", "king square", true},
    {"king_shelter", "king shelter", true},
    {"pawn_squares", "pawn squares", true},
    {"pawn_free_file", "pawns, own file free", false},
    {"pawn_free_neighbours", "pawns, next files free", false},
    {"passed_pawns", "passed pawns", true},
    {"doubled_pawns", "doubled pawns", false},
    {"knights", "knights", false},
    {"bishops", "bishops", false},
    {"rook_files", "rook file reach", false},
};

[[gnu::format(printf, 2, 3)]] void Append(std::string& out, const char* format, ...) {
    char line[256];
    va_list arguments;
    va_start(arguments, format);
    const int n = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    // Output longer than the buffer is cut to 255 characters: a result of n = 300 appends 255. A
    // negative result, meaning a format error, appends nothing.
    if (n > 0) out.append(line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n) : sizeof line - 1);
}

const char* ColourName(Colour c) { return c == White ? "white" : "black"; }
const char* FormName(bool endgame) { return endgame ? "end" : "middle"; }

}  // namespace

std::string EvalTraceTable(const EvalTrace& t) {
    std::string out;
    Append(out, "%-30s %8s %8s %8s\n", "term", "White", "Black", "balance");
    for (int i = 0; i < TERM_COUNT; ++i) {
        const EvalTerm term = static_cast<EvalTerm>(i);
        const TermName& name = term_names[i];
        // Phase-dependent rows get " *", which points to the phase block printed below the totals.
        const std::string label = std::string(name.label) + (name.by_phase ? " *" : "");
        Append(out, "%-30s %8d %8d %8d\n", label.c_str(), static_cast<int>(t.terms[term][White]),
               static_cast<int>(t.terms[term][Black]), static_cast<int>(TermBalance(t, term)));
    }
    // A width of 48 plus the space puts the number 49 characters in. That is where the balance
    // column starts in the rows above (30+1+8+1+8+1), so the totals line up under it.
    Append(out, "%-48s %8d\n", "positional (all but material)", static_cast<int>(t.positional));
    Append(out, "%-48s %8d\n", "total, White's view", static_cast<int>(t.total_white));
    Append(out, "%-48s %8d\n", t.side_to_move == White ? "total, side to move (White)" : "total, side to move (Black)",
           static_cast<int>(t.total_side_to_move));
    Append(out, "\n%-30s %8s %8s\n", "* by phase", "White", "Black");
    Append(out, "%-30s %8u %8u\n", "non-pawn material", static_cast<unsigned>(t.non_pawn_material[White]),
           static_cast<unsigned>(t.non_pawn_material[Black]));
    Append(out, "%-30s %8s %8s\n", "form of kings and pawns", FormName(t.endgame_form[White]),
           FormName(t.endgame_form[Black]));
    // The limit printed is the one the evaluation uses, so the text follows any change to it.
    Append(out,
           "A side's kings and pawns take their endgame form once the opponent's\n"
           "non-pawn material is %u or less.\n",
           static_cast<unsigned>(endgame_limit));
    return out;
}

std::string EvalTraceJson(const EvalTrace& t) {
    std::string out = "{\"terms\":[";
    for (int i = 0; i < TERM_COUNT; ++i) {
        const EvalTerm term = static_cast<EvalTerm>(i);
        const TermName& name = term_names[i];
        // Every term object after the first is preceded by a comma, so the array needs no
        // trimming.
        Append(out, "%s{\"term\":\"%s\",\"label\":\"%s\",\"by_phase\":%s,\"white\":%d,\"black\":%d,\"balance\":%d}",
               i == 0 ? "" : ",", name.key, name.label, name.by_phase ? "true" : "false",
               static_cast<int>(t.terms[term][White]), static_cast<int>(t.terms[term][Black]),
               static_cast<int>(TermBalance(t, term)));
    }
    // This opens the "phase" object, which the "}" at the start of the closing line shuts.
    Append(out, "],\"phase\":{\"endgame_limit\":%u", static_cast<unsigned>(endgame_limit));
    for (const Colour c : {White, Black}) {
        Append(out, ",\"%s\":{\"non_pawn_material\":%u,\"form\":\"%s\"}", ColourName(c),
               static_cast<unsigned>(t.non_pawn_material[c]), FormName(t.endgame_form[c]));
    }
    Append(out, "},\"positional\":%d,\"total_white\":%d,\"side_to_move\":\"%s\",\"total_side_to_move\":%d}",
           static_cast<int>(t.positional), static_cast<int>(t.total_white), ColourName(t.side_to_move),
           static_cast<int>(t.total_side_to_move));
    return out;
}

std::string EvalJsonOfFen(const char* fen) {
    // The trace is read only after `TraceFen` returns nullptr, when it has been set.
    EvalTrace trace;
    // The rejection line from the FEN check becomes the error object's text.
    if (const char* problem = TraceFen(fen, trace)) return std::string("{\"error\":\"") + problem + "\"}";
    return EvalTraceJson(trace);
}
