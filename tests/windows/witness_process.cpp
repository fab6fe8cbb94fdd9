/*
 * Runs the witness program as a child process, passing the caption and a log path in a temporary
 * folder, and talks to it only through that log file and its window handle. The constructor waits
 * up to 10 s for a logged "ready" line, then looks up the window by class and caption. The
 * destructor terminates the child if it still runs.
 */
#include "witness_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <string>

QString WitnessProcess::program() {
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("windows_witness.exe"));
}

WitnessProcess::WitnessProcess(const QString& caption)
    : logPath_(folder_.filePath(QStringLiteral("witness.log"))) {
    std::wstring line =
        QStringLiteral("\"%1\" \"%2\" \"%3\"")
            .arg(QDir::toNativeSeparators(program()), caption, QDir::toNativeSeparators(logPath_))
            .toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // CreateProcessW may write into the command line, so it gets a writable buffer.
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process_)) {
        // On failure process_ stays zeroed and window_ null, so ready() is false and the
        // destructor does nothing.
        return;
    }
    const std::wstring wanted = caption.toStdWString();
    // With 0 ms, waitForLine reads the log once per poll. The wait's result is ignored; only
    // FindWindowW decides ready().
    waitUntil([&] { return waitForLine(QStringLiteral("ready"), 0); }, 10000);
    window_ = FindWindowW(L"QuendaWitness", wanted.c_str());
}

WitnessProcess::~WitnessProcess() {
    if (process_.hProcess) {
        if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, 5000);
        }
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
}

QStringList WitnessProcess::log() const {
    QFile file(logPath_);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QStringList lines;
    for (const QString& line : QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty()) {
            lines << line.trimmed();  // written in text mode: CR LF
        }
    }
    return lines;
}

bool WitnessProcess::waitForLine(const QString& line, int ms) const {
    return waitUntil(
        [&] {
            for (const QString& logged : log()) {
                // A prefix match, so "ready" also matches a longer line.
                if (logged.startsWith(line)) {
                    return true;
                }
            }
            return false;
        },
        ms);
}

bool WitnessProcess::waitForExit(int ms) const {
    return process_.hProcess && WaitForSingleObject(process_.hProcess, DWORD(ms)) == WAIT_OBJECT_0;
}
