#pragma once

#include <QByteArrayView>
#include <QObject>
#include <memory>

#include "actions/waiter.h"
#include "core/app_state.h"
#include "core/error_reporter.h"
#include "core/interval_timer.h"
#include "core/port_settings.h"
#include "reception/receiver_state.h"
#include "reception/reception_buffer.h"
#include "reception/recognition_host.h"
#include "reception/serial_link.h"

// The road from the receiver's bytes or presses to the commands they run. The
// receiver is a serial port, whose bytes are filtered into the reception buffer, or a
// receiver that decodes the remote itself (a kernel input device, lircd), each of
// whose presses appends its code text; the buffer's first change enables the
// recognition timer, whose firing is one recognition pass: the code is cut out of
// the buffer, logged, and either handed to learning or matched against the table,
// each match dispatched, combinations run and feedback given. The pass ends with the
// buffer emptied and the recognition timer stopped. The timer action's expiry also
// lives here: it puts the code of a named command into the buffer.
//
// The timers belong to the main window; this object connects itself to them.
class Reception : public QObject {
    Q_OBJECT
  public:
    Reception(AppState& state, IntervalTimer& timer1, IntervalTimer& timer5, RecognitionHost& host,
              ErrorReporter& errors, QObject* parent = nullptr);

    // The receiver the settings' device names (see ReceiverDevice): the serial port,
    // an input device or lircd. False when it cannot be opened: the caller shows the
    // settings error.
    bool openPort(const PortSettings& settings);
    // Why the receiver did not open, in the system's words.
    QString portError() const { return link().errorString(); }
    void closePort();
    // Closes the port and opens it again with the port fields of the settings, after
    // `pause` has let the device settle for 300 ms. Whatever keeps it closed is
    // reported: fields that are no whole numbers, a device that is not there yet
    // (then looked for) or one that does not open.
    void reopenPort(Waiter& pause);
    // The receiver in use: the serial link unless another kind is open.
    InputSource& link() { return presses_ ? static_cast<InputSource&>(*presses_) : link_; }
    const InputSource& link() const {
        return presses_ ? static_cast<const InputSource&>(*presses_) : link_;
    }
    // What the receiver is doing, for the status bar and the tray icon.
    ReceiverState& receiverState() { return receiverState_; }

    // Received bytes waiting: takes all of them through the filter into the buffer.
    // While a pass runs they stay in the port and are taken when it ends.
    void ApdComPort1TriggerAvail();
    // The filter and the buffer for bytes however received.
    void receiveBytes(QByteArrayView bytes);
    // One press of a receiver that decodes the remote itself: its code text joins the
    // buffer, one change per press. The start symbol and the byte filters are for
    // serial bytes and do not touch it. `markedRepeat` says the receiver took it for
    // a repeat of a held button; it is not used yet.
    void receivePress(const QString& code, bool markedRepeat);

    // One recognition pass.
    void Timer1Timer();
    // Expiry of the timer action.
    void Timer5Timer();

    bool passRunning() const { return passRunning_; }

    ReceptionBuffer Edit1;

  Q_SIGNALS:
    // The receiver went away or its port was closed: no press can come until it is
    // back, so nothing the remote started may go on by itself.
    void receiverGone();

  private:
    // Matching in slot order; false when a dispatch failed.
    bool matchCode();
    // Runs the elements of the selected combination; false when a dispatch failed.
    bool runCombination();
    void endPass();
    // Whether the expiry may load its file over the table (the window decides).
    bool expiryMayLoad();
    // The timer action is over without running its command.
    void endTimerAction();
    // Bytes or presses that waited in the receiver while a pass or a question ran.
    void takeWaitingBytes();
    // Presses waiting in the press source, unless a pass runs.
    void takePresses();
    void connectSource(InputSource& source);
    const Command* selectedCommand() const;

    AppState& state_;
    IntervalTimer& timer1_;
    IntervalTimer& timer5_;
    RecognitionHost& host_;
    ErrorReporter& errors_;
    SerialLink link_;
    // The receiver when it is no serial port.
    std::unique_ptr<PressSource> presses_;
    ReceiverState receiverState_;
    bool passRunning_ = false;
    bool expiryWaiting_ = false;
};
