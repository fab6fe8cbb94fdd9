#include "platform/windows/win_start.h"

#include <QDir>
#include <QFileInfo>

#include "platform/windows/win_error.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <string>

namespace {

// The files CreateProcessW runs itself; any other file goes to the shell.
bool isProgramFile(const QFileInfo& file) {
    const QString suffix = file.suffix().toLower();
    return suffix == QLatin1String("exe") || suffix == QLatin1String("com");
}

// 0 when the program started, else the error.
DWORD createProcess(const QString& commandLine) {
    // CreateProcessW may write into the line it is given.
    std::wstring line = commandLine.toStdWString();
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const DWORD flags = CREATE_NO_WINDOW | CREATE_NEW_PROCESS_GROUP | CREATE_DEFAULT_ERROR_MODE;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, flags, nullptr, nullptr,
                        &startup, &process)) {
        return GetLastError();
    }
    // The program runs on by itself: nothing here waits for it.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}

// 0 when the shell took the file, else the error.
DWORD openThroughShell(const QString& path) {
    // Shell extensions that the default action loads may need COM on this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const std::wstring file = QDir::toNativeSeparators(path).toStdWString();
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof execute;
    // Synchronous, because this thread may end COM right after; no message boxes of
    // the shell's own: the program reports the failure itself.
    execute.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    execute.lpFile = file.c_str();
    execute.nShow = SW_SHOWNORMAL;
    const DWORD error = ShellExecuteExW(&execute) ? 0 : GetLastError();
    if (SUCCEEDED(com)) {
        CoUninitialize();
    }
    return error;
}

QString quoted(const QString& path) {
    return QLatin1Char('"') + QDir::toNativeSeparators(path) + QLatin1Char('"');
}

}  // namespace

QString lineAsOneFileName(const QString& line) {
    if (line.size() >= 2 && line.startsWith(QLatin1Char('"')) && line.endsWith(QLatin1Char('"')) &&
        line.count(QLatin1Char('"')) == 2) {
        return line.mid(1, line.size() - 2);
    }
    return line;
}

// The order: the whole line as one file (a program is run, anything else opened);
// else the line as a program command line; else, when that fails, nothing.
bool startCommandLine(const QString& commandLine, QString* failure) {
    const auto fail = [failure](const QString& reason) {
        if (failure) {
            *failure = reason;
        }
        return false;
    };
    const QString line = commandLine.trimmed();
    if (line.isEmpty()) {
        return fail(QStringLiteral("The command line is empty."));
    }
    const QFileInfo whole(lineAsOneFileName(line));
    DWORD error = 0;
    if (whole.isFile() && !isProgramFile(whole)) {
        error = openThroughShell(whole.absoluteFilePath());
    } else if (whole.isFile()) {
        error = createProcess(quoted(whole.absoluteFilePath()));
    } else {
        error = createProcess(line);
    }
    return error == 0 ? true : fail(systemErrorText(error));
}
