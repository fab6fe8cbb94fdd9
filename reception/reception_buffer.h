#pragma once

#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

#include "core/settings_record.h"

// The reception buffer: a hidden single-line text that grows by a blank and a byte
// text for every accepted byte and is emptied at the end of each recognition pass.
// Every change of its text is announced, which is what starts the recognition timer.
//
// The text is kept in bursts, each with the times its first and last read came, so a
// pass that runs late still cuts at the gaps between the bursts instead of gluing
// them into one code that matches nothing.
//
// What one burst and the whole text keep is bounded: a code the command file keeps is
// 25 bytes, and a few frames of a held button that piled up while the program was
// busy are a few hundred. A receiver that sends far more without a pause (a noisy
// adapter, a wrong device) would otherwise grow the text, the passes and the
// receiver test window without end. The excess is dropped and counted; the count of
// one such flood is told once the line has paused.
class ReceptionBuffer : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // One burst of the text: read from firstAt to lastAt, its first bytes come no
    // earlier than `since` (the read before). `repeat` is what the source said of it:
    // unset for the serial receiver, which marks nothing (its repeats are told by time).
    struct Burst {
        QString text;
        qint64 firstAt = 0;
        qint64 lastAt = 0;
        qint64 since = 0;
        std::optional<bool> repeat;
        bool serial = true;   // cut by the start symbol
        bool waited = false;  // read late, after the program was busy since `since`
        // Bytes a flood that ended just before this burst lost (see takeDroppedFlood).
        qint64 droppedBefore = 0;
        bool operator==(const Burst&) const = default;
    };

    // When a read begins a new burst: `gapMs` after the read before it, or `lengthMs`
    // after the burst's first read (a pass in time would have ended the burst there).
    struct BurstRule {
        qint64 gapMs = 50;
        qint64 lengthMs = 100;
    };

    // Bytes read into one burst; later bytes of the burst are dropped.
    static constexpr qsizetype kMaxBurstBytes = 1024;
    // Bytes read into the whole text between two passes.
    static constexpr qsizetype kMaxBytes = 8 * kMaxBurstBytes;

    const QString& text() const { return text_; }
    // Announces a change only when the text really differs. The text is one burst of
    // unknown time, not a repeat: a code put there by the program.
    void setText(const QString& text);

    // Takes received bytes read at `at` through the filter of `settings`, in arrival
    // order: each accepted byte appends a blank and its byte text. The texts are
    // appended in place, so a burst costs time in proportion to its length. The bytes
    // of one call are one change, announced once after the last of them when any
    // byte was accepted: nothing can look at the buffer in between, and the only
    // listener, the recognition timer, is started by the first announcement of a
    // burst and not restarted by later ones.
    void appendBytes(QByteArrayView bytes, const SettingsRecord& settings, qint64 at,
                     BurstRule rule);
    // The same at one time for all (the bytes go on the burst before them).
    void appendBytes(QByteArrayView bytes, const SettingsRecord& settings);
    // Bytes that waited in the port while the program was busy from `since` to
    // `readAt`: when they came is unknown, and they may hold several bursts.
    void appendWaited(QByteArrayView bytes, const SettingsRecord& settings, qint64 since,
                      qint64 readAt);
    // A press of a receiver that sends whole codes: a burst of its own, marked a
    // repeat or not by the source.
    void appendCode(const QString& code, qint64 at, bool repeat);

    // The bytes a flood lost, once the line has paused (`now` is `pauseMs` or more after
    // the last read) and no burst came after the pause to carry the count (as
    // droppedBefore); 0 while nothing was dropped or the line goes on. Taking them
    // resets the count.
    qint64 takeDroppedFlood(qint64 now, qint64 pauseMs);
    // Bytes were dropped and are not told yet.
    bool floodUntold() const { return dropped_ > 0 || droppedFlood_ > 0; }

    // The bursts of the text, in order; `unknownAt` stands for the time of a text
    // that was put in whole.
    QList<Burst> bursts(qint64 unknownAt) const;

  Q_SIGNALS:
    void changed();

  private:
    struct Mark {
        qsizetype start;
        std::optional<qint64> firstAt;  // unset: a text put in whole
        qint64 lastAt;
        qint64 since;
        std::optional<bool> repeat;
        bool serial;
        bool waited = false;
        qsizetype bytes = 0;  // read into the burst, filtered or not
        qint64 droppedBefore = 0;
    };
    // Appends a mark; the count of a flood that ended before it goes with it.
    void mark(Mark mark);
    // Appends the filtered bytes; where they begin, or -1 when none was accepted.
    qsizetype appendFiltered(QByteArrayView bytes, const SettingsRecord& settings);
    // How many of `count` bytes a burst that holds `inBurst` may take; the others are
    // counted as dropped.
    qsizetype keep(qsizetype count, qsizetype inBurst);
    // A read at `at`: a flood is over when the line paused `pauseMs` before it (a
    // whole burst's length: a flood may falter, a press follows a longer pause).
    void heard(qint64 at, qint64 pauseMs);
    QString text_;
    QList<Mark> marks_;
    bool closed_ = false;
    std::optional<qint64> lastReadAt_;
    qsizetype bytes_ = 0;                // read into the text since it was set
    qint64 dropped_ = 0;                 // in the flood going on
    qint64 droppedFlood_ = 0;            // in floods over and not told
    std::optional<qint64> lastHeardAt_;  // the last read, whatever became of its bytes
};
