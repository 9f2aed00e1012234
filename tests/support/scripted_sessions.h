// The scripted sessions: whole inputs whose replies and exit code a build
// of the engine must give exactly as the Linux engine gives them (the nps
// figures aside). The Windows driver runs them over Windows pipes; the
// release checks and the WebAssembly checks run them through other ways of
// starting the engine. Portable: no platform header.
#pragma once

#include <cstdint>
#include <string>

struct Scripted {
    const char* name;
    std::string input;
    // Replies where the Windows text mode must differ from the Linux engine,
    // with LF line ends; nullptr: the Linux engine's replies.
    const char* windows_output;
    int windows_exit_code;
};

// Noise for the malformed-input case: no line of it may start a search,
// quit, resize the table or set a position, and no byte of it is Ctrl-Z,
// which ends text-mode input on Windows only.
inline std::string Noise() {
    std::string noise;
    uint32_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1103515245u + 12345u;
        char c = static_cast<char>(state >> 24);
        if (c == 'g' || c == 'q' || c == 's' || c == 'p' || c == '\x1a') c = 'x';
        noise.push_back(c);
    }
    return noise + "\nisready\n";
}

inline std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

inline const Scripted kScripted[] = {
    // The dispatcher.
    {"end_of_input_exits_0", "", nullptr, 0},
    {"uci_identifies", "uci\n", nullptr, 0},
    {"second_uci_answers_the_same", "uci\nuci\n", nullptr, 0},
    {"isready", "isready\n", nullptr, 0},
    {"last_line_without_line_feed", "isready", nullptr, 0},
    {"crlf_line_ends", "uci\r\nisready\r\n", nullptr, 0},
    {"empty_line_is_unknown", "\n", nullptr, 0},
    {"trailing_space_is_unknown", "uci \nisready \nquit \n", nullptr, 0},
    {"commands_are_case_sensitive", "UCI\nIsready\nQuit\n", nullptr, 0},
    {"quit_exits_1_silently", "quit\nisready\n", nullptr, 0},
    {"silent_commands", "debug on\nponderhit\nstop\ndebug \nucinewgame\n", nullptr, 0},
    {"debug_alone_is_unknown", "debug\n", nullptr, 0},
    {"position_without_space_is_unknown", "position\n", nullptr, 0},
    {"setoption_other_option_is_silent", "uci\nsetoption name Ponder value true\nisready\n", nullptr, 0},
    {"setoption_hash_resizes", "uci\nsetoption name Hash value 16\nisready\n", nullptr, 0},
    {"setoption_before_uci_is_fatal", "setoption name Hash value 16\nisready\n", nullptr, 0},
    {"unknown_then_known", "hello\nisready\n", nullptr, 0},
    {"nul_byte_ends_the_command", std::string("isready\0junk\n", 13), nullptr, 0},
    {"longest_line_is_dispatched", std::string(65535, 'x') + "\nisready\n", nullptr, 0},
    {"over_long_line_ends_the_engine", std::string(65536, 'x') + "\nisready\n", nullptr, 0},
    {"arbitrary_bytes_never_crash", Noise(), nullptr, 0},
    // Text mode: the C runtime turns the CR LF into LF before the line
    // reader drops a CR before the LF, so a stray CR there goes too.
    {"cr_before_crlf_is_dropped_by_text_mode", "isready\r\r\n", "readyok \n\n", 0},
    // Text mode: Ctrl-Z is the end of input, as in any Windows console program.
    {"ctrl_z_ends_input_in_text_mode", "isready\n\x1a\nisready\n", "readyok \n\n", 0},
    // Positions and searches.
    {"go_depth_3_after_moves", "uci\nposition startpos moves e2e4 e7e5 g1f3\ngo depth 3\nisready\n", nullptr, 0},
    {"bare_go_searches_one_ply", "uci\nposition startpos\ngo\n", nullptr, 0},
    {"any_go_prefix_starts_a_search", "uci\nposition startpos moves d2d4\ngone\n", nullptr, 0},
    {"go_before_uci", "position startpos moves d2d4 d7d5\ngo depth 2\n", nullptr, 0},
    {"promotion_is_spelt_with_its_letter", "uci\nposition fen 8/4P1k1/8/8/8/8/8/4K3 w - - 0 1\ngo depth 3\n", nullptr,
     0},
    {"castling_moves_from_fen",
     "uci\nposition fen r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1 moves e1g1 e8c8\ngo depth 3\n", nullptr, 0},
    {"mate_score", "uci\nposition fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\ngo depth 3\n", nullptr, 0},
    {"black_to_move_and_new_game",
     "uci\nposition startpos moves e2e4\ngo depth 3\nucinewgame\nposition startpos moves e2e4\ngo depth 3\n", nullptr,
     0},
    {"long_game_history", "uci\nposition startpos moves " + Repeat("g1f3 g8f6 f3g1 f6g8 ", 260) + "\ngo depth 3\n",
     nullptr, 0},
    {"searchmoves_restricts_the_root",
     "uci\nposition fen 4k3/4r3/8/3q4/8/8/3QB3/4K3 w - - 0 1\ngo depth 5 searchmoves e2d3 zz99 e1f1 e1f2\n"
     "go depth 3 searchmoves e2d3\n",
     nullptr, 0},
    {"multipv_three_lines_then_one",
     "uci\nsetoption name MultiPV value 3\nposition startpos moves e2e4 e7e5\ngo depth 5\n"
     "go depth 3 searchmoves g1f3 b1c3\nsetoption name MultiPV value 0\ngo depth 2\n"
     "setoption name MultiPV value 1\ngo depth 3\n",
     nullptr, 0},
    // Malformed commands: warnings or silence, never a crash.
    {"bad_move_texts", "uci\nposition startpos moves e2e5 zz99 e2\ngo depth 2\n", nullptr, 0},
    {"garbage_fen", "uci\nposition fen xyz/ppp 9 9 9\ngo depth 2\n", nullptr, 0},
    {"empty_board_fen", "uci\nposition fen 8/8/8/8/8/8/8/8 w - - 0 1\ngo depth 2\n", nullptr, 0},
    {"missing_fen", "uci\nposition fen \ngo depth 1\nposition \ngo depth 1\n", nullptr, 0},
    {"garbage_go_limits", "uci\nposition startpos\ngo depth abc\ngo depth\ngo wtime\ngo movestogo 40 winc x depth 2\n",
     nullptr, 0},
};
