#pragma once

#include <QByteArrayView>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "actions/waiter.h"
#include "core/app_state.h"
#include "core/error_reporter.h"
#include "core/interval_timer.h"
#include "core/port_settings.h"
#include "reception/held_button.h"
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
// Each burst keeps the time it was read, and a held button is told from new presses
// (HeldButton): every command runs at the moments of a press its held choice names,
// some of which (a long press reached, a short press over) come with no burst, when
// the held-button timer fires.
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
    // The filter and the buffer for bytes however received, read now.
    void receiveBytes(QByteArrayView bytes);
    // A press of a receiver that sends whole codes (no start symbol, no filters);
    // `markedRepeat`: the source says the button is still held.
    void receivePress(const QString& code, bool markedRepeat);
    // The clock of the burst times, in milliseconds (tests give their own).
    void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }
    // The held-button timer: a long press reached or a press over.
    void heldButtonTimer();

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
    // Logs how many bytes a flood lost, if any.
    void tellDropped(qint64 dropped);
    // One burst of a pass: logged, learned, or a moment of a press.
    bool takeBurst(const ReceptionBuffer::Burst& burst);
    // Runs the commands of each moment; false when a dispatch failed.
    bool runSteps(const QList<HeldButton::Step>& steps);
    // Matching in slot order, the commands whose held choice runs at the moment;
    // false when a dispatch failed.
    bool matchCode(const HeldButton::Step& step);
    bool codeHasLongPress(const QString& code) const;
    // The frames a read holds, each with its time: the frames of one button that
    // piled up while the program was busy, or the read itself.
    QList<ReceptionBuffer::Burst> framesOf(const ReceptionBuffer::Burst& read) const;
    qsizetype frameLength(const QString& text) const;
    bool isLearned(const QString& code) const;
    void beginPass();
    ReceptionBuffer::BurstRule burstRule() const;
    void armHeldButtonTimer();
    // Runs the elements of the selected combination; false when a dispatch failed.
    bool runCombination();
    void endPass();
    // Whether the expiry may load its file over the table (the window decides).
    bool expiryMayLoad();
    // The timer action is over without running its command.
    void endTimerAction();
    // The slot of the command the timer runs in the table loaded for it; -1: none.
    int timerCommandSlot() const;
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
    HeldButton held_;
    QTimer heldTimer_;
    QTimer floodTimer_;  // tells a flood when no pass follows it
    std::function<qint64()> clock_;
    QString heldFrame_;                  // the bytes' text of the held button's last burst
    qint64 passBegan_ = 0;               // the port has not been read since
    std::optional<qint64> waitedSince_;  // set while the bytes of a pass's time are taken
    bool passRunning_ = false;
    bool expiryWaiting_ = false;
};
