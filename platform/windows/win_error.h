#pragma once

#include <QString>

// The system's own words for a Win32 error code (GetLastError, or an HRESULT), in the
// user's language, with the code itself: "Access is denied. (error 5)".
QString systemErrorText(unsigned long error);
