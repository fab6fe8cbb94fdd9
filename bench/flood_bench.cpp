// A flood on the receiver's port: the real program in the tray reads a
// pseudo-terminal into which the bench writes random bytes faster than any serial
// receiver sends (a noisy adapter, a wrong device), for some seconds. The bench reads
// the program's resident memory while idle, during the flood and after it, then
// presses a button after a short quiet and times it to its command's effect (a line
// appended to a file).
//
//   flood_bench [seconds] [kB per second] [quiet ms] [window]
//
// 5 s, 240 kB/s and 200 ms unless given; "window" opens the receiver test window
// first (from the tray icon's menu), as a user who looks into a noisy receiver does.
#include <sys/stat.h>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>

#include "program_run.h"
#include "support/rig/pty.h"
#include "support/rig/user.h"
#include "support/rig/x11.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds kStep(10);

double msSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

int linesIn(const QString& path) {
    return int(rig::readFile(path).count('\n'));
}

// The tray icon's menu, its third item.
bool openTestWindow(bench::ProgramRun& run) {
    rig::Desktop& desktop = run.desktop();
    const std::vector<rig::XWindowInfo> icons =
        desktop.x().dockedTrayIcons(QStringLiteral("quenda"));
    if (icons.empty()) {
        return false;
    }
    rig::User user(desktop.environment(), run.home().workDir());
    if (!user.clickToOpen(icons.front().rect.center(), 3)) {
        return false;
    }
    user.keys({"Down", "Down", "Down", "Return"});
    return rig::waitUntil(
        [&] { return !desktop.x().topLevelsTitled(QStringLiteral("Receiver test"), true).empty(); },
        milliseconds(5000));
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 5.0;
    const int kBPerSecond = argc > 2 ? std::max(1, std::atoi(argv[2])) : 240;
    const int quietMs = argc > 3 ? std::max(0, std::atoi(argv[3])) : 200;
    const bool window = argc > 4 && QByteArray(argv[4]) == "window";
    try {
        rig::PseudoTerminal receiver;
        const QString counter = QStringLiteral("/tmp/flood-bench-%1").arg(getpid());
        const QString script = counter + QStringLiteral(".sh");
        rig::writeFile(script, "#!/bin/sh\necho ran >> '" + counter.toUtf8() + "'\n");
        chmod(QFile::encodeName(script).constData(), 0755);
        bench::ProgramRun run(receiver.devicePath(),
                              bench::commandFile(" 41 42 43", "Open", script.toUtf8(), "0"),
                              {"Show command: no", "Pause command: 100"}, int(seconds) + 90);
        if (!run.waitInTray()) {
            std::fprintf(stderr, "the program did not come up in the tray:\n%s\n",
                         run.errors().constData());
            return 1;
        }
        const pid_t pid = run.pid();
        if (window && !openTestWindow(run)) {
            std::fprintf(stderr, "the receiver test window did not open\n");
            return 1;
        }
        // One press first, so the idle figure includes what a command start leaves.
        receiver.send("ABC");
        rig::waitUntil([&] { return linesIn(counter) == 1; }, milliseconds(5000));
        std::this_thread::sleep_for(milliseconds(1500));
        const long idle = bench::residentKb(pid);

        std::mt19937 random(20261213);
        std::uniform_int_distribution<int> byte(0, 255);
        const int perStep = kBPerSecond * 1000 * int(kStep.count()) / 1000;
        long written = 0;
        long peak = idle;
        const Clock::time_point start = Clock::now();
        Clock::time_point next = start;
        Clock::time_point nextSample = start;
        while (msSince(start) < seconds * 1000) {
            QByteArray chunk(perStep, Qt::Uninitialized);
            std::generate(chunk.begin(), chunk.end(), [&] { return char(byte(random)); });
            if (!receiver.send(chunk)) {
                throw std::runtime_error("the pseudo-terminal refused the bytes");
            }
            written += chunk.size();
            if (Clock::now() >= nextSample) {
                peak = std::max(peak, bench::residentKb(pid));
                nextSample += milliseconds(250);
            }
            next += kStep;
            std::this_thread::sleep_until(next);
        }
        const double floodMs = msSince(start);
        peak = std::max(peak, bench::residentKb(pid));

        std::this_thread::sleep_for(milliseconds(quietMs));
        const int before = linesIn(counter);
        const Clock::time_point pressed = Clock::now();
        receiver.send("ABC");
        const bool ran =
            rig::waitUntil([&] { return linesIn(counter) > before; }, milliseconds(5000));
        const double toEffect = msSince(pressed);
        std::this_thread::sleep_for(milliseconds(1000));
        const long after1 = bench::residentKb(pid);
        std::this_thread::sleep_for(milliseconds(4000));
        const long after5 = bench::residentKb(pid);
        QFile::remove(counter);
        QFile::remove(script);

        std::printf("Machine: %s\n", bench::machine().constData());
        std::printf(
            "Flood: %ld kB written in %.1f s (%.0f kB/s asked %d), receiver test window %s\n",
            written / 1000, floodMs / 1000, double(written) / floodMs, kBPerSecond,
            window ? "open" : "closed");
        std::printf(
            "Resident memory: idle %ld kB, peak during the flood %ld kB (%+ld), "
            "1 s after %ld kB (%+ld), 5 s after %ld kB (%+ld)\n",
            idle, peak, peak - idle, after1, after1 - idle, after5, after5 - idle);
        if (ran) {
            std::printf("The press %d ms after the flood ran its command after %.0f ms\n", quietMs,
                        toEffect);
        } else {
            std::printf("The press %d ms after the flood did not run its command within 5 s\n",
                        quietMs);
        }
        return ran ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "flood_bench: %s\n", e.what());
        return 1;
    }
}
