// A plain Win32 program the backend tests watch: it opens one window with the caption
// it is given and appends to a log file every key and mouse button message the window
// receives, and its rectangle whenever that changes:
//   windows_witness <caption> <log file>   the window, until it is closed
//   windows_witness --touch <file>          writes "started" to the file and ends
//
// Log lines: "keydown 65", "keyup 65", "keydown 37 ext" (a key of the extended part), "ldown 10 20"
// (client coordinates), "lup", "rdown", "rup", "mdown", "mup" likewise, "rect left top right
// bottom", "ready" once the window shows, and "close" when WM_CLOSE arrives. windows.h first: the
// other Win32 headers build on it.
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

std::wstring logPath;

void logLine(const char* format, long a = 0, long b = 0, long c = 0, long d = 0) {
    FILE* log = _wfopen(logPath.c_str(), L"a");
    if (!log) {
        return;
    }
    std::fprintf(log, format, a, b, c, d);
    std::fputc('\n', log);
    std::fclose(log);
}

// A key of the keyboard's extended part (arrows, the block above them...) says so.
void logKey(const char* name, WPARAM key, LPARAM flags) {
    const std::string format = std::string(name) + ((flags >> 24) & 1 ? " %ld ext" : " %ld");
    logLine(format.c_str(), long(key));
}

void logButton(const char* name, LPARAM position) {
    std::string format = std::string(name) + " %ld %ld";
    logLine(format.c_str(), long(short(LOWORD(position))), long(short(HIWORD(position))));
}

void logRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    logLine("rect %ld %ld %ld %ld", r.left, r.top, r.right, r.bottom);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            logKey("keydown", w, l);
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            logKey("keyup", w, l);
            return 0;
        case WM_LBUTTONDOWN:
            logButton("ldown", l);
            return 0;
        case WM_LBUTTONUP:
            logButton("lup", l);
            return 0;
        case WM_RBUTTONDOWN:
            logButton("rdown", l);
            return 0;
        case WM_RBUTTONUP:
            logButton("rup", l);
            return 0;
        case WM_MBUTTONDOWN:
            logButton("mdown", l);
            return 0;
        case WM_MBUTTONUP:
            logButton("mup", l);
            return 0;
        case WM_SIZE:
        case WM_MOVE:
            logRect(window);
            break;
        case WM_CLOSE:
            logLine("close");
            break;  // DefWindowProc destroys the window
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

int touch(const wchar_t* path) {
    FILE* file = _wfopen(path, L"w");
    if (!file) {
        return 1;
    }
    std::fputs("started\n", file);
    std::fclose(file);
    return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (count == 3 && std::wstring(args[1]) == L"--touch") {
        return touch(args[2]);
    }
    if (count != 3) {
        return 2;
    }
    logPath = args[2];
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"QuendaWitness";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, args[1], WS_OVERLAPPEDWINDOW, 100,
                                  100, 320, 240, nullptr, nullptr, instance, nullptr);
    if (!window) {
        return 3;
    }
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    logRect(window);
    logLine("ready");
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    LocalFree(args);
    return 0;
}
