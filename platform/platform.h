#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/capabilities.h"

// Everything the program asks of the desktop. The contract follows the Windows
// calls the program was designed around; each backend does the same job with its
// own system's facility.
class Platform {
  public:
    using WindowId = std::uint64_t;  // 0: no window

    virtual ~Platform() = default;

    // Single-instance guard: true for the first copy; the claim lasts for the life
    // of this object.
    virtual bool claimSingleInstance() = 0;
    // Why the claim could not tell whether another copy runs (this one then runs
    // unchecked, and the user should know); empty when it could.
    virtual QString singleInstanceUnchecked() const { return QString(); }

    // Virtual-key codes (VK_*) pressed or released, as keybd_event.
    virtual void keyDown(int virtualKey) = 0;
    virtual void keyUp(int virtualKey) = 0;

    virtual QPoint cursorPos() = 0;
    virtual void setCursorPos(QPoint pos) = 0;
    enum class MouseButton { Left, Right, Middle };
    virtual void mouseDown(MouseButton button) = 0;
    virtual void mouseUp(MouseButton button) = 0;
    // Releases every button and then every key pressed here and not released yet,
    // last pressed first, and gives back what the keys borrowed from the keyboard map:
    // the end of the program leaves the desktop with nothing held, however it comes.
    virtual void releaseAll() = 0;

    // Top-level windows.
    virtual WindowId findWindow(const QString& exactCaption) = 0;
    // Visible top-level captions in Z order, top first, at most 127 characters each.
    virtual QStringList windowCaptions() = 0;
    virtual void closeWindow(WindowId window) = 0;
    virtual void minimizeWindow(WindowId window) = 0;
    virtual void maximizeWindow(WindowId window) = 0;
    virtual void raiseWindow(WindowId window) = 0;
    virtual QRect windowRect(WindowId window) = 0;

    // Wave volume: left channel in the low 16 bits, right in the high 16 bits.
    // Returns 0 and does nothing where unsupported.
    virtual std::uint32_t waveVolume() = 0;
    virtual void setWaveVolume(std::uint32_t volume) = 0;
    // Whether the last waveVolume() or setWaveVolume() reached the output; false
    // when no sound server answered, so a 0 read then is no volume.
    virtual bool volumeReached() const { return true; }

    // Power off and restart: false when the system refused; powerFailure() then
    // gives its reason.
    virtual bool powerOff() = 0;
    virtual bool reboot() = 0;
    virtual QString powerFailure() const { return {}; }
    // Whether the last refused request went unanswered in time rather than
    // refused: the system may still carry it out.
    virtual bool powerUnanswered() const { return false; }

    // Starts a program command line or opens a document; false when nothing started,
    // startFailure() then gives the reason.
    virtual bool startCommand(const QString& commandLine) = 0;
    virtual QString startFailure() const { return {}; }
    // Hears of a start that was made but failed later (the desktop's opener found
    // nothing to open the document with): the command line and the reason, from the
    // event loop, once the failure is known. Empty: no one hears.
    using LateStartFailure = std::function<void(const QString& commandLine, const QString& reason)>;
    virtual void setLateStartFailureListener(LateStartFailure listener) { (void)listener; }
    // Plays a sound file without waiting; a new sound replaces the one playing.
    virtual void playSound(const QString& path) = 0;

    // Start with the session.
    virtual bool writeAutostart(const QString& programPath) = 0;
    virtual bool deleteAutostart() = 0;  // false when there was no entry
    virtual bool autostartExists() = 0;
    // Where the entry lives, for messages; empty where it has no file of its own.
    virtual QString autostartLocation() { return QString(); }

    // What works on this desktop; a backend that can do everything need not say.
    virtual Capabilities capabilities() { return {}; }
};

// The backend for the system the program runs on; one that can do nothing, saying
// why, where the program has no backend.
std::unique_ptr<Platform> createPlatform();
