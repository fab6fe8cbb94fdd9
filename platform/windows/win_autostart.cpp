/*
 * Keeps the session-start entry as a string value under the current user's Run key. write creates
 * the key where missing and stores the quoted path, and remove deletes the value. writeRefusal
 * tries the same open as write to say why writing would fail.
 */
#include "platform/windows/win_autostart.h"

#include <QDir>

#include "platform/windows/win_error.h"

#include <windows.h>

#include <string>

namespace WinAutostart {

namespace {

const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kValueName[] = L"Quenda";

// The Run key opened (created where missing) with `access`; 0 on success, else the
// error, with `key` left null.
LSTATUS openRunKey(REGSAM access, HKEY* key) {
    *key = nullptr;
    // RegCreateKeyExW also opens an existing key, so an absent Run key alone never makes write
    // fail.
    return RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                           nullptr, key, nullptr);
}

}  // namespace

QString location() {
    return QStringLiteral("HKEY_CURRENT_USER\\%1\\%2")
        .arg(QString::fromWCharArray(kRunKey), QString::fromWCharArray(kValueName));
}

QString runValue(const QString& programPath) {
    return QLatin1Char('"') + QDir::toNativeSeparators(programPath) + QLatin1Char('"');
}

bool write(const QString& programPath) {
    HKEY key = nullptr;
    if (openRunKey(KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
        return false;
    }
    const std::wstring value = runValue(programPath).toStdWString();
    // REG_SZ data is sized in bytes and includes the terminating 0: a 10-character value gives (10
    // + 1) * 2 = 22 bytes.
    const DWORD bytes = DWORD((value.size() + 1) * sizeof(wchar_t));  // with its 0
    const LSTATUS status = RegSetValueExW(key, kValueName, 0, REG_SZ,
                                          reinterpret_cast<const BYTE*>(value.c_str()), bytes);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

bool remove() {
    HKEY key = nullptr;
    // Only opened, not created: with no key there is no value to delete, so the result is false.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
        return false;
    }
    const LSTATUS status = RegDeleteValueW(key, kValueName);
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

bool exists() {
    // RRF_RT_ANY accepts any value type, so an entry of this name counts whatever wrote it.
    return RegGetValueW(HKEY_CURRENT_USER, kRunKey, kValueName, RRF_RT_ANY, nullptr, nullptr,
                        nullptr) == ERROR_SUCCESS;
}

QString writeRefusal() {
    HKEY key = nullptr;
    const LSTATUS status = openRunKey(KEY_SET_VALUE, &key);
    if (status != ERROR_SUCCESS) {
        return QStringLiteral("%1 cannot be written: %2").arg(location(), systemErrorText(status));
    }
    // The open worked, so the key is closed at once and nothing is written.
    RegCloseKey(key);
    return QString();
}

}  // namespace WinAutostart
