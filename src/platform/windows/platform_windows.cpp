// The Windows console platform: the engine runs as a console program that a
// GUI starts with pipes, or by hand in a console window.
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "platform/platform.h"

namespace {

// Console mode flags that would queue window-resize and mouse events among
// the keystrokes; the engine only cares about typed lines.
constexpr DWORD WINDOW_INPUT_MODE = 0x0008;
constexpr DWORD MOUSE_INPUT_MODE = 0x0010;

// Set up on the first poll and kept for the life of the process.
struct InputState {
    bool set_up;
    HANDLE handle;
    bool is_pipe;  // anything that is not a console: a pipe, a file, a null device
};

InputState input_state;

void SetUpInput() {
    input_state.set_up = true;
    input_state.handle = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    input_state.is_pipe = !GetConsoleMode(input_state.handle, &mode);
    if (input_state.is_pipe) return;
    SetConsoleMode(input_state.handle, mode & ~(WINDOW_INPUT_MODE | MOUSE_INPUT_MODE));
    // Whatever was typed before the first search began is thrown away, so a
    // stray key press cannot be taken for a command line.
    FlushConsoleInputBuffer(input_state.handle);
}

// Under wine, a Linux program that starts the engine hands it a Linux pipe
// (or socket, or terminal) as standard input. PeekNamedPipe fails on it
// every time, whether bytes are waiting or not, and the read that a failed
// query leads to would block the search until the next line came. Such an input is put behind a Windows pipe at
// start-up: a thread copies every byte across, the C runtime's standard input reads the Windows pipe, and PeekNamedPipe
// answers for that one. Consoles, Windows pipes and files are read directly, as before.
constexpr DWORD RELAY_PIPE_BYTES = 65536;

struct Relay {
    HANDLE source;  // the original standard input
    HANDLE sink;    // the write end of the Windows pipe
};

Relay relay;

// Copies until the source ends or fails; closing the sink then gives the
// engine's reads the end of input once the bytes before it are read.
DWORD WINAPI RelayInput(void*) {
    char buffer[4096];
    DWORD got = 0;
    bool open = true;
    while (open && ReadFile(relay.source, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        for (DWORD put = 0, written = 0; open && put < got; put += written) {
            open = WriteFile(relay.sink, buffer + put, got - put, &written, nullptr) != 0;
        }
    }
    CloseHandle(relay.sink);
    CloseHandle(relay.source);
    return 0;
}

// True for an input that only a relay can query without blocking: not a
// console, refused by PeekNamedPipe for another reason than a closed pipe
// (the end of input), and not a disk file (whose reads never wait).
bool NeedsRelay(HANDLE input) {
    if (input == nullptr || input == INVALID_HANDLE_VALUE) return false;
    DWORD mode = 0;
    DWORD bytes = 0;
    if (GetConsoleMode(input, &mode)) return false;
    if (PeekNamedPipe(input, nullptr, 0, nullptr, &bytes, nullptr)) return false;
    if (GetLastError() == ERROR_BROKEN_PIPE) return false;
    return GetFileType(input) != FILE_TYPE_DISK;
}

// Any failure before the switch leaves standard input as it was.
void StartRelay() {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (!NeedsRelay(input)) return;
    const HANDLE self = GetCurrentProcess();
    HANDLE read_end = nullptr;
    if (!DuplicateHandle(self, input, self, &relay.source, 0, FALSE, DUPLICATE_SAME_ACCESS)) return;
    if (!CreatePipe(&read_end, &relay.sink, nullptr, RELAY_PIPE_BYTES)) {
        CloseHandle(relay.source);
        return;
    }
    // Suspended until standard input reads the pipe: a relay that never runs
    // can still be dropped.
    const HANDLE thread = CreateThread(nullptr, 0, RelayInput, nullptr, CREATE_SUSPENDED, nullptr);
    const int fd = thread != nullptr ? _open_osfhandle(reinterpret_cast<intptr_t>(read_end), _O_RDONLY | _O_TEXT) : -1;
    if (fd < 0 || _dup2(fd, 0) != 0) {
        if (thread != nullptr) {
            TerminateThread(thread, 0);
            CloseHandle(thread);
        }
        if (fd >= 0) _close(fd);
        else CloseHandle(read_end);
        CloseHandle(relay.sink);
        CloseHandle(relay.source);
        return;
    }
    // Descriptor 0 now holds its own handle of the read end; the text mode
    // came with it, so CR LF and Ctrl-Z read as before.
    _close(fd);
    SetStdHandle(STD_INPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(0)));
    ResumeThread(thread);
    CloseHandle(thread);
}

}  // namespace

// Text mode is the C runtime's default for the standard streams, so replies
// end in CR LF and CR LF input arrives as LF; only the buffers go. Nothing
// has been read yet, so a relay can still take over standard input.
void InitStreams() {
    StartRelay();
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stdin, nullptr, _IONBF, 0);
}

uint32_t InputAvailable() {
    if (!input_state.set_up) SetUpInput();
    if (input_state.is_pipe) {
        DWORD bytes = 0;
        // A failed peek (typically the GUI closed its end) must still lead to
        // a read, which then sees the end of input.
        if (!PeekNamedPipe(input_state.handle, nullptr, 0, nullptr, &bytes, nullptr)) return 1;
        return bytes;
    }
    DWORD events = 0;
    GetNumberOfConsoleInputEvents(input_state.handle, &events);
    // A single pending event is usually the key-up of the Enter that started
    // the search, not the beginning of a new line.
    return events > 1 ? events : 0;
}

// The C runtime's clock() counts wall time on Windows, in milliseconds
// since the process started (CLOCKS_PER_SEC is 1000 there).
int64_t ClockMs() { return static_cast<int64_t>(std::clock()) * 1000 / CLOCKS_PER_SEC; }

int SilenceOutput() {
    std::fflush(stdout);
    const int saved = _dup(1);
    const int null = _open("NUL", _O_WRONLY);
    _dup2(null, 1);
    _close(null);
    return saved;
}

void RestoreOutput(int saved) {
    std::fflush(stdout);
    _dup2(saved, 1);
    _close(saved);
}
