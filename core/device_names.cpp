/*
 * Lists a folder's matching entries sorted so that trailing numbers compare by value.
 */
#include "core/device_names.h"

#include <QDir>
#include <algorithm>
#include <tuple>

namespace DeviceNames {

bool naturalLess(const QString& a, const QString& b) {
    const auto split = [](const QString& name) {
        qsizetype digits = name.size();
        while (digits > 0 && name[digits - 1].isDigit()) {
            --digits;
        }
        // Tuples compare the text before the trailing digits first, then their value (0 when there
        // are none), then the whole name, so "ttyS02" and "ttyS2" still sort in a fixed order.
        return std::make_tuple(name.left(digits), name.mid(digits).toULongLong(), name);
    };
    return split(a) < split(b);
}

QStringList inFolder(const QString& folder, const QString& pattern) {
    QStringList names =
        QDir(folder).entryList({pattern}, QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end(), naturalLess);
    return names;
}

}  // namespace DeviceNames
