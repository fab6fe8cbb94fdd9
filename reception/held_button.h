#pragma once

#include <QList>
#include <QString>
#include <optional>

// What a held button means for the commands of its code. A remote repeats its frame
// for as long as a button is held; each burst is either a new press or a repeat of the
// button that is down. Every command chooses what a held button does for it:
//
// - once (the default): it runs at the first burst; repeats do nothing.
// - repeat: it runs at the first burst and, after the first kRepeatDelay repeats, at
//   every further one (volume and pointer steps).
// - long press: it runs once, when the button has been held longLengthMs. A "once"
//   command of the same code then runs when a short press ends instead of at the
//   first burst, so a long press runs the one and not the other.
//
// The button counts as held while its last burst ended no more than the repeat window
// ago; later, the press is over. Times are milliseconds of one monotonic clock, given
// by the caller, so nothing here waits or reads a clock.
class HeldButton {
  public:
    enum class Choice { Once, Repeat, LongPress };
    // The stored word of the command file; an empty or unknown word is "once".
    static Choice choiceOf(const QString& stored);

    // The moments of a press at which commands may run.
    enum class Moment {
        Pressed,       // the first burst
        Repeated,      // a repeat after the delay
        HeldLong,      // the button has been held long enough
        ShortReleased  // a press that was not long ended
    };
    // Whether a command of that choice runs at that moment; `codeHasLongPress`: a
    // command of the same code waits for a long press.
    static bool runs(Choice choice, Moment moment, bool codeHasLongPress);

    struct Timing {
        qint64 repeatWindowMs = 250;
        int repeatDelay = 2;
        qint64 longLengthMs = 600;
    };

    // A moment of the press of `code`: the commands of that code run.
    struct Step {
        QString code;
        Moment moment;
        bool codeHasLongPress = false;
        bool operator==(const Step&) const = default;
    };

    HeldButton();
    explicit HeldButton(Timing timing) : timing_(timing) {}
    void setRepeatWindow(qint64 ms) { timing_.repeatWindowMs = ms; }

    // Whether a burst of `code` that begins at `at` repeats the button that is down:
    // the same code within the repeat window after its last burst ended. This is how
    // a receiver that does not mark its repeats is heard.
    bool repeatsLast(const QString& code, qint64 at) const;

    // A burst of `code` from `at` to `endAt`, a repeat of the button down or a new
    // press; what runs now, in order. A new press first ends the one before.
    QList<Step> burst(const QString& code, qint64 at, qint64 endAt, bool repeat,
                      bool codeHasLongPress);
    // The time has come to `now` without a burst: a long press reached, a press over.
    QList<Step> elapse(qint64 now);
    // When elapse() has something to decide next; none while no button is down.
    std::optional<qint64> nextDeadline() const;
    bool buttonDown() const { return press_.has_value(); }

  private:
    struct Press {
        QString code;
        qint64 start = 0;
        qint64 lastEnd = 0;
        int repeats = 0;
        bool hasLongPress = false;
        bool longRan = false;
    };
    // Whether the press has lasted long, judged at `now`: held until its last burst
    // ended plus the repeat window.
    bool heldLongAt(const Press& press, qint64 now) const;
    void addLongPress(QList<Step>& steps, qint64 now);
    void release(QList<Step>& steps);

    Timing timing_;
    std::optional<Press> press_;
};
