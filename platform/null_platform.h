/*
 * Answers the Platform contract on a system with no backend. Actions do nothing and queries answer
 * zero or empty; the power, start and autostart requests return false. The reason given to the
 * constructor is the failure text for power and start, and the reason every capability is missing.
 */
#pragma once

#include "platform/platform.h"

// The backend of a system the program has none for: every action does nothing and
// every question says why, so the editor and the reception still work.
class NullPlatform : public Platform {
  public:
    explicit NullPlatform(QString reason) : reason_(std::move(reason)) {}

    // True, so the program runs as the first copy; singleInstanceUnchecked keeps the base's empty
    // answer.
    bool claimSingleInstance() override { return true; }
    void keyDown(int) override {}
    void keyUp(int) override {}
    QPoint cursorPos() override { return {}; }
    void setCursorPos(QPoint) override {}
    void mouseDown(MouseButton) override {}
    void mouseUp(MouseButton) override {}
    void releaseAll() override {}
    // 0 is the contract's value for no window.
    WindowId findWindow(const QString&) override { return 0; }
    QStringList windowCaptions() override { return {}; }
    void closeWindow(WindowId) override {}
    void minimizeWindow(WindowId) override {}
    void maximizeWindow(WindowId) override {}
    void raiseWindow(WindowId) override {}
    QRect windowRect(WindowId) override { return {}; }
    std::uint32_t waveVolume() override { return 0; }
    void setWaveVolume(std::uint32_t) override {}
    bool powerOff() override { return false; }
    bool reboot() override { return false; }
    // A refused power-off or reboot reports the constructor's reason, as startFailure does below.
    QString powerFailure() const override { return reason_; }
    bool startCommand(const QString&) override { return false; }
    QString startFailure() const override { return reason_; }
    void playSound(const QString&) override {}
    bool writeAutostart(const QString&) override { return false; }
    bool deleteAutostart() override { return false; }
    bool autostartExists() override { return false; }
    Capabilities capabilities() override {
        // One missing ability built from the reason fills all five fields, so each part the
        // program checks reports the same cause.
        const Capabilities::Ability none = Capabilities::missing(reason_);
        return {none, none, none, none, none};
    }

  private:
    QString reason_;
};
