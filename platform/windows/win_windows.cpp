#include "platform/windows/win_windows.h"

#include <windows.h>

#include <string>

#include "platform/window_captions.h"

namespace WinWindows {

namespace {

HWND handle(Id window) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}

Id idOf(HWND window) {
    return static_cast<Id>(reinterpret_cast<std::uintptr_t>(window));
}

QString captionOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) {
        return QString();
    }
    std::wstring text(std::size_t(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    return QString::fromWCharArray(text.data(), copied);
}

// A handle that was never a window, or no longer is, is left alone.
bool exists(Id window) {
    return window != 0 && IsWindow(handle(window));
}

}  // namespace

Id find(const QString& caption) {
    if (caption.isEmpty()) {
        return 0;
    }
    const std::wstring wanted = caption.toStdWString();
    HWND candidate = FindWindowW(nullptr, wanted.c_str());
    while (candidate && captionOf(candidate) != caption) {
        candidate = FindWindowExW(nullptr, candidate, nullptr, wanted.c_str());
    }
    return idOf(candidate);
}

QStringList visibleCaptions() {
    QStringList captions;
    // EnumWindows walks the top-level windows in Z order, top first.
    EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            if (IsWindowVisible(window)) {
                const QString caption = WindowCaptions::cut(captionOf(window));
                if (!caption.isEmpty()) {
                    reinterpret_cast<QStringList*>(list)->append(caption);
                }
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&captions));
    return captions;
}

void close(Id window) {
    if (exists(window)) {
        PostMessageW(handle(window), WM_CLOSE, 0, 0);
    }
}

void minimize(Id window) {
    if (exists(window)) {
        ShowWindow(handle(window), SW_MINIMIZE);
    }
}

void maximize(Id window) {
    if (exists(window)) {
        ShowWindow(handle(window), SW_SHOWMAXIMIZED);
        SetForegroundWindow(handle(window));
    }
}

// Windows lets only the process of the foreground window (or of the last input) give
// the foreground away. The program acts on a remote's press, which is no input
// Windows knows of, so for the call its thread shares the input state of the
// foreground window's thread, which makes it one that may.
void raise(Id window) {
    if (!exists(window)) {
        return;
    }
    HWND target = handle(window);
    BringWindowToTop(target);
    if (SetForegroundWindow(target)) {
        return;
    }
    const DWORD ours = GetCurrentThreadId();
    const DWORD foreground = GetWindowThreadProcessId(GetForegroundWindow(), nullptr);
    const bool attached =
        foreground != 0 && foreground != ours && AttachThreadInput(ours, foreground, TRUE);
    BringWindowToTop(target);
    SetForegroundWindow(target);
    if (attached) {
        AttachThreadInput(ours, foreground, FALSE);
    }
}

QRect rect(Id window) {
    RECT r{};
    if (!exists(window) || !GetWindowRect(handle(window), &r)) {
        return QRect();
    }
    return QRect(QPoint(int(r.left), int(r.top)),
                 QSize(int(r.right - r.left), int(r.bottom - r.top)));
}

}  // namespace WinWindows
