#include "reception/input_events.h"

#include <linux/input.h>

#include <QRegularExpression>
#include <cstring>

namespace {

// Frames of a held button repeat at these periods (the kernel's remote-control core);
// a repeat may come a little late, so this much more is allowed.
constexpr int kLateMs = 50;

}  // namespace

const qsizetype InputEvents::kRecordSize = sizeof(input_event);

int InputEvents::repeatPeriodMs(const QString& protocol) {
    const struct {
        const char* prefix;
        int ms;
    } periods[] = {{"rc-5", 114},  {"rc-6", 114},  {"rcmm", 114},  {"imon", 114},
                   {"nec", 110},   {"sony", 100},  {"mcir2", 100}, {"jvc", 125},
                   {"sanyo", 125}, {"sharp", 125}, {"xmp", 125}};
    for (const auto& p : periods) {
        if (protocol.startsWith(QLatin1String(p.prefix))) {
            return p.ms;
        }
    }
    return 125;
}

QString InputEvents::codeText(quint32 scancode, const QString& protocol) {
    QString text = QStringLiteral(" S") + QString::number(scancode, 16).toUpper();
    if (!protocol.isEmpty()) {
        text += QLatin1Char('/') + protocol;
    }
    return text;
}

QString InputEvents::enabledProtocol(QByteArrayView protocolsFile) {
    static const QRegularExpression enabled(QStringLiteral("\\[([a-z0-9_-]+)\\]"));
    QStringList names;
    for (const QRegularExpressionMatch& m : enabled.globalMatch(QString::fromLatin1(
             protocolsFile.first(qMin(protocolsFile.size(), qsizetype(4096)))))) {
        // "lirc" hands the raw pulses to lircd: it decodes nothing itself.
        if (m.captured(1) != QLatin1String("lirc")) {
            names << m.captured(1);
        }
    }
    return names.size() == 1 ? names.first() : QString();
}

QList<DecodedPress> InputEvents::feed(QByteArrayView bytes) {
    QList<DecodedPress> presses;
    partial_ += bytes;
    qsizetype at = 0;
    for (; partial_.size() - at >= kRecordSize; at += kRecordSize) {
        input_event event;
        std::memcpy(&event, partial_.constData() + at, sizeof event);
        // Only differences of these times count; a report from no clock (garbage
        // from a wrong device) wraps instead of overflowing.
        const qint64 microseconds =
            qint64(quint64(event.input_event_sec) * 1000000u + quint64(event.input_event_usec));
        take(event.type, event.code, event.value, microseconds, presses);
    }
    partial_.remove(0, at);
    return presses;
}

void InputEvents::take(quint16 type, quint16 code, qint32 value, qint64 microseconds,
                       QList<DecodedPress>& out) {
    if (type == EV_MSC && code == MSC_SCAN) {
        scancode_ = quint32(value);
    } else if (type == EV_KEY && value == 2) {
        keyRepeated_ = true;
    } else if (type == EV_SYN && code == SYN_DROPPED) {
        // The kernel's buffer overflowed: this report is incomplete.
        scancode_.reset();
        keyRepeated_ = false;
    } else if (type == EV_SYN && code == SYN_REPORT) {
        if (scancode_) {
            // Wraps as the times do: far apart they are simply no repeat.
            const qint64 sinceLast = qint64(quint64(microseconds) - quint64(lastMicroseconds_));
            const bool sameSoon = lastScancode_ == scancode_ && sinceLast >= 0 &&
                                  sinceLast <= qint64(repeatPeriodMs(protocol_) + kLateMs) * 1000;
            out << DecodedPress{codeText(*scancode_, protocol_), keyRepeated_ || sameSoon};
            lastScancode_ = scancode_;
            lastMicroseconds_ = microseconds;
        }
        scancode_.reset();
        keyRepeated_ = false;
    }
}

void InputEvents::reset() {
    partial_.clear();
    scancode_.reset();
    keyRepeated_ = false;
    lastScancode_.reset();
}
