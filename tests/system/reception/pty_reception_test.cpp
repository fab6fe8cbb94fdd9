#include <gtest/gtest.h>
#include <time.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <thread>

#include "reception_fixture.h"
#include "support/rig/ir_receivers.h"
#include "support/rig/pty.h"

// The receiver is a pseudo-terminal: the test writes what a receiver would send into
// its end, and the reception opens the device as its serial port.
namespace {

class PtyReceptionTest : public ReceptionTest {
  protected:
    std::optional<rig::PseudoTerminal> receiver{std::in_place};
    const QString device = receiver->devicePath();

    void SetUp() override {
        timer1.setInterval(60);
        ASSERT_TRUE(reception.openPort({device, 9600, 8, 1}))
            << reception.link().errorString().toStdString();
    }
    void TearDown() override { reception.closePort(); }
    void send(const QByteArray& bytes) { ASSERT_TRUE(receiver->send(bytes)); }
    static bool waitUntil(const std::function<bool()>& done, int timeoutMs = 3000) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > timeoutMs) {
                return false;
            }
            QTest::qWait(5);
        }
        return true;
    }
};

const QByteArray kBurst("\x0D\x30\xA0\x42\x43\xFF\x41\x42\x43", 9);

}  // namespace

TEST_F(PtyReceptionTest, AFilteredBurstBecomesTheCodeOfOnePass) {
    state.settings.recognizeStartSymbol = QStringLiteral("41");
    state.settings.recognizeDelete[4] = QStringLiteral("FF");
    state.settings.recognizeChangeFrom[0] = QStringLiteral("A0");
    state.settings.recognizeChangeTo[0] = QStringLiteral("41");
    fillTable(state.table, {{"Play", "41 42 43"}, {"Stop", " 30 41 42 43 41 42 43"}});
    // The port is held: nothing else opens it. A device that does not exist and
    // impossible line settings are refused too.
    SerialLink other;
    for (const PortSettings& refused :
         {PortSettings{device, 9600, 8, 1}, PortSettings{"/dev/quenda-no-such-port", 9600, 8, 1},
          PortSettings{device, 9600, 9, 1}}) {
        EXPECT_FALSE(other.open(refused)) << refused.device.toStdString();
    }
    timer1.setInterval(300);

    send(kBurst);
    ASSERT_TRUE(waitUntil([&] { return reception.Edit1.text().size() == 21; }));
    EXPECT_EQ(reception.Edit1.text(), QStringLiteral(" 30 41 42 43 41 42 43"));
    EXPECT_TRUE(timer1.enabled());

    ASSERT_TRUE(waitUntil([&] { return !host.only("dispatch").isEmpty() && !timer1.enabled(); }));
    EXPECT_EQ(host.events, (QStringList{"log 41 42 43", "dispatch 1", "feedback 1"}));
    EXPECT_EQ(reception.Edit1.text(), QString());
}

TEST_F(PtyReceptionTest, BytesSentWhileAPassWaitsStartTheNextPass) {
    fillTable(state.table, {{"Slow", " 41 42"}, {"Next", " 43 44"}});
    // The action sleeps while the receiver sends the next press; or it shows a message
    // box, whose event loop lets the port announce the bytes in the middle of the pass.
    // The next press is another button: the same one again so soon would be a repeat
    // of the button held, which runs nothing more.
    const std::function<void()> waits[] = {[this] {
                                               std::thread receiver([this] {
                                                   QThread::msleep(50);
                                                   send("CD");
                                               });
                                               QThread::msleep(300);
                                               receiver.join();
                                           },
                                           [this] {
                                               send("CD");
                                               QEventLoop loop;
                                               QTimer::singleShot(250, &loop, &QEventLoop::quit);
                                               loop.exec();
                                           }};
    for (const auto& wait : waits) {
        host.events.clear();
        host.onDispatch = [&](int) {
            if (host.events.size() == 2) {  // the first of the two presses
                wait();
            }
            return true;
        };
        send("AB");
        ASSERT_TRUE(waitUntil([&] { return host.events.size() == 6 && !timer1.enabled(); }));
        EXPECT_EQ(host.events, (QStringList{"log  41 42", "dispatch 1", "feedback 1", "log  43 44",
                                            "dispatch 2", "feedback 2"}));
        QTest::qWait(150);
        EXPECT_EQ(host.events.size(), 6);
    }
}

namespace {

// CPU time of the calling thread, in milliseconds.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

}  // namespace

// The receiver's life: the line hangs up, the program says so once and sits quiet;
// the device comes back under the same name and reception goes on by itself.
TEST_F(PtyReceptionTest, AHungUpReceiverIsReportedOnceAndReopenedWhenItComesBack) {
    // The settings name a link to the terminal, as a udev name of an adapter does.
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("receiver"));
    ASSERT_TRUE(QFile::link(device, link));
    ASSERT_TRUE(reception.openPort({link, 9600, 8, 1}));
    fillTable(state.table, {{"Play", " 41 42"}});

    receiver.reset();  // unplugged: the line hangs up and its name goes away
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(waitUntil([&] { return !errors.messages.isEmpty(); }));
    EXPECT_TRUE(errors.messages.first().contains(link)) << errors.messages.first().toStdString();
    EXPECT_FALSE(reception.link().isOpen());
    EXPECT_TRUE(reception.link().waitingForDevice());

    // Missing for a second: no further report, and the thread does not spin.
    const double cpuBefore = threadCpuMs();
    QEventLoop idle;
    QTimer::singleShot(1000, &idle, &QEventLoop::quit);
    idle.exec();
    EXPECT_LT(threadCpuMs() - cpuBefore, 200.0);
    EXPECT_EQ(errors.messages.size(), 1);

    // A new terminal under the same name: found again within one retry.
    receiver.emplace();
    ASSERT_TRUE(QFile::link(receiver->devicePath(), link));
    ASSERT_TRUE(waitUntil([&] { return errors.messages.size() == 2; }, 2 * SerialLink::kRetryMs));
    EXPECT_EQ(errors.messages.last(), QStringLiteral("The receiver on %1 is back.").arg(link));
    EXPECT_FALSE(reception.link().waitingForDevice());
    send("AB");
    EXPECT_TRUE(waitUntil([&] { return !host.only("dispatch").isEmpty(); }));
}

// Every way this machine can take a receiver's line away is a loss: told once, the
// port closed and looked for again, and what the remote started stopped
// (receiverGone). A name removed while the line stays is no loss: the open port
// goes on reading.
TEST(PtyReceptionLoss, EveryWayTheLineGoesIsALoss) {
    struct Case {
        const char* name;
        std::function<bool(std::optional<rig::PseudoTerminal>&, const QString& link)> take;
        bool lost;
    };
    const QList<Case> cases = {
        {"the receiver's end closed",
         [](std::optional<rig::PseudoTerminal>& r, const QString&) {
             r.reset();
             return true;
         },
         true},
        {"the line hung up",
         [](std::optional<rig::PseudoTerminal>& r, const QString&) { return r->hangUp(); }, true},
        {"the end closed with bytes unread",
         [](std::optional<rig::PseudoTerminal>& r, const QString&) {
             const bool sent = r->send("AB");
             r.reset();
             return sent;
         },
         true},
        {"only the device's name removed",
         [](std::optional<rig::PseudoTerminal>&, const QString& link) {
             return QFile::remove(link);
         },
         false},
    };
    for (const Case& c : cases) {
        AppState state;
        IntervalTimer timer1{60}, timer5{60000};
        RecordingHost host{state};
        CollectingReporter errors;
        Reception reception{state, timer1, timer5, host, errors};
        int gone = 0;
        QObject::connect(&reception, &Reception::receiverGone, [&] { ++gone; });
        std::optional<rig::PseudoTerminal> receiver{std::in_place};
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("receiver"));
        ASSERT_TRUE(QFile::link(receiver->devicePath(), link));
        ASSERT_TRUE(reception.openPort({link, 9600, 8, 1}));

        if (!c.take(receiver, link)) {
            // A hang-up needs the right to configure terminals, which not every runner has.
            RecordProperty(c.name, "not possible here");
            continue;
        }
        QTest::qWait(300);
        EXPECT_EQ(errors.messages.size(), c.lost ? 1 : 0) << c.name;
        EXPECT_EQ(gone, c.lost ? 1 : 0) << c.name;
        EXPECT_EQ(reception.link().isOpen(), !c.lost) << c.name;
        EXPECT_EQ(reception.link().waitingForDevice(), c.lost) << c.name;
        if (!c.lost) {
            ASSERT_TRUE(receiver->send("AB"));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !reception.Edit1.text().isEmpty(); }, 3000))
                << c.name;
        }
        reception.closePort();
        EXPECT_EQ(gone, c.lost ? 2 : 1) << c.name << ": closing is the end of the receiver too";
    }
}

// A receiver that hands over presses (here a pipe of input events, read as a kernel
// input device is): a press that comes while a pass waits (in a message box's event
// loop, say) is kept and starts the next pass, not emptied with the buffer; the
// start symbol does not cut into a press's code.
TEST(PressReception, APressWhileAPassWaitsStartsTheNextPass) {
    AppState state;
    IntervalTimer timer1{60}, timer5{60000};
    RecordingHost host{state};
    CollectingReporter errors;
    Reception reception{state, timer1, timer5, host, errors};
    QTemporaryDir dir;
    rig::InputEventPipe pipe(dir.filePath(QStringLiteral("event-ir")));
    ASSERT_TRUE(reception.openPort({"evdev:" + pipe.path(), 9600, 8, 1}))
        << reception.portError().toStdString();
    state.settings.recognizeStartSymbol = QStringLiteral("0E");
    fillTable(state.table, {{"Ok", " S10EF"}, {"Up", " S20DF"}});
    host.onDispatch = [&](int slot) {
        if (slot == 1) {
            EXPECT_TRUE(pipe.frame(0x20df, -1, 5000));
            QEventLoop loop;
            QTimer::singleShot(250, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return true;
    };
    ASSERT_TRUE(pipe.frame(0x10ef, 1, 1000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.events.size() == 6 && !timer1.enabled(); }, 3000))
        << host.events.join(", ").toStdString();
    EXPECT_EQ(host.events, (QStringList{"log  S10EF", "dispatch 1", "feedback 1", "log  S20DF",
                                        "dispatch 2", "feedback 2"}));
    EXPECT_TRUE(errors.messages.isEmpty());

    // The writer gone is a loss, said once: the descriptor, which would read the end
    // of the file again and again, is closed until the device is back.
    pipe.closeWriter();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.messages.isEmpty(); }, 3000));
    QTest::qWait(300);
    EXPECT_EQ(errors.messages.size(), 1) << errors.messages.join('\n').toStdString();
    EXPECT_FALSE(reception.link().isOpen());
    EXPECT_TRUE(reception.link().waitingForDevice());
    reception.closePort();
}

// A path that is no receiver and never runs dry (/dev/zero read as input events, a
// wrong device in the settings): its reading gives the event loop back, so timers
// still fire and the port can be closed.
TEST(PressReception, ADeviceThatNeverRunsDryLeavesTheEventLoopTurning) {
    AppState state;
    IntervalTimer timer1{60}, timer5{60000};
    RecordingHost host{state};
    CollectingReporter errors;
    Reception reception{state, timer1, timer5, host, errors};
    std::atomic<bool> done = false;
    std::thread watchdog([&] {
        for (int i = 0; i < 1000 && !done; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!done) {
            std::fprintf(stderr, "reading /dev/zero never gave the event loop back\n");
            std::_Exit(1);
        }
    });
    ASSERT_TRUE(reception.openPort({"evdev:/dev/zero", 9600, 8, 1}))
        << reception.portError().toStdString();
    bool fired = false;
    QTimer::singleShot(200, [&] { fired = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return fired; }, 3000));
    reception.closePort();
    done = true;
    watchdog.join();
}
