/*
 * Splits the byte stream from lircd into lines, and lines into presses. feed() gathers the bytes
 * up to each newline in partial_ and drops a line longer than kMaxLine. takeLine() passes over
 * reply blocks and hands every other line to parse(), which checks the four fields and builds the
 * code text. partial_, overlong_ and replyLinesLeft_ carry over between calls until reset().
 */
#include "reception/lircd_lines.h"

namespace {

bool isHex(QByteArrayView text, qsizetype maxDigits) {
    // An empty field, or one with more digits than the width allows, is not a number here.
    if (text.isEmpty() || text.size() > maxDigits) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The fields of a line, split at runs of blanks.
QList<QByteArrayView> fields(QByteArrayView line) {
    QList<QByteArrayView> out;
    qsizetype i = 0;
    while (i < line.size()) {
        // Leading blanks and runs of blanks yield no empty fields; a blank line gives none at all.
        while (i < line.size() && isBlank(line[i])) {
            ++i;
        }
        const qsizetype start = i;
        while (i < line.size() && !isBlank(line[i])) {
            ++i;
        }
        if (i > start) {
            out << line.sliced(start, i - start);
        }
    }
    return out;
}

bool printable(QByteArrayView name) {
    for (const char c : name) {
        // Control characters and DEL fail; bytes from 0x80 up pass, so names in UTF-8 are kept.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<DecodedPress> LircdLines::parse(QByteArrayView line) {
    // A line ended with CRLF has its CR removed.
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    const QList<QByteArrayView> f = fields(line);
    // The code is 64 bits; the repeat count is 32 at most.
    if (f.size() != 4 || !isHex(f[0], 16) || !isHex(f[1], 8) || !printable(f[2]) ||
        !printable(f[3])) {
        return std::nullopt;
    }
    bool ok = false;
    // At most 8 hex digits always fit an unsigned 32-bit value.
    const uint repeat = f[1].toByteArray().toUInt(&ok, 16);
    if (!ok) {
        return std::nullopt;
    }
    // The line "00000000000010ef 00 OK tv" gives " tv:OK", not a repeat.
    return DecodedPress{
        QLatin1Char(' ') + QString::fromUtf8(f[3]) + QLatin1Char(':') + QString::fromUtf8(f[2]),
        repeat > 0};
}

QList<DecodedPress> LircdLines::feed(QByteArrayView bytes) {
    QList<DecodedPress> presses;
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n');
        const QByteArrayView piece = end < 0 ? bytes : bytes.first(end);
        // Once a line is overlong, each further piece of it is discarded until its newline.
        if (!overlong_ && partial_.size() + piece.size() <= kMaxLine) {
            partial_ += piece;
        } else {
            overlong_ = true;
            partial_.clear();
        }
        if (end < 0) {
            // No newline yet: the piece stays in partial_ for the next call.
            break;
        }
        if (!overlong_) {
            takeLine(partial_, presses);
        }
        // A newline ends the line, overlong or not, so the next line starts fresh.
        partial_.clear();
        overlong_ = false;
        bytes = bytes.sliced(end + 1);
    }
    return presses;
}

void LircdLines::takeLine(QByteArrayView line, QList<DecodedPress>& presses) {
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    if (line == "BEGIN") {
        // A "BEGIN" inside a reply starts the count again.
        replyLinesLeft_ = kMaxReplyLines;
        return;
    }
    if (replyLinesLeft_ > 0) {
        // A reply that never ends does not silence the remote for good.
        replyLinesLeft_ = line == "END" ? 0 : replyLinesLeft_ - 1;
        return;
    }
    if (std::optional<DecodedPress> press = parse(line)) {
        presses << *press;
    }
}

void LircdLines::reset() {
    partial_.clear();
    overlong_ = false;
    replyLinesLeft_ = 0;
}
