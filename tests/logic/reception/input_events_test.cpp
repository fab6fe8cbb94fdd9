#include <gtest/gtest.h>
#include <linux/input.h>

#include <QRandomGenerator>
#include <cstring>

#include "reception/input_events.h"
#include "support/input_event_record.h"

namespace {

// One record at `ms` milliseconds.
QByteArray record(qint64 ms, quint16 type, quint16 code, qint32 value) {
    return inputEventRecord(ms, type, code, value);
}

// A receiver's report of one frame: its scancode, the key it maps to (value 1 for a
// new press, 2 for the input layer's repeat, none without a keymap), then the end.
QByteArray frame(qint64 ms, qint32 scancode, int keyValue = -1) {
    QByteArray bytes = record(ms, EV_MSC, MSC_SCAN, scancode);
    if (keyValue >= 0) {
        bytes += record(ms, EV_KEY, KEY_OK, keyValue);
    }
    return bytes + record(ms, EV_SYN, SYN_REPORT, 0);
}

}  // namespace

// Every report with a scancode is one press; a repeat is a key the kernel repeats or
// the same scancode again within the protocol's repeat period.
TEST(InputEvents, Reports) {
    struct Case {
        const char* name;
        QString protocol;
        QByteArray bytes;
        QList<DecodedPress> presses;
    };
    const QList<Case> cases = {
        {"a scancode", {}, frame(0, 0x10ef), {{" S10EF", false}}},
        {"the protocol the kernel names", "nec", frame(0, 0x10ef), {{" S10EF/nec", false}}},
        {"a scancode with every bit", {}, frame(0, -1), {{" SFFFFFFFF", false}}},
        {"a key that starts", {}, frame(0, 0x10ef, 1), {{" S10EF", false}}},
        {"a held key the input layer repeats", {}, frame(0, 0x10ef, 2), {{" S10EF", true}}},
        {"a NEC frame held (108 ms)",
         "nec",
         frame(0, 0x10ef) + frame(108, 0x10ef) + frame(216, 0x10ef),
         {{" S10EF/nec", false}, {" S10EF/nec", true}, {" S10EF/nec", true}}},
        {"pressed again after a pause",
         "nec",
         frame(0, 0x10ef) + frame(400, 0x10ef),
         {{" S10EF/nec", false}, {" S10EF/nec", false}}},
        {"another button at once",
         {},
         frame(0, 0x10ef) + frame(50, 0x20df),
         {{" S10EF", false}, {" S20DF", false}}},
        {"Sony's 45 ms frames",
         "sony-12",
         frame(0, 0x10015) + frame(45, 0x10015),
         {{" S10015/sony-12", false}, {" S10015/sony-12", true}}},
        {"a key without a scancode is no press",
         {},
         record(0, EV_KEY, KEY_OK, 1) + record(0, EV_SYN, SYN_REPORT, 0),
         {}},
        {"a report the kernel dropped",
         {},
         record(0, EV_MSC, MSC_SCAN, 0x10ef) + record(0, EV_SYN, SYN_DROPPED, 0) +
             record(0, EV_SYN, SYN_REPORT, 0) + frame(10, 0x20df),
         {{" S20DF", false}}},
        {"no report end yet", {}, record(0, EV_MSC, MSC_SCAN, 0x10ef), {}},
        {"times from no clock, far apart",
         {},
         frame(-9'000'000'000'000'000, 0x10ef) + frame(9'000'000'000'000'000, 0x10ef),
         {{" S10EF", false}, {" S10EF", false}}},
    };
    for (const Case& c : cases) {
        InputEvents events(c.protocol);
        EXPECT_EQ(events.feed(c.bytes), c.presses) << c.name;
        // The same bytes in odd pieces (a pipe may cut a record) give the same presses.
        for (const qsizetype piece :
             {qsizetype(1), qsizetype(5), qsizetype(InputEvents::kRecordSize + 3)}) {
            InputEvents cut(c.protocol);
            QList<DecodedPress> got;
            for (qsizetype at = 0; at < c.bytes.size(); at += piece) {
                got +=
                    cut.feed(QByteArrayView(c.bytes).sliced(at, qMin(piece, c.bytes.size() - at)));
            }
            EXPECT_EQ(got, c.presses) << c.name << ", pieces of " << piece;
        }
    }
    // After a reset (the device opened anew) the first frame is no repeat, and a cut
    // record left over is gone.
    InputEvents events;
    events.feed(frame(0, 0x10ef) + QByteArray(5, 'x'));
    events.reset();
    EXPECT_EQ(events.feed(frame(50, 0x10ef)), (QList<DecodedPress>{{" S10EF", false}}));
}

// Random bytes of any length never crash the decoder.
TEST(InputEvents, RandomBytes) {
    QRandomGenerator random(13);
    InputEvents events;
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes(int(random.bounded(100)), Qt::Uninitialized);
        for (char& b : bytes) {
            b = char(random.bounded(4) == 0 ? random.bounded(256) : random.bounded(5));
        }
        for (const DecodedPress& press : events.feed(bytes)) {
            EXPECT_TRUE(press.code.startsWith(QLatin1String(" S"))) << press.code.toStdString();
        }
    }
}

// The protocol is named only when the kernel decodes exactly one.
TEST(InputEvents, EnabledProtocol) {
    const std::pair<QByteArray, QString> cases[] = {
        {"rc-5 [nec] rc-6 jvc [lirc]\n", "nec"},
        {"[rc-5] [nec] [lirc]\n", ""},
        {"rc-5 nec lirc\n", ""},
        {"[lirc]\n", ""},
        {"[sony-12] rc-5\n", "sony-12"},
        {"", ""},
        {"[", ""},
    };
    for (const auto& [file, protocol] : cases) {
        EXPECT_EQ(InputEvents::enabledProtocol(file), protocol) << file.toStdString();
    }
    EXPECT_EQ(InputEvents::repeatPeriodMs("nec"), 110);
    EXPECT_EQ(InputEvents::repeatPeriodMs("rc-6-mce"), 114);
    EXPECT_EQ(InputEvents::repeatPeriodMs(""), 125);
}
