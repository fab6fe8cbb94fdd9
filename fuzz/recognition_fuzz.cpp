// The stateful recognition pass driven by any sequence of happenings: bytes and
// presses received, time passing, passes and held-button moments, learning started
// and stopped, codes learned, dispatches failing or switching the table, the timer
// action expiring. A recording host stands in for the main window. After every pass
// the buffer is empty and the recognition timer stopped; only commands of the table
// are dispatched, none while learning, none after a failed dispatch in the same pass;
// what learning is handed is the code just logged.
#include <QCoreApplication>

#include "core/vocabulary.h"
#include "fuzz_input.h"
#include "recording_host.h"

namespace {

// Reads the input a byte at a time; zeros once it is used up.
class Happenings {
  public:
    Happenings(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    std::uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
    QByteArray bytes(std::size_t count) {
        count = std::min(count, size_ - at_);
        const QByteArray out = FuzzInput::bytes(data_ + at_, count);
        at_ += count;
        return out;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

const QString kCodes[] = {QString(),
                          QStringLiteral(" 41"),
                          QStringLiteral(" 41 42"),
                          QStringLiteral(" 41 42 41 42"),
                          QStringLiteral(" S10EF/nec"),
                          QStringLiteral(" remote:KEY_OK")};
const QString kHeld[] = {QString(), Vocabulary::kHeldOnce, Vocabulary::kHeldRepeat,
                         Vocabulary::kHeldLongPress};
const QString kNumbers[] = {
    QString(),           QStringLiteral("0"), QStringLiteral("100"), QStringLiteral("250"),
    QStringLiteral("x"), QStringLiteral("-5")};

template <typename T, std::size_t N>
const T& pick(const T (&choices)[N], std::uint8_t byte) {
    return choices[byte % N];
}

// Up to six commands named A to F, each with a code, a held choice and, for some, a
// combination of the others.
void fillFrom(Happenings& in, CommandTable& table) {
    QList<QStringList> commands;
    const int count = in.next() % 7;
    for (int i = 0; i < count; ++i) {
        const QString name(QChar(u'A' + i));
        QStringList command{name, pick(kCodes, in.next())};
        if (const std::uint8_t combination = in.next(); combination & 1) {
            command << QStringLiteral("%1,%2").arg(QChar(u'A' + (combination >> 1) % 7),
                                                   QChar(u'A' + (combination >> 4) % 7));
        }
        commands << command;
    }
    fillTable(table, commands);
    for (int slot = 1; slot < table.nodeCount(); ++slot) {
        table.slot(slot).heldButton = pick(kHeld, in.next());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Happenings in(data, size);
    AppState state;
    state.settings = SettingsRecord::defaults(QStringLiteral("English"));
    state.settings.recognizeStartSymbol = pick(kCodes, in.next());
    state.settings.repeatWindow = pick(kNumbers, in.next());
    state.settings.pauseCommand = pick(kNumbers, in.next());
    state.timerCommandFile = QStringLiteral("/nonexistent/timer.pci");
    fillFrom(in, state.table);

    IntervalTimer timer1{100};
    IntervalTimer timer5{60000};
    RecordingHost host{state};
    CollectingReporter errors;
    Reception reception{state, timer1, timer5, host, errors};
    qint64 now = 0;
    reception.setClock([&now] { return now; });

    // What the next dispatches do: 0 succeed, 1 fail, 2 switch the table.
    int dispatching = 0;
    host.onDispatch = [&](int) {
        if (dispatching == 2) {
            state.setTableSwitched(true);
        }
        return dispatching != 1;
    };

    while (in.more()) {
        host.events.clear();
        bool pass = false;
        switch (in.next() % 10) {
            case 0:
                reception.receiveBytes(in.bytes(in.next() % 16));
                break;
            case 1: {
                const std::uint8_t press = in.next();
                reception.receivePress(pick(kCodes, press), press & 0x80);
                break;
            }
            case 2:
                now += in.next() * 4;
                break;
            case 3:
                reception.Timer1Timer();
                pass = true;
                break;
            case 4:
                // Bytes whose pass is already timed are left to it.
                pass = reception.Edit1.text().isEmpty() || !timer1.enabled();
                reception.heldButtonTimer();
                break;
            case 5:
                state.setLearning(!state.learning());
                break;
            case 6: {
                // A command given a code, as accepting in the learning dialog does.
                const int slot = in.next() % qMax(1, state.table.nodeCount());
                if (slot > 0) {
                    state.table.slot(slot).code = pick(kCodes, in.next());
                }
                break;
            }
            case 7:
                dispatching = in.next() % 3;
                break;
            case 8:
                // No pass: what waits in the buffer stays for the next one.
                reception.Timer5Timer();
                FuzzInput::require(!reception.passRunning(), "the expiry leaves no pass running");
                break;
            case 9:
                state.settings.recognizeStartSymbol = pick(kCodes, in.next());
                break;
        }
        if (!pass) {
            continue;
        }
        FuzzInput::require(
            !reception.passRunning() && reception.Edit1.text().isEmpty() && !timer1.enabled(),
            "a pass ends with the buffer empty and its timer stopped");
        QString lastLogged;
        bool failed = false;
        for (const QString& event : host.events) {
            if (event.startsWith(QLatin1String("log "))) {
                lastLogged = event.mid(4);
            } else if (event.startsWith(QLatin1String("learn "))) {
                FuzzInput::require(state.learning() && event.mid(6) == lastLogged,
                                   "learning is handed the code just logged");
            } else if (event.startsWith(QLatin1String("dispatch "))) {
                const int slot = event.mid(9).toInt();
                FuzzInput::require(!state.learning(), "nothing runs while learning");
                FuzzInput::require(!failed, "a failed dispatch ends the pass");
                FuzzInput::require(slot >= 0 && slot < state.table.nodeCount(),
                                   "only commands of the table are dispatched");
                failed = dispatching == 1;
            }
        }
    }
    return 0;
}
