#pragma once

#include "stream_qt.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>

#include <windows.h>

// The witness program in a process of its own: a window with the caption given, which
// logs every key and mouse button message it receives (tests/windows/witness.cpp).
class WitnessProcess {
  public:
    // Starts it and waits until its window shows.
    explicit WitnessProcess(const QString& caption);
    ~WitnessProcess();  // ends it if it still runs
    WitnessProcess(const WitnessProcess&) = delete;
    WitnessProcess& operator=(const WitnessProcess&) = delete;

    bool ready() const { return window_ != nullptr; }
    HWND window() const { return window_; }
    std::uint64_t id() const { return std::uint64_t(reinterpret_cast<std::uintptr_t>(window_)); }
    // Every line logged so far.
    QStringList log() const;
    // Waits until the log holds the line (or a line starting so), up to `ms`.
    bool waitForLine(const QString& line, int ms = 5000) const;
    bool waitForExit(int ms = 5000) const;

    // The witness program, built beside the test.
    static QString program();

  private:
    QTemporaryDir folder_;
    QString logPath_;
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

// Calls `done` every 20 ms until it is true or `ms` have passed; its last answer.
template <typename Done>
bool waitUntil(Done done, int ms = 5000) {
    for (int waited = 0; waited < ms; waited += 20) {
        if (done()) {
            return true;
        }
        Sleep(20);
    }
    return done();
}
