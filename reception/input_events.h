#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <optional>

#include "reception/input_source.h"

// What a kernel input device sends: `struct input_event` records, grouped into
// reports that end with SYN_REPORT. An infrared receiver the kernel decodes reports
// each frame's scancode (EV_MSC/MSC_SCAN), with the key it maps to where a keymap is
// loaded (EV_KEY, value 2 while the input layer repeats a held key). Every report with
// a scancode is a press, whose code text is " S" and the scancode in upper-case hex,
// followed by "/" and the protocol when the kernel names it (" S10EF/nec"). A press
// is marked as a repeat when the report repeats a key, or when it carries the same
// scancode as the last one within the protocol's repeat period.
class InputEvents {
  public:
    // The size of one record on this system.
    static const qsizetype kRecordSize;
    // How long after a frame the protocol's next frame of a held button comes at the
    // latest, in milliseconds (the kernel's figures; 125 for a protocol it does not name).
    static int repeatPeriodMs(const QString& protocol);
    static QString codeText(quint32 scancode, const QString& protocol);
    // The one protocol the kernel's decoder has enabled, from its "protocols" file of
    // the receiver ("rc-5 [nec] [lirc]"): none when several or none are.
    static QString enabledProtocol(QByteArrayView protocolsFile);

    // `protocol` is the decoder's protocol, empty when not known.
    explicit InputEvents(const QString& protocol = QString()) : protocol_(protocol) {}

    // Bytes as read from the device, in any pieces: the presses of the reports they
    // complete. A piece that ends within a record keeps it for the next call.
    QList<DecodedPress> feed(QByteArrayView bytes);
    // Starts again, for a device opened anew.
    void reset();

  private:
    void take(quint16 type, quint16 code, qint32 value, qint64 microseconds,
              QList<DecodedPress>& out);

    QString protocol_;
    QByteArray partial_;
    // The report being read.
    std::optional<quint32> scancode_;
    bool keyRepeated_ = false;
    // The last press: its scancode and when it came.
    std::optional<quint32> lastScancode_;
    qint64 lastMicroseconds_ = 0;
};
