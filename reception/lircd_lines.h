#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <optional>

#include "reception/input_source.h"

// What lircd sends its clients: one line per decoded frame,
// "<code, hex> <repeat count, hex> <button> <remote>", the names those of the user's
// lircd configuration. A press becomes the code text " <remote>:<button>"; a repeat
// count above 0 marks a held button's repeat. Replies to commands come as blocks from
// "BEGIN" to "END" (lircd also sends one, "SIGHUP", when it reads its configuration
// again); they are no presses.
class LircdLines {
  public:
    // Characters a line may have; a longer one is dropped whole.
    static constexpr qsizetype kMaxLine = 1024;
    static constexpr int kMaxReplyLines = 64;

    // One line without its end; none when it is no press.
    static std::optional<DecodedPress> parse(QByteArrayView line);

    // Bytes as they come from the socket, in any pieces: the presses of the lines they
    // complete.
    QList<DecodedPress> feed(QByteArrayView bytes);
    // Starts again, for a new connection.
    void reset();

  private:
    void takeLine(QByteArrayView line, QList<DecodedPress>& presses);

    QByteArray partial_;
    bool overlong_ = false;  // the line being read went past kMaxLine
    // Lines of a reply still to pass over: from "BEGIN" to "END", kMaxReplyLines at most.
    int replyLinesLeft_ = 0;
};
