/*
 * Keeps the text received since the last pass and splits it into bursts, each marked with when its
 * reads came. Serial bytes go through the byte filter and may join the open burst. Press codes and
 * waited bytes each start a closed burst. keep() caps each burst and the whole buffer, and counts
 * what it drops. heard() and takeDroppedFlood() hand that count on once the line pauses, and it is
 * attached to the next new burst or returned to the caller.
 */
#include "reception/reception_buffer.h"

#include "reception/byte_filter.h"

#include <utility>

// Marks are reset even when the text is unchanged. A non-empty text becomes one serial burst of
// unknown time that is not a repeat.
void ReceptionBuffer::setText(const QString& text) {
    marks_.clear();
    bytes_ = 0;
    closed_ = true;
    if (!text.isEmpty()) {
        marks_.append({0, std::nullopt, 0, 0, false, true});
    }
    if (text == text_) {
        return;
    }
    text_ = text;
    Q_EMIT changed();
}

qsizetype ReceptionBuffer::appendFiltered(QByteArrayView bytes, const SettingsRecord& settings) {
    text_.reserve(text_.size() + 3 * bytes.size());
    const qsizetype start = text_.size();
    for (const char byte : bytes) {
        if (const std::optional<QStringView> byteText =
                ByteFilter::byteText(static_cast<unsigned char>(byte), settings)) {
            text_.append(QLatin1Char(' '));
            text_.append(*byteText);
        }
    }
    // -1 when the filter kept no byte, so callers can tell that nothing was appended.
    return text_.size() > start ? start : -1;
}

void ReceptionBuffer::appendBytes(QByteArrayView bytes, const SettingsRecord& settings, qint64 at,
                                  BurstRule rule) {
    if (bytes.isEmpty()) {
        return;
    }
    heard(at, rule.lengthMs);
    const Mark* last = marks_.isEmpty() ? nullptr : &marks_.last();
    // With gapMs 50 and lengthMs 100: reads at 1000, 1030 and 1060 form one burst. A read at 1120
    // starts a new one, since it is 120 ms after the first read.
    const bool goesOn = last && !closed_ && last->serial && last->firstAt &&
                        at - last->lastAt < rule.gapMs && at - *last->firstAt < rule.lengthMs;
    const qsizetype kept = keep(bytes.size(), goesOn ? last->bytes : 0);
    const qsizetype start = appendFiltered(bytes.first(kept), settings);
    if (goesOn && (start >= 0 || kept < bytes.size())) {
        // Bytes dropped still came: the burst goes on until the line pauses.
        marks_.last().lastAt = at;
        marks_.last().bytes += kept;
    } else if (start >= 0) {
        mark({start, at, at, qMin(at, lastReadAt_.value_or(at)), std::nullopt, true, false, kept});
    } else {
        // Nothing kept and nothing joined, so closed_ and lastReadAt_ stay as they were.
        return;
    }
    lastReadAt_ = at;
    closed_ = false;
    if (start >= 0) {
        Q_EMIT changed();
    }
}

void ReceptionBuffer::appendBytes(QByteArrayView bytes, const SettingsRecord& settings) {
    appendBytes(bytes, settings, 0, BurstRule());
}

void ReceptionBuffer::appendWaited(QByteArrayView bytes, const SettingsRecord& settings,
                                   qint64 since, qint64 readAt) {
    if (bytes.isEmpty()) {
        return;
    }
    // When they came is unknown, so they tell nothing of a pause in a flood.
    lastHeardAt_ = readAt;
    const qsizetype kept = keep(bytes.size(), 0);
    const qsizetype start = appendFiltered(bytes.first(kept), settings);
    if (start < 0) {
        return;
    }
    // Closed at once: the next read opens a new burst rather than joining bytes of unknown timing.
    mark({start, readAt, readAt, qMin(since, readAt), std::nullopt, true, true, kept});
    closed_ = true;
    lastReadAt_ = readAt;
    Q_EMIT changed();
}

void ReceptionBuffer::mark(Mark mark) {
    // A flood counted before this burst is handed over with it and counted only once.
    mark.droppedBefore = std::exchange(droppedFlood_, 0);
    marks_.append(mark);
}

qsizetype ReceptionBuffer::keep(qsizetype count, qsizetype inBurst) {
    // The room is the smaller of what this burst and the whole buffer have left. It is clamped at
    // zero so that dropped_ never shrinks.
    const qsizetype room = qMax<qsizetype>(0, qMin(kMaxBurstBytes - inBurst, kMaxBytes - bytes_));
    const qsizetype kept = qMin(count, room);
    bytes_ += kept;
    dropped_ += count - kept;
    return kept;
}

void ReceptionBuffer::heard(qint64 at, qint64 pauseMs) {
    // Drops only become a flood once the receiver has been quiet for pauseMs. Until then a burst
    // still arriving keeps adding to dropped_.
    if (dropped_ > 0 && lastHeardAt_ && at - *lastHeardAt_ >= pauseMs) {
        droppedFlood_ += std::exchange(dropped_, 0);
    }
    lastHeardAt_ = at;
}

qint64 ReceptionBuffer::takeDroppedFlood(qint64 now, qint64 pauseMs) {
    if (dropped_ > 0 && lastHeardAt_ && now - *lastHeardAt_ >= pauseMs) {
        droppedFlood_ += std::exchange(dropped_, 0);
    }
    return std::exchange(droppedFlood_, 0);
}

void ReceptionBuffer::appendCode(const QString& code, qint64 at, bool repeat) {
    if (code.isEmpty()) {
        return;
    }
    mark({text_.size(), at, at, at, repeat, false});
    text_.append(code);
    // Closing keeps serial bytes that follow from joining a decoded code.
    closed_ = true;
    Q_EMIT changed();
}

QList<ReceptionBuffer::Burst> ReceptionBuffer::bursts(qint64 unknownAt) const {
    QList<Burst> out;
    for (qsizetype i = 0; i < marks_.size(); ++i) {
        const Mark& mark = marks_[i];
        // Each burst's text runs up to the next mark's start. Marks without a time take unknownAt
        // for all three times.
        const qsizetype end = i + 1 < marks_.size() ? marks_[i + 1].start : text_.size();
        const qint64 firstAt = mark.firstAt.value_or(unknownAt);
        out.append({text_.mid(mark.start, end - mark.start), firstAt,
                    mark.firstAt ? mark.lastAt : unknownAt, mark.firstAt ? mark.since : unknownAt,
                    mark.repeat, mark.serial, mark.waited, mark.droppedBefore});
    }
    return out;
}
