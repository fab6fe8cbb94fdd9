#include "platform/windows/win_input.h"

#include <windows.h>

#include <algorithm>

bool WinInput::isExtendedKey(int virtualKey) {
    switch (virtualKey) {
        case VK_RCONTROL:
        case VK_RMENU:
        case VK_INSERT:
        case VK_DELETE:
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
        case VK_NUMLOCK:
        case VK_DIVIDE:
        case VK_SNAPSHOT:
        case VK_CANCEL:
        case VK_LWIN:
        case VK_RWIN:
        case VK_APPS:
            return true;
        default:
            // The browser, volume and media keys.
            return virtualKey >= VK_BROWSER_BACK && virtualKey <= VK_LAUNCH_APP2;
    }
}

void WinInput::sendKey(int virtualKey, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = WORD(virtualKey);
    // Programs that read the scan code (games, remote desktops) get the one of the key.
    input.ki.wScan = WORD(MapVirtualKeyW(UINT(virtualKey), MAPVK_VK_TO_VSC));
    input.ki.dwFlags =
        (down ? 0 : KEYEVENTF_KEYUP) | (isExtendedKey(virtualKey) ? KEYEVENTF_EXTENDEDKEY : 0);
    SendInput(1, &input, sizeof input);
}

void WinInput::key(int virtualKey, bool down) {
    if (virtualKey <= 0 || virtualKey > 0xFE) {
        return;  // no virtual key
    }
    if (down) {
        heldKeys_.push_back(virtualKey);
    } else {
        const auto pressed = std::find(heldKeys_.rbegin(), heldKeys_.rend(), virtualKey);
        if (pressed != heldKeys_.rend()) {
            heldKeys_.erase(std::next(pressed).base());
        }
    }
    sendKey(virtualKey, down);
}

void WinInput::sendButton(Button button, bool down) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    switch (button) {
        case Button::Left:
            input.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
            break;
        case Button::Right:
            input.mi.dwFlags = down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
            break;
        case Button::Middle:
            input.mi.dwFlags = down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
            break;
    }
    SendInput(1, &input, sizeof input);
}

void WinInput::button(Button button, bool down) {
    heldButtons_.erase(std::remove(heldButtons_.begin(), heldButtons_.end(), button),
                       heldButtons_.end());
    if (down) {
        heldButtons_.push_back(button);
    }
    sendButton(button, down);
}

// SetCursorPos places the pointer on the exact pixel (SendInput's absolute moves are
// scaled to 0..65535 and round) and the window under it gets its mouse move all the
// same.
void WinInput::moveTo(QPoint screenPosition) {
    SetCursorPos(screenPosition.x(), screenPosition.y());
}

QPoint WinInput::position() const {
    POINT point{};
    if (!GetCursorPos(&point)) {
        return {};
    }
    return {int(point.x), int(point.y)};
}

// The buttons first: a click happens inside the modifiers held around it.
void WinInput::releaseAll() {
    for (auto button = heldButtons_.rbegin(); button != heldButtons_.rend(); ++button) {
        sendButton(*button, false);
    }
    heldButtons_.clear();
    for (auto key = heldKeys_.rbegin(); key != heldKeys_.rend(); ++key) {
        sendKey(*key, false);
    }
    heldKeys_.clear();
}
