#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstring>

#include "reception/lircd_lines.h"
#include "reception/receiver_device.h"
#include "reception_fixture.h"

// lircd's lines: a press is "<code> <repeat, hex> <button> <remote>"; anything else is
// passed over, and no line, however broken, is a press by accident.
TEST(LircdLines, Lines) {
    struct Case {
        QByteArray line;
        std::optional<DecodedPress> press;
    };
    const Case cases[] = {
        {"00000000000010ef 00 KEY_OK tv", DecodedPress{" tv:KEY_OK", false}},
        {"00000000000010ef 01 KEY_OK tv", DecodedPress{" tv:KEY_OK", true}},
        {"00000000000010ef 1a KEY_OK tv", DecodedPress{" tv:KEY_OK", true}},
        {"10EF 0 KEY_VOLUMEUP  Samsung_BN59\r", DecodedPress{" Samsung_BN59:KEY_VOLUMEUP", false}},
        {"\t10ef\t00\tplay\tdvd ", DecodedPress{" dvd:play", false}},
        {"00000000000010ef 00 \xD0\x9E\xD0\x9A tv",
         DecodedPress{QString::fromUtf8(" tv:ОК"), false}},
        {"", std::nullopt},
        {"BEGIN", std::nullopt},
        {"SIGHUP", std::nullopt},
        {"00000000000010ef 00 KEY_OK", std::nullopt},            // no remote
        {"00000000000010ef 00 KEY_OK tv extra", std::nullopt},   // a field too many
        {"0000000000g010ef 00 KEY_OK tv", std::nullopt},         // no hex code
        {"00000000000010ef -1 KEY_OK tv", std::nullopt},         // no hex count
        {"00000000000010ef 100000000 KEY_OK tv", std::nullopt},  // count beyond 32 bits
        {"000000000000000010ef 00 KEY_OK tv", std::nullopt},     // code beyond 64 bits
        {QByteArray("10ef 00 KEY\x01OK tv"), std::nullopt},      // control byte in a name
        {QByteArray("10ef 00 KEY_OK t\0v", 17), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LircdLines::parse(c.line), c.press) << c.line.toStdString();
    }
}

// The socket's bytes come in any pieces: lines are put together; replies from BEGIN to
// END pass, and so does an overlong line, whole; garbage never stops later presses.
TEST(LircdLines, StreamInPieces) {
    const QByteArray stream =
        "10ef 00 KEY_OK tv\n"
        "BEGIN\nSIGHUP\nEND\n"
        "BEGIN\n10ef 00 KEY_IN_REPLY tv\nEND\n" +
        QByteArray(3000, 'x') + " 00 KEY_LONG tv\n" +
        "garbage\n\n\r\n"
        "10ef 02 KEY_OK tv\r\n"
        "20df 00 KEY_UP tv\n"
        "30cf 00 KEY_UNFINISHED tv";
    const QList<DecodedPress> expected = {
        {" tv:KEY_OK", false}, {" tv:KEY_OK", true}, {" tv:KEY_UP", false}};
    for (const qsizetype piece : {qsizetype(1), qsizetype(2), qsizetype(7), qsizetype(5000)}) {
        LircdLines lines;
        QList<DecodedPress> got;
        for (qsizetype at = 0; at < stream.size(); at += piece) {
            got += lines.feed(QByteArrayView(stream).sliced(at, qMin(piece, stream.size() - at)));
        }
        EXPECT_EQ(got, expected) << "pieces of " << piece;
        lines.reset();  // a new connection: the unfinished line is gone
        EXPECT_EQ(lines.feed("\n40bf 00 KEY_DOWN tv\n"),
                  (QList<DecodedPress>{{" tv:KEY_DOWN", false}}));
    }
    // A reply that never ends silences the remote for a bounded number of lines only.
    LircdLines lines;
    QByteArray endless = "BEGIN\n";
    for (int i = 0; i < LircdLines::kMaxReplyLines; ++i) {
        endless += "reply line\n";
    }
    EXPECT_EQ(lines.feed(endless + "10ef 00 KEY_OK tv\n").size(), 1);
}

// Random bytes, and random cuts of a good stream, never crash the reader, and every
// press it finds has a code of the form " remote:button".
TEST(LircdLines, RandomBytes) {
    QRandomGenerator random(21);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes(int(random.bounded(200)), Qt::Uninitialized);
        for (char& b : bytes) {
            // Mostly the characters of real lines, so that some parse.
            const char alphabet[] = "0123456789abcdefKEY_ tv\n\r\tBEGIND\x01\xff";
            b = alphabet[random.bounded(int(sizeof alphabet - 1))];
        }
        LircdLines lines;
        for (const DecodedPress& press : lines.feed(bytes)) {
            EXPECT_TRUE(press.code.startsWith(QLatin1Char(' ')) &&
                        press.code.contains(QLatin1Char(':')))
                << press.code.toStdString();
        }
    }
}

// The receiver's kind: by prefix, else by what the file is.
TEST(ReceiverDevice, KindOfTheSettingsDevice) {
    using K = ReceiverDevice::Kind;
    QTemporaryDir dir;
    const QString socketPath = dir.filePath(QStringLiteral("lircd"));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(socketPath).constData(),
                 sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const QString plain = dir.filePath(QStringLiteral("plain"));
    ASSERT_TRUE(QFile(plain).open(QIODevice::WriteOnly));

    const std::pair<QString, ReceiverDevice::Choice> cases[] = {
        {"evdev:/dev/input/event3", {K::InputEvents, "/dev/input/event3"}},
        {"lirc:/run/lirc/lircd", {K::Lircd, "/run/lirc/lircd"}},
        {"lirc:", {K::Lircd, ""}},
        {"Evdev:/dev/input/event3", {K::Serial, "Evdev:/dev/input/event3"}},  // prefixes as written
        {socketPath, {K::Lircd, socketPath}},
        {"/dev/null", {K::Serial, "/dev/null"}},  // a character device of another driver
        {plain, {K::Serial, plain}},
        {dir.filePath("absent"), {K::Serial, dir.filePath("absent")}},  // looked for as a port
        {"COM3", {K::Serial, "COM3"}},
        {"", {K::Serial, ""}},
    };
    for (const auto& [device, choice] : cases) {
        EXPECT_EQ(ReceiverDevice::of(device), choice) << device.toStdString();
    }
    ::close(listening);
    // A character device of the input subsystem (major 13) is read as one.
    EXPECT_EQ(ReceiverDevice::kindOfNode(false, true, 13), K::InputEvents);
    EXPECT_EQ(ReceiverDevice::kindOfNode(false, true, 4), K::Serial);
    EXPECT_EQ(ReceiverDevice::kindOfNode(false, false, 13), K::Serial);  // a block device
}

// A press's code joins the buffer as it is: one change, no start symbol cut away from
// it and no byte filter, and the pass matches it whole.
TEST_F(ReceptionTest, APressIsMatchedWhole) {
    state.settings.recognizeStartSymbol = QStringLiteral("E");  // in both codes
    state.settings.recognizeDelete[0] = QStringLiteral("20");
    fillTable(state.table, {{"Ok", " tv:KEY_OK"}, {"Scan", " S10EF"}});
    QTemporaryDir dir;
    // lircd not running: its socket is looked for, and the reception takes presses.
    EXPECT_FALSE(reception.openPort({"lirc:" + dir.filePath("no-lircd"), 9600, 8, 1}));
    EXPECT_TRUE(reception.link().waitingForDevice());
    EXPECT_EQ(reception.portError(), QStringLiteral("No such file or directory"));
    int changes = 0;
    QObject::connect(&reception.Edit1, &ReceptionBuffer::changed, [&] { ++changes; });
    for (const auto& [code, slot] : {std::pair{" tv:KEY_OK", 1}, std::pair{" S10EF", 2}}) {
        host.events.clear();
        changes = 0;
        reception.receivePress(QString::fromLatin1(code), false);
        EXPECT_EQ(changes, 1);
        EXPECT_TRUE(timer1.enabled());
        reception.Timer1Timer();
        EXPECT_EQ(host.events, (QStringList{QStringLiteral("log ") + code,
                                            QStringLiteral("dispatch %1").arg(slot),
                                            QStringLiteral("feedback %1").arg(slot)}));
    }
    reception.closePort();
}
