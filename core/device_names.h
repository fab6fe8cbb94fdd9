#pragma once

#include <QString>
#include <QStringList>

// The names of device nodes as a user expects to see them listed.
namespace DeviceNames {

// Names that end in a number sort by that number: ttyS2 before ttyS10.
bool naturalLess(const QString& a, const QString& b);

// The entries of `folder` that match `pattern` (device nodes, files and links), in
// natural order; empty when the folder is not there.
QStringList inFolder(const QString& folder, const QString& pattern);

}  // namespace DeviceNames
