/*
 * Implements the Platform interface on Win32, mostly by forwarding each call to a helper for
 * input, windows, volume, power, command starts, sounds or autostart. Parts gathers what a caller
 * can put in place of the system's own, and the default constructor fills it from systemParts. The
 * input and sound helpers are created on first use, the volume keeps its endpoint from its first
 * read or write, and a named mutex held in instanceObject_ until destruction guards the single
 * instance. capabilities() asks the window station, the power privilege, the autostart key and a
 * fresh volume endpoint which abilities are missing.
 */
#include "platform/windows/windows_platform.h"

#include <cstdio>
#include <string>

#include "platform/windows/win_autostart.h"
#include "platform/windows/win_error.h"
#include "platform/windows/win_input.h"
#include "platform/windows/win_sound.h"
#include "platform/windows/win_start.h"
#include "platform/windows/win_windows.h"

#include <windows.h>

WindowsPlatform::Parts WindowsPlatform::systemParts() {
    return {systemPowerCalls(), openDefaultEndpointVolume, defaultInstanceName()};
}

// In the session's own namespace: each user logged on runs a copy of their own.
QString WindowsPlatform::defaultInstanceName() {
    return QStringLiteral("Local\\Quenda.SingleInstance");
}

WindowsPlatform::WindowsPlatform() : WindowsPlatform(systemParts()) {}

// The opener is copied twice: volume_ opens with it on first use, and openVolume_ keeps it for the
// probes of capabilities().
WindowsPlatform::WindowsPlatform(Parts parts)
    : instanceName_(std::move(parts.instanceName)),
      volume_(parts.openVolume),
      openVolume_(parts.openVolume),
      power_(std::move(parts.power)) {}

WindowsPlatform::~WindowsPlatform() {
    if (instanceObject_) {
        CloseHandle(instanceObject_);
    }
}

// The object lives as long as a handle to it is open: it goes with the process
// however the process ends, so no stale guard can keep the program from starting.
bool WindowsPlatform::claimSingleInstance() {
    // A second claim by the same object keeps the handle it already holds.
    if (instanceObject_) {
        return true;
    }
    const std::wstring name = instanceName_.toStdWString();
    HANDLE object = CreateMutexW(nullptr, FALSE, name.c_str());
    // Read before any other call can overwrite it: CreateMutexW returns a valid handle even when
    // the name already exists, and only the last error tells the two cases apart.
    const DWORD error = GetLastError();
    if (object && error == ERROR_ALREADY_EXISTS) {
        // Our handle to the other copy's mutex is closed so that it does not keep that object
        // alive.
        CloseHandle(object);
        return false;
    }
    if (object) {
        instanceObject_ = object;
        return true;
    }
    // Made by another copy with rights that do not let us open it: that copy runs.
    if (error == ERROR_ACCESS_DENIED) {
        return false;
    }
    // Any other error is only reported: the program goes on running without a guard rather than
    // refuse to start.
    std::fprintf(stderr, "quenda: %s: %s; not checking for another copy\n",
                 instanceName_.toLocal8Bit().constData(),
                 systemErrorText(error).toLocal8Bit().constData());
    return true;
}

WinInput& WindowsPlatform::input() {
    // Created by the first key, mouse or cursor call.
    if (!input_) {
        input_ = std::make_unique<WinInput>();
    }
    return *input_;
}

void WindowsPlatform::keyDown(int virtualKey) {
    input().key(virtualKey, true);
}

void WindowsPlatform::keyUp(int virtualKey) {
    input().key(virtualKey, false);
}

QPoint WindowsPlatform::cursorPos() {
    return input().position();
}

void WindowsPlatform::setCursorPos(QPoint pos) {
    input().moveTo(pos);
}

// Left, and any value outside the three cases, maps to the left button.
static WinInput::Button winButton(Platform::MouseButton button) {
    switch (button) {
        case Platform::MouseButton::Right:
            return WinInput::Button::Right;
        case Platform::MouseButton::Middle:
            return WinInput::Button::Middle;
        case Platform::MouseButton::Left:
            break;
    }
    return WinInput::Button::Left;
}

void WindowsPlatform::mouseDown(MouseButton button) {
    input().button(winButton(button), true);
}

void WindowsPlatform::mouseUp(MouseButton button) {
    input().button(winButton(button), false);
}

void WindowsPlatform::releaseAll() {
    // Without a WinInput nothing has been pressed through it, so there is nothing to release and
    // none is created.
    if (input_) {
        input_->releaseAll();
    }
}

Platform::WindowId WindowsPlatform::findWindow(const QString& exactCaption) {
    return WinWindows::find(exactCaption);
}

QStringList WindowsPlatform::windowCaptions() {
    return WinWindows::visibleCaptions();
}

void WindowsPlatform::closeWindow(WindowId window) {
    WinWindows::close(window);
}

void WindowsPlatform::minimizeWindow(WindowId window) {
    WinWindows::minimize(window);
}

void WindowsPlatform::maximizeWindow(WindowId window) {
    WinWindows::maximize(window);
}

void WindowsPlatform::raiseWindow(WindowId window) {
    WinWindows::raise(window);
}

QRect WindowsPlatform::windowRect(WindowId window) {
    return WinWindows::rect(window);
}

std::uint32_t WindowsPlatform::waveVolume() {
    return volume_.read();
}

void WindowsPlatform::setWaveVolume(std::uint32_t volume) {
    volume_.write(volume);
}

bool WindowsPlatform::powerOff() {
    // request answers with a reason on failure and empty text on success; the reason stays for
    // powerFailure() until the next request.
    powerFailure_ = power_.request(WinPower::Action::PowerOff);
    return powerFailure_.isEmpty();
}

bool WindowsPlatform::reboot() {
    powerFailure_ = power_.request(WinPower::Action::Reboot);
    return powerFailure_.isEmpty();
}

bool WindowsPlatform::startCommand(const QString& commandLine) {
    // Cleared first because startCommandLine writes a reason only when nothing started, so a
    // success leaves it empty.
    startFailure_.clear();
    return startCommandLine(commandLine, &startFailure_);
}

void WindowsPlatform::playSound(const QString& path) {
    // The sound player is likewise made on first use and kept for later sounds.
    if (!sound_) {
        sound_ = std::make_unique<WinSoundPlayer>();
    }
    sound_->play(path);
}

bool WindowsPlatform::writeAutostart(const QString& programPath) {
    return WinAutostart::write(programPath);
}

bool WindowsPlatform::deleteAutostart() {
    return WinAutostart::remove();
}

bool WindowsPlatform::autostartExists() {
    return WinAutostart::exists();
}

QString WindowsPlatform::autostartLocation() {
    return WinAutostart::location();
}

namespace {

// A service, or a program started in a window station of its own, has no desktop
// that the user sees: its input and window calls reach nobody.
QString noVisibleDesktop() {
    USEROBJECTFLAGS flags{};
    HWINSTA station = GetProcessWindowStation();
    // If the station or its flags cannot be read, the desktop is taken as visible and no refusal
    // is given.
    if (station && GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr) &&
        !(flags.dwFlags & WSF_VISIBLE)) {
        return QStringLiteral("the program runs in a window station the user does not see");
    }
    return QString();
}

Capabilities::Ability abilityUnless(const QString& refusal) {
    // An empty refusal yields a default Ability; anything else gives one marked missing with that
    // reason.
    return refusal.isEmpty() ? Capabilities::Ability{} : Capabilities::missing(refusal);
}

}  // namespace

// The volume is asked of a fresh endpoint, so that what the user is told holds now.
Capabilities WindowsPlatform::capabilities() {
    Capabilities can;
    can.listWindows = abilityUnless(noVisibleDesktop());
    // Synthesised input needs the same visible desktop, so it shares the window listing's answer.
    can.synthesiseInput = can.listWindows;
    can.powerOff = abilityUnless(power_.privilegeRefusal());
    can.writeAutostart = abilityUnless(WinAutostart::writeRefusal());
    WinVolume probe(openVolume_);
    // read() opens the probe's endpoint and leaves failure() empty only when every call worked.
    // The probe and its COM reference go when the function returns, and volume_'s own endpoint is
    // untouched.
    probe.read();
    can.volume = abilityUnless(probe.failure());
    return can;
}
