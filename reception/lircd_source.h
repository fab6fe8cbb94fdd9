#pragma once

#include "reception/fd_press_source.h"
#include "reception/lircd_lines.h"

// A client of lircd: connected to its socket, it reads the line lircd sends for every
// frame it decodes. lircd stopped is a loss; started again, it is found again.
class LircdSource : public FdPressSource {
  public:
    using FdPressSource::FdPressSource;

  protected:
    int openDevice(const QString& path, QString& refusal) override;
    QList<DecodedPress> decode(QByteArrayView bytes) override { return lines_.feed(bytes); }
    void reset() override { lines_.reset(); }

  private:
    LircdLines lines_;
};
