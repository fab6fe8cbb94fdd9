/*
 * Stands in for the desktop. Each action hands record a line naming the call and its arguments,
 * and each answer comes from a field set beforehand. The queries cursorPos, findWindow,
 * windowCaptions, windowRect, waveVolume and autostartExists record nothing. The cursor, the
 * volume and the autostart flag change with the actions, so later answers follow them.
 */
#include "platform/fake/fake_platform.h"

namespace {

QString buttonName(Platform::MouseButton button) {
    switch (button) {
        case Platform::MouseButton::Left:
            return QStringLiteral("left");
        case Platform::MouseButton::Right:
            return QStringLiteral("right");
        case Platform::MouseButton::Middle:
            return QStringLiteral("middle");
    }
    // A value outside the three enumerators gives an empty name, so the recorded line ends after
    // "mouseDown " or "mouseUp ".
    return QString();
}

}  // namespace

bool FakePlatform::claimSingleInstance() {
    record(QStringLiteral("claimSingleInstance"));
    return singleInstanceFree;
}

void FakePlatform::keyDown(int virtualKey) {
    record(QStringLiteral("keyDown %1").arg(virtualKey));
}

void FakePlatform::keyUp(int virtualKey) {
    record(QStringLiteral("keyUp %1").arg(virtualKey));
}

QPoint FakePlatform::cursorPos() {
    return cursor;
}

void FakePlatform::setCursorPos(QPoint pos) {
    record(QStringLiteral("setCursorPos %1 %2").arg(pos.x()).arg(pos.y()));
    // Updated after recording, so the next cursorPos reads back this position.
    cursor = pos;
}

void FakePlatform::mouseDown(MouseButton button) {
    record(QStringLiteral("mouseDown ") + buttonName(button));
}

void FakePlatform::mouseUp(MouseButton button) {
    record(QStringLiteral("mouseUp ") + buttonName(button));
}

void FakePlatform::releaseAll() {
    record(QStringLiteral("releaseAll"));
}

Platform::WindowId FakePlatform::findWindow(const QString& exactCaption) {
    // A caption not in the map gives window id 0.
    return windows.value(exactCaption, 0);
}

QStringList FakePlatform::windowCaptions() {
    return captions;
}

void FakePlatform::closeWindow(WindowId window) {
    record(QStringLiteral("closeWindow %1").arg(window));
}

void FakePlatform::minimizeWindow(WindowId window) {
    record(QStringLiteral("minimizeWindow %1").arg(window));
}

void FakePlatform::maximizeWindow(WindowId window) {
    record(QStringLiteral("maximizeWindow %1").arg(window));
}

void FakePlatform::raiseWindow(WindowId window) {
    record(QStringLiteral("raiseWindow %1").arg(window));
}

QRect FakePlatform::windowRect(WindowId window) {
    return rects.value(window);
}

std::uint32_t FakePlatform::waveVolume() {
    return volume;
}

void FakePlatform::setWaveVolume(std::uint32_t value) {
    record(QStringLiteral("setWaveVolume %1").arg(value));
    // With volumeAnswers false the call is still recorded but waveVolume keeps the old value.
    if (volumeAnswers) {
        volume = value;
    }
}

bool FakePlatform::powerOff() {
    record(QStringLiteral("powerOff"));
    // Any non-empty powerRefusal makes both powerOff and reboot fail; the text itself is not used
    // here.
    return powerRefusal.isEmpty();
}

bool FakePlatform::reboot() {
    record(QStringLiteral("reboot"));
    return powerRefusal.isEmpty();
}

bool FakePlatform::startCommand(const QString& commandLine) {
    record(QStringLiteral("startCommand ") + commandLine);
    return startRefusal.isEmpty();
}

void FakePlatform::playSound(const QString& path) {
    record(QStringLiteral("playSound ") + path);
}

bool FakePlatform::writeAutostart(const QString& programPath) {
    record(QStringLiteral("writeAutostart ") + programPath);
    // A refused write leaves autostart as it was.
    if (!autostartWritable) {
        return false;
    }
    autostart = true;
    return true;
}

bool FakePlatform::deleteAutostart() {
    record(QStringLiteral("deleteAutostart"));
    const bool existed = autostart;
    autostart = false;
    // Reports whether there was one to delete: two deletes in a row give true, then false.
    return existed;
}

bool FakePlatform::autostartExists() {
    return autostart;
}
