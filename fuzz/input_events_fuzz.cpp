// Any bytes as a kernel input device sends them: the presses do not depend on how the
// bytes were cut into reads, and each has a scancode text of the decoder's protocol.
#include "fuzz_input.h"
#include "reception/input_events.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // The first byte chooses the length of the reads, the second the protocol; the
    // rest is what came.
    const qsizetype readLength = 1 + data[0] % (2 * InputEvents::kRecordSize);
    static const QString protocols[] = {QString(), QStringLiteral("nec"), QStringLiteral("rc-5"),
                                        QStringLiteral("sony12"), QStringLiteral("unknown")};
    const QString& protocol = protocols[data[1] % std::size(protocols)];
    const QByteArray bytes = FuzzInput::bytes(data + 2, size - 2);

    InputEvents whole(protocol);
    const QList<DecodedPress> atOnce = whole.feed(bytes);

    InputEvents pieces(protocol);
    QList<DecodedPress> inReads;
    for (qsizetype at = 0; at < bytes.size(); at += readLength) {
        inReads +=
            pieces.feed(QByteArrayView(bytes).sliced(at, qMin(readLength, bytes.size() - at)));
    }
    FuzzInput::require(inReads == atOnce, "presses independent of the reads");
    FuzzInput::require(atOnce.size() <= bytes.size() / InputEvents::kRecordSize,
                       "at most one press per record");
    for (const DecodedPress& press : atOnce) {
        FuzzInput::require(
            press.code.startsWith(QLatin1String(" S")) &&
                (protocol.isEmpty() || press.code.endsWith(QLatin1Char('/') + protocol)),
            "a press reads \" S<scancode>/<protocol>\"");
    }
    whole.reset();
    FuzzInput::require(whole.feed(bytes) == atOnce, "reset forgets the last device");

    // The same bytes as the decoder's protocols file: one name in brackets or none.
    const QString enabled = InputEvents::enabledProtocol(bytes);
    FuzzInput::require(enabled.isEmpty() || bytes.contains(('[' + enabled + ']').toLatin1()),
                       "the enabled protocol is one named in brackets");
    return 0;
}
