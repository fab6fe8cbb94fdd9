#pragma once

#include <QObject>

class QSocketNotifier;

// The signals that ask the program to end (SIGTERM from the session or the system,
// SIGINT from the terminal, SIGHUP when the terminal or the session goes), brought
// into the event loop. A signal handler may do next to nothing, so it only writes
// the signal's number into a pipe; a socket notifier reads it on the GUI thread,
// where the program can end as it does when closed. A signal that comes while the
// thread is busy (a pause inside a command) is read when the command is over.
class TerminationSignals : public QObject {
    Q_OBJECT
  public:
    // Installs the handlers; once, as early as possible. A signal the program was
    // started with ignored (nohup) stays ignored. False, and said on standard error,
    // when the pipe cannot be made: the signals then end the program as before.
    static bool catchSignals();

    // Reads the pipe from now on; signals that came before wait in it.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // The name of a signal, as "SIGTERM".
    static const char* name(int signalNumber);

  Q_SIGNALS:
    // One emission for each signal received.
    void received(int signalNumber);

  private:
    void readPipe();

    QSocketNotifier* notifier_ = nullptr;
};
