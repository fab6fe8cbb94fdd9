#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/command_file.h"
#include "reception/held_button.h"
#include "reception/recognition_text.h"
#include "reception_fixture.h"

TEST_F(ReceptionTest, ByteFilter) {
    struct Case {
        QByteArray bytes;
        QString expected;
        std::function<void(SettingsRecord&)> set;
    };
    const Case cases[] = {
        {QByteArray::fromHex("414243"), " 41 42 43", {}},
        {QByteArray::fromHex("0D41001F20A0FF"), " 41 20 A0 FF", {}},
        {"ABC", " 41 43", [](auto& s) { s.recognizeDelete[2] = "42"; }},
        {"AC", " 41 ", [](auto& s) { s.recognizeChangeFrom[0] = "43"; }},
        {"A", "", [](auto& s) { s.recognizeDelete[0] = s.recognizeChangeFrom[0] = "41"; }},
        {"C", " 41",
         [](auto& s) {  // a replacement is not deleted again
             s.recognizeDelete[0] = s.recognizeChangeTo[0] = "41";
             s.recognizeChangeFrom[0] = "43";
         }},
        {QByteArray::fromHex("A0"), " 42",
         [](auto& s) {  // a chain runs forward only
             s.recognizeChangeFrom = {"42", "A0", "41"};
             s.recognizeChangeTo = {"X", "41", "42"};
         }},
        {"O", " 4F",
         [](auto& s) {
             s.recognizeDelete = {"4f", "4", "F"};
         }},
    };
    for (const Case& c : cases) {
        state.settings = SettingsRecord();
        if (c.set) {
            c.set(state.settings);
        }
        reception.Edit1.setText(QString());
        timer1.setEnabled(false);
        reception.receiveBytes(c.bytes);
        EXPECT_EQ(reception.Edit1.text(), c.expected) << c.bytes.toHex().constData();
        EXPECT_EQ(timer1.enabled(), !c.expected.isEmpty()) << "a change starts the timer";
    }
}

TEST(RecognitionText, CutCode) {
    const QString tail = QStringLiteral(" 43").repeated(100);
    const QString cases[][3] = {
        {" 41 42 43", "", " 41 42 43"},                         // no symbol: all, blank included
        {" 41 42 43 41 42 43", "41", "41 42 43"},               // a packet received twice
        {" 10 41 42", "41", "41 42"},                           // leading noise
        {" 10 42 43", "41", " 10 42 43"},                       // symbol absent
        {" 4F 41", "4f", " 4F 41"},                             // case-sensitive
        {" 44 42", "4", ""},                                    // nothing left
        {" 41 42 41" + tail, "41", "41 42" + tail.right(103)},  // at most 200 cut behind
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RecognitionText::cutCode(c[0], c[1]), c[2]) << c[0].toStdString();
    }
}

TEST(RecognitionText, CombinationElements) {
    const QString longName = QStringLiteral("A name longer than 25 characters");
    const std::pair<QString, QStringList> cases[] = {
        {"1.A 2.B", {"A", "B"}},
        {"1.Play music 2.Volume up 3.Next", {"Play music", "Volume up", "Next"}},
        {"", {}},
        {"1." + longName + " 2.B", {longName, "B"}},
        {"1.B 2." + longName, {"B", longName.left(25)}},
        {"1.A 4.B", {"A 4.B", "", "A", "B"}},  // a missing marker
        {"1.A 2.B 3.C 4.D 5.E 6.F 7.G 8.H 9.I 10.J 11.K",
         {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K"}},
    };
    for (const auto& [list, names] : cases) {
        EXPECT_EQ(RecognitionText::combinationElements(list), names) << list.toStdString();
    }
}

TEST_F(ReceptionTest, MatchingInSlotOrder) {
    fillTable(state.table,
              {{"Play", " 41 42"}, {"Stop", "41 42"}, {"Again", " 41 42"}, {"New", ""}});
    EXPECT_EQ(passOver(" 41 42"),
              (QStringList{"log  41 42", "dispatch 1", "feedback 1", "dispatch 3", "feedback 3"}));
    EXPECT_EQ(passOver(" 41 42 43"), QStringList{"log  41 42 43"});  // whole codes only
    state.settings.recognizeStartSymbol = "4";
    EXPECT_EQ(passOver(" 44 42"), QStringList{"log "});  // empty: no unlearned command runs
    state.settings.recognizeStartSymbol = "41";
    state.learningMode = "y";
    EXPECT_EQ(passOver(" 10 41 42 41 42"), (QStringList{"log 41 42", "learn 41 42"}));
    state.learningMode.clear();
    // The executor loads another table: matching stops, without feedback.
    host.onDispatch = [this](int) {
        state.tableSwitched = "Y";
        return true;
    };
    EXPECT_EQ(passOver(" 10 41 42"), (QStringList{"log 41 42", "dispatch 2"}));
    EXPECT_EQ(state.tableSwitched, "N");
}

TEST_F(ReceptionTest, Combinations) {
    const QString longName = QStringLiteral("Twenty-six characters long");
    fillTable(state.table, {{"Combo", " 50", "1.A 2.B"},
                            {"A", ""},
                            {"B", ""},
                            {"A", ""},
                            {longName, ""},
                            {"", ""},
                            {"Long", " 51", "1.B 2." + longName},
                            {"Gaps", " 52", "1.X 2. 3." + longName + " 4.B"},
                            {"None", " 53", ""}});
    EXPECT_EQ(passOver(" 50"),
              (QStringList{"log  50", "dispatch 1", "wait 100", "dispatch 2", "wait 100",
                           "dispatch 4", "wait 100", "dispatch 3", "feedback 3"}));
    EXPECT_EQ(passOver(" 51").filter("dispatch"), (QStringList{"dispatch 7", "dispatch 3"}));
    EXPECT_EQ(passOver(" 52").filter("dispatch"),
              (QStringList{"dispatch 8", "dispatch 5", "dispatch 3"}));
    EXPECT_EQ(passOver(" 53"), (QStringList{"log  53", "dispatch 9", "feedback 9"}));

    // Each element is looked up in the table as it is then.
    host.onDispatch = [this](int slot) {
        if (slot == 2) {
            fillTable(state.table, {{"B", ""}});
            state.tableSwitched = "Y";
        }
        return true;
    };
    EXPECT_EQ(passOver(" 50").filter("dispatch"),
              (QStringList{"dispatch 1", "dispatch 2", "dispatch 1"}));
}

TEST_F(ReceptionTest, PassEndsWithTheBufferEmptiedAndTheTimerStopped) {
    fillTable(state.table, {{"Broken", " 41"}, {"Play", " 41"}, {"Combo", " 50", "1.Broken"}});
    timer1.setInterval(20);
    int passes = 0;
    QObject::connect(&timer1, &IntervalTimer::timeout, [&] { ++passes; });
    reception.Edit1.setText(" 41");
    QTest::qWait(150);
    EXPECT_EQ(passes, 1) << "emptying the buffer must not start another pass";
    EXPECT_FALSE(timer1.enabled());
    EXPECT_EQ(reception.Edit1.text(), QString());

    // A failed dispatch ends the pass at once, and cleanly, inside a combination too.
    host.onDispatch = [](int slot) { return slot != 1; };
    EXPECT_EQ(passOver(" 41"), (QStringList{"log  41", "dispatch 1"}));
    EXPECT_EQ(passOver(" 50").filter("dispatch"), (QStringList{"dispatch 3", "dispatch 1"}));
    EXPECT_FALSE(timer1.enabled() || reception.passRunning());
    EXPECT_EQ(reception.Edit1.text(), QString());

    // The timer firing inside an event loop of the pass starts no second pass.
    bool nested = false;
    host.onDispatch = [&](int) {
        if (!std::exchange(nested, true)) {
            reception.Timer1Timer();
        }
        return true;
    };
    EXPECT_EQ(passOver(" 41").filter("dispatch"), (QStringList{"dispatch 1", "dispatch 2"}));
}

TEST_F(ReceptionTest, TimerExpiry) {
    QTemporaryDir dir;
    CommandTable other;
    fillTable(other, {{"Off", " 41"}, {"Other", " 42"}, {"Off", " 43"}});
    const QString path = dir.filePath("sleep.pci");
    ASSERT_TRUE(CommandFile::saveToFile(path, other).ok);
    auto arm = [&](const QString& file, const QString& name) {
        host.events.clear();
        state.timerCommandFile = file;
        state.timerCommandName = name;
        state.timerMinutesLeft = 5;
        timer5.setEnabled(true);
    };

    // No such command (an empty name names none, not even the header's): said once,
    // and the timer is switched off instead of loading the file at every interval.
    for (const QString& name : {QStringLiteral("Nobody"), QString()}) {
        arm(path, name);
        reception.Timer5Timer();
        EXPECT_EQ(host.events, (QStringList{"may replace", "loaded", "timer 0"}));
        EXPECT_FALSE(timer5.enabled() || !reception.Edit1.text().isEmpty());
        ASSERT_EQ(errors.messages.size(), 1);
        EXPECT_TRUE(errors.messages.takeFirst().contains(path + " holds no command"));
    }

    arm(path, "Off");      // the last slot with the name wins, its code starts a pass
    state.changed = true;  // edits the user saved or discarded when asked
    reception.Timer5Timer();
    EXPECT_EQ(host.events, (QStringList{"may replace", "loaded", "timer 0"}));
    EXPECT_FALSE(state.changed) << "the table on screen is the file's";
    EXPECT_EQ(reception.Edit1.text(), " 43");
    EXPECT_FALSE(timer5.enabled());
    EXPECT_EQ(state.timerMinutesLeft, 0);
    reception.Timer1Timer();
    EXPECT_EQ(host.only("dispatch"), QStringList{"dispatch 3"});

    // A file that cannot be opened is reported once and ends the timer action.
    arm(dir.filePath("missing.pci"), "Off");
    timer5.setInterval(20);
    QTest::qWait(120);
    EXPECT_EQ(errors.messages.size(), 1);
    EXPECT_EQ(host.events, (QStringList{"may replace", "timer 0"}));
    EXPECT_FALSE(timer5.enabled());
    EXPECT_EQ(state.timerMinutesLeft, 0);
    EXPECT_EQ(state.commandFilePath, path);

    // An expiry while a pass runs waits for the pass to end.
    arm(path, "Off");
    host.onDispatch = [&](int) {
        reception.Timer5Timer();
        EXPECT_TRUE(timer5.enabled());
        return true;
    };
    passOver(" 43");
    EXPECT_EQ(reception.Edit1.text(), " 43");
    EXPECT_FALSE(timer5.enabled());
}

// What the serial port may report of an open port, and whether it means that the
// device went away (the link then closes the port and looks for it again).
TEST(SerialLink, ErrorsThatMeanTheDeviceIsGone) {
    struct Case {
        QSerialPort::SerialPortError error;
        bool gone;
    };
    const QList<Case> cases = {
        {QSerialPort::ReadError, true},            // a hung-up line: end of file
        {QSerialPort::ResourceError, true},        // an unplugged adapter: input/output error
        {QSerialPort::DeviceNotFoundError, true},  // the device node went with it
        {QSerialPort::NoError, false},
        {QSerialPort::PermissionError, false},
        {QSerialPort::OpenError, false},
        {QSerialPort::NotOpenError, false},
        {QSerialPort::WriteError, false},
        {QSerialPort::UnsupportedOperationError, false},  // a line setting it lacks
        {QSerialPort::TimeoutError, false},
        {QSerialPort::UnknownError, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SerialLink::meansDeviceGone(c.error), c.gone) << int(c.error);
    }
}

// A port that does not open is looked for again only when its device is missing (a
// path or a port name the system does not have); a device that is there but refuses
// waits for the settings dialog.
TEST(SerialLink, OnlyAMissingDeviceIsLookedForAfterAFailedOpen) {
    QTemporaryDir dir;
    QFile plain(dir.filePath("plain"));  // there, but no terminal
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    for (const QString& device :
         {dir.filePath("receiver"), QStringLiteral("QUENDA_NO_PORT9"), plain.fileName()}) {
        SerialLink link;
        EXPECT_FALSE(link.open({device, 9600, 8, 1}));
        EXPECT_EQ(link.waitingForDevice(), device != plain.fileName()) << device.toStdString();
    }
}

// Before the expiry loads its file the window answers (it may ask the user). A refusal
// keeps the table, is said and ends the timer action; the expiry firing again while the
// question waits is the same expiry, whose command then runs once.
TEST_F(ReceptionTest, TimerExpiryOverATableTheWindowKeeps) {
    QTemporaryDir dir;
    fillTable(state.table, {{"Off", " 41"}});
    state.timerCommandFile = dir.filePath("sleep.pci");
    ASSERT_TRUE(CommandFile::saveToFile(state.timerCommandFile, state.table).ok);
    state.timerCommandName = "Off";
    for (const bool answer : {false, true}) {
        fillTable(state.table, {{"Play", " 51"}});
        timer5.setEnabled(true);
        host.events.clear();
        host.onReplace = [&] {
            reception.Timer5Timer();  // the next interval, while the question waits
            return answer;
        };
        reception.Timer5Timer();
        EXPECT_FALSE(timer5.enabled());
        EXPECT_EQ(state.table.slot(1).name, answer ? "Off" : "Play");
        EXPECT_EQ(errors.messages.size(), answer ? 0 : 1);
        reception.Timer1Timer();
        EXPECT_EQ(host.only("dispatch").size(), answer ? 1 : 0);
        EXPECT_EQ(host.only("may replace").size(), 1);
        errors.messages.clear();
    }
}

// Bursts and the time between them, as a receiver and the clock give them, and the
// moments they make. Inputs: "A 108" a burst of A at 108 ms (a repeat when it comes
// within the window after the last: a serial receiver), "A+ 108" / "A- 108" a burst
// its source marks a repeat / a new press, "t 600" time passing with no burst; a code
// ending in L has a long-press command. Moments: P pressed, R repeated, L held long,
// S a short press ended.
TEST(HeldButton, MomentsOfBurstsAndTime) {
    const QString held10 = "A 0,A 108,A 216,A 324,A 432,A 540,A 648,A 756,A 864,A 972";
    const std::pair<QString, QString> cases[] = {
        // Held for ten bursts: repeats run after the first two.
        {held10 + ",t 1300", "P A@0,R A@324,R A@432,R A@540,R A@648,R A@756,R A@864,R A@972"},
        // A long press runs at the deadline, or at the first burst after it.
        {QString(held10).replace('A', "AL") + ",t 1300",
         "P AL@0,R AL@324,R AL@432,R AL@540,R AL@648,L AL@648,R AL@756,R AL@864,R AL@972"},
        {"AL 0,AL 108,AL 216,AL 324,AL 432,AL 540,t 600,AL 648",
         "P AL@0,R AL@324,R AL@432,R AL@540,L AL@600,R AL@648"},
        // A short press ends once the window has passed: not at 250, at 251.
        {"AL 0,t 250,t 251", "P AL@0,S AL@251"},
        // Held until 324: the button let go at 574, before 600.
        {"AL 0,AL 108,AL 216,AL 324,t 600", "P AL@0,R AL@324,S AL@600"},
        // The same button again after the window: a new press.
        {"A 0,A 400", "P A@0,P A@400"},
        // Another button ends the one held, even within the window.
        {"AL 0,B 108", "P AL@0,S AL@108,P B@108"},
        // A marked repeat is one however late; a marked press is none however early; a
        // repeat of another button begins a press.
        {"A- 0,A+ 500,A+ 600,A+ 700,A- 750,B+ 800", "P A@0,R A@700,P A@750,P B@800"},
    };
    for (const auto& [inputs, expected] : cases) {
        HeldButton held;
        QStringList moments;
        const auto note = [&](const QList<HeldButton::Step>& steps, qint64 at) {
            for (const HeldButton::Step& step : steps) {
                moments << QStringLiteral("%1 %2@%3")
                               .arg("PRLS"[int(step.moment)])
                               .arg(step.code)
                               .arg(at);
            }
        };
        for (const QString& input : inputs.split(',')) {
            const QStringList parts = input.split(' ');
            const qint64 at = parts[1].toLongLong();
            if (parts[0] == "t") {
                note(held.elapse(at), at);
                continue;
            }
            QString code = parts[0];
            std::optional<bool> marked;
            if (code.endsWith('+') || code.endsWith('-')) {
                marked = code.endsWith('+');
                code.chop(1);
            }
            const bool repeat = marked.value_or(held.repeatsLast(code, at));
            note(held.burst(code, at, at, repeat, code.endsWith('L')), at);
        }
        EXPECT_EQ(moments.join(','), expected) << inputs.toStdString();
    }
}

// Ten bursts of a held button 108 ms apart and a recognition pass that comes only
// after the last: each burst is a code of its own, not one glued code, and each
// command runs as its held choice says. Bytes of one burst read 10 ms apart stay one
// code.
TEST_F(ReceptionTest, BurstsKeepTheirTimesAndHeldButtonsFollowTheirChoice) {
    fillTable(
        state.table,
        {{"Play", " 51"}, {"Step", " 52"}, {"Off", " 53"}, {"Short", " 53"}, {"Two", " 41 42"}});
    state.table.slot(2).heldButton = "repeat";
    state.table.slot(3).heldButton = "long press";
    qint64 now = 0;
    reception.setClock([&] { return now; });
    const auto hold = [&](const char* burst, int bursts) {
        host.events.clear();
        for (int i = 0; i < bursts; ++i) {
            reception.receiveBytes(burst);
            now += 108;
        }
        now += 400;  // the pass is late
        reception.Timer1Timer();
        now += 1000;
        reception.heldButtonTimer();  // released
        EXPECT_TRUE(reception.Edit1.text().isEmpty());
        return host.only("dispatch");
    };
    EXPECT_EQ(hold("Q", 10), QStringList{"dispatch 1"});
    EXPECT_EQ(host.only("log").size(), 10) << host.events.join('|').toStdString();
    EXPECT_EQ(hold("R", 10), QStringList(8, "dispatch 2"));
    EXPECT_EQ(hold("S", 10), QStringList{"dispatch 3"});
    EXPECT_EQ(hold("S", 1), QStringList{"dispatch 4"});

    // Frames that piled up while the program was held up come in one read; each is a
    // frame of its own, so the repeats count as they came.
    host.events.clear();
    reception.receiveBytes("R");
    now += 430;
    reception.receiveBytes("RRR");
    now += 110;
    reception.receiveBytes("R");
    now += 400;
    reception.Timer1Timer();
    EXPECT_EQ(host.only("dispatch"), QStringList(3, "dispatch 2"));
    EXPECT_EQ(host.only("log").size(), 5);

    host.events.clear();
    reception.receiveBytes("A");
    now += 10;
    reception.receiveBytes("B");
    now += 500;
    reception.Timer1Timer();
    EXPECT_EQ(host.events, (QStringList{"log  41 42", "dispatch 5", "feedback 5"}));

    // A press that begins as the press before it ends (its deadline comes between the
    // bytes of the burst) is still cut whole, by the pass its first byte started.
    host.events.clear();
    now += 248;
    reception.receiveBytes("A");
    now += 2;
    reception.heldButtonTimer();
    now += 1;
    reception.receiveBytes("B");
    now += 100;
    reception.Timer1Timer();
    EXPECT_EQ(host.events, (QStringList{"log  41 42", "dispatch 5", "feedback 5"}));
}

// A receiver that sends far more than a remote (noise at 240 kB/s, read every 10 ms,
// a pass every 100 ms): each burst keeps its first bytes and the buffer stays small;
// what was dropped is told in one line per flood, after the flood's last code, once
// the receiver pauses (without a pass of its own, which would cut a press that
// begins meanwhile); the press after the pause is a burst of its own and runs its
// command.
TEST_F(ReceptionTest, AFloodIsBoundedToldOncePerFloodAndThePressAfterItRuns) {
    fillTable(state.table, {{"Play", " 41 42 43"}});
    qint64 now = 0;
    reception.setClock([&] { return now; });
    const QByteArray noise(2400, 'N');
    const auto flood = [&](int ms) {
        for (int t = 10; t <= ms; t += 10) {
            reception.receiveBytes(noise);
            ASSERT_LE(reception.Edit1.text().size(), 3 * ReceptionBuffer::kMaxBurstBytes);
            now += 10;
            if (t % 100 == 0) {
                reception.Timer1Timer();
            }
        }
    };
    const auto told = [](qint64 bytes) {
        return QStringLiteral("log %1 bytes dropped").arg(bytes);
    };
    const auto toldLines = [&] { return host.events.filter(QStringLiteral("bytes dropped")); };

    flood(500);
    now += 60;  // a flood may falter for less than an interval: it goes on
    flood(500);
    EXPECT_TRUE(toldLines().isEmpty()) << "told only once the receiver pauses";
    EXPECT_EQ(host.only("log").size(), 10);
    now += 100;
    QTest::qWait(150);
    ASSERT_EQ(toldLines().size(), 1);
    EXPECT_TRUE(toldLines()[0].startsWith(told(10 * (24000 - 1024))))
        << toldLines()[0].toStdString();
    EXPECT_FALSE(timer1.enabled()) << "no pass without bytes";

    host.events.clear();
    flood(1000);
    now += 110;  // a pause of a whole recognition interval
    reception.receiveBytes("ABC");
    now += 100;
    reception.Timer1Timer();
    ASSERT_EQ(toldLines().size(), 1);
    EXPECT_EQ(host.events.mid(host.events.size() - 4),
              (QStringList{toldLines()[0], "log  41 42 43", "dispatch 1", "feedback 1"}));
    EXPECT_TRUE(toldLines()[0].startsWith(told(10 * (24000 - 1024))));

    // The flood's last 50 ms and the press wait for the same (late) pass.
    host.events.clear();
    flood(950);
    now += 110;
    reception.receiveBytes("ABC");
    now += 100;
    reception.Timer1Timer();
    ASSERT_EQ(toldLines().size(), 1);
    const QStringList last = host.events.mid(host.events.size() - 5);
    EXPECT_TRUE(last[0].startsWith(QStringLiteral("log  4E 4E"))) << last[0].left(20).toStdString();
    EXPECT_EQ(last.mid(1),
              (QStringList{toldLines()[0], "log  41 42 43", "dispatch 1", "feedback 1"}));
    EXPECT_TRUE(toldLines()[0].startsWith(told(9 * (24000 - 1024) + 12000 - 1024)));
}
