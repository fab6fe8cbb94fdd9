#pragma once

#include "reception/fd_press_source.h"
#include "reception/input_events.h"

// A kernel input device: an infrared receiver the kernel decodes (/dev/input/eventN,
// or its /dev/input/by-path name), read as `struct input_event` records. The
// device's own questions (does it report scancodes, which protocol does it decode)
// are asked where it answers them; a file that does not (a pipe carrying the same
// records) is read all the same.
class EvdevSource : public FdPressSource {
  public:
    using FdPressSource::FdPressSource;

  protected:
    int openDevice(const QString& path, QString& refusal) override;
    QList<DecodedPress> decode(QByteArrayView bytes) override { return events_.feed(bytes); }
    void reset() override { events_.reset(); }

  private:
    InputEvents events_;
};
