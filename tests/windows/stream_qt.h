#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Qt's texts in the explanations a failed expectation prints (EXPECT_...() << text).
inline std::ostream& operator<<(std::ostream& os, const QString& text) {
    return os << text.toStdString();
}
inline std::ostream& operator<<(std::ostream& os, const QStringList& lines) {
    return os << lines.join(QStringLiteral(" | ")).toStdString();
}
