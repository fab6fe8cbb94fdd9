// Any bytes as lircd's socket sends them: the presses do not depend on how the
// bytes were cut into reads, and each is one line's press as parse() reads it.
#include "fuzz_input.h"
#include "reception/lircd_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte chooses the length of the reads; the rest is what came.
    const qsizetype readLength = 1 + data[0] % 64;
    const QByteArray bytes = FuzzInput::bytes(data + 1, size - 1);

    LircdLines whole;
    const QList<DecodedPress> atOnce = whole.feed(bytes);

    LircdLines pieces;
    QList<DecodedPress> inReads;
    for (qsizetype at = 0; at < bytes.size(); at += readLength) {
        inReads +=
            pieces.feed(QByteArrayView(bytes).sliced(at, qMin(readLength, bytes.size() - at)));
    }
    FuzzInput::require(inReads == atOnce, "presses independent of the reads");

    qsizetype lines = bytes.count('\n');
    FuzzInput::require(atOnce.size() <= lines, "at most one press per line");
    for (const DecodedPress& press : atOnce) {
        FuzzInput::require(
            press.code.startsWith(QLatin1Char(' ')) && press.code.contains(QLatin1Char(':')),
            "a press reads \" remote:button\"");
    }

    // A new connection starts clean: the same bytes give the same presses again.
    whole.reset();
    FuzzInput::require(whole.feed(bytes) == atOnce, "reset forgets the last connection");
    return 0;
}
