#pragma once

#include <memory>

#include "platform/platform.h"
#include "platform/windows/win_power.h"
#include "platform/windows/win_volume.h"

class WinInput;
class WinSoundPlayer;

// The Windows desktop through Win32: SendInput for keys and the mouse, the window
// manager's calls for windows, CreateProcessW and the shell for program starts,
// PlaySoundW for sounds, Core Audio for the volume, the shutdown privilege for
// power, the Run key for autostart and a named kernel object for the single
// instance guard.
class WindowsPlatform : public Platform {
  public:
    // What a test puts in place of the system's own: the power calls (no test may
    // power off the machine), the volume endpoint (Wine has none that works), the
    // name of the single-instance object.
    struct Parts {
        std::unique_ptr<PowerCalls> power;
        WinVolume::Opener openVolume;
        QString instanceName;
    };
    static Parts systemParts();
    static QString defaultInstanceName();

    WindowsPlatform();
    explicit WindowsPlatform(Parts parts);
    ~WindowsPlatform() override;

    bool claimSingleInstance() override;
    void keyDown(int virtualKey) override;
    void keyUp(int virtualKey) override;
    QPoint cursorPos() override;
    void setCursorPos(QPoint pos) override;
    void mouseDown(MouseButton button) override;
    void mouseUp(MouseButton button) override;
    void releaseAll() override;
    WindowId findWindow(const QString& exactCaption) override;
    QStringList windowCaptions() override;
    void closeWindow(WindowId window) override;
    void minimizeWindow(WindowId window) override;
    void maximizeWindow(WindowId window) override;
    void raiseWindow(WindowId window) override;
    QRect windowRect(WindowId window) override;
    std::uint32_t waveVolume() override;
    void setWaveVolume(std::uint32_t volume) override;
    bool powerOff() override;
    bool reboot() override;
    QString powerFailure() const override { return powerFailure_; }
    bool startCommand(const QString& commandLine) override;
    QString startFailure() const override { return startFailure_; }
    void playSound(const QString& path) override;
    bool writeAutostart(const QString& programPath) override;
    bool deleteAutostart() override;
    bool autostartExists() override;
    QString autostartLocation() override;
    Capabilities capabilities() override;

  private:
    WinInput& input();

    QString instanceName_;
    void* instanceObject_ = nullptr;  // the named mutex, held while this object lives
    std::unique_ptr<WinInput> input_;
    std::unique_ptr<WinSoundPlayer> sound_;
    WinVolume volume_;
    WinVolume::Opener openVolume_;
    WinPower power_;
    QString powerFailure_;
    QString startFailure_;
};
