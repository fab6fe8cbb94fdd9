/*
 * Asks FormatMessageW for the system's text of the code in an allocated buffer and trims the
 * surrounding whitespace. It then frees the buffer and appends the code. Codes above 0xFFFF print
 * as eight hex digits, so 0x80004005 gives "(error 0x80004005)"; 5 gives "(error 5)".
 */
#include "platform/windows/win_error.h"

#include <windows.h>

QString systemErrorText(unsigned long error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString words;
    if (length > 0 && text) {
        words = QString::fromWCharArray(text, int(length)).trimmed();
    }
    LocalFree(text);
    // HRESULTs read better in hexadecimal, as the headers write them.
    const QString code = error > 0xFFFF
                             ? QStringLiteral("(error 0x%1)").arg(error, 8, 16, QLatin1Char('0'))
                             : QStringLiteral("(error %1)").arg(error);
    return words.isEmpty() ? code : words + QLatin1Char(' ') + code;
}
