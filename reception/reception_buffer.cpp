#include "reception/reception_buffer.h"

#include "reception/byte_filter.h"

void ReceptionBuffer::setText(const QString& text) {
    marks_.clear();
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
    return text_.size() > start ? start : -1;
}

void ReceptionBuffer::appendBytes(QByteArrayView bytes, const SettingsRecord& settings, qint64 at,
                                  BurstRule rule) {
    const qsizetype start = appendFiltered(bytes, settings);
    if (start < 0) {
        return;
    }
    const Mark* last = marks_.isEmpty() ? nullptr : &marks_.last();
    const bool goesOn = last && !closed_ && last->serial && last->firstAt &&
                        at - last->lastAt < rule.gapMs && at - *last->firstAt < rule.lengthMs;
    if (goesOn) {
        marks_.last().lastAt = at;
    } else {
        marks_.append({start, at, at, qMin(at, lastReadAt_.value_or(at)), std::nullopt, true});
    }
    lastReadAt_ = at;
    closed_ = false;
    Q_EMIT changed();
}

void ReceptionBuffer::appendBytes(QByteArrayView bytes, const SettingsRecord& settings) {
    appendBytes(bytes, settings, 0, BurstRule());
}

void ReceptionBuffer::appendWaited(QByteArrayView bytes, const SettingsRecord& settings,
                                   qint64 since, qint64 readAt) {
    const qsizetype start = appendFiltered(bytes, settings);
    if (start < 0) {
        return;
    }
    marks_.append({start, readAt, readAt, qMin(since, readAt), std::nullopt, true, true});
    closed_ = true;
    lastReadAt_ = readAt;
    Q_EMIT changed();
}

void ReceptionBuffer::appendCode(const QString& code, qint64 at, bool repeat) {
    if (code.isEmpty()) {
        return;
    }
    marks_.append({text_.size(), at, at, at, repeat, false});
    text_.append(code);
    closed_ = true;
    Q_EMIT changed();
}

QList<ReceptionBuffer::Burst> ReceptionBuffer::bursts(qint64 unknownAt) const {
    QList<Burst> out;
    for (qsizetype i = 0; i < marks_.size(); ++i) {
        const Mark& mark = marks_[i];
        const qsizetype end = i + 1 < marks_.size() ? marks_[i + 1].start : text_.size();
        const qint64 firstAt = mark.firstAt.value_or(unknownAt);
        out.append({text_.mid(mark.start, end - mark.start), firstAt,
                    mark.firstAt ? mark.lastAt : unknownAt, mark.firstAt ? mark.since : unknownAt,
                    mark.repeat, mark.serial, mark.waited});
    }
    return out;
}
