#include "reception/reception.h"

#include <QElapsedTimer>

#include "core/command_file.h"
#include "core/number_text.h"
#include "core/user_messages.h"
#include "core/vocabulary.h"
#include "reception/receiver_device.h"
#include "reception/recognition_text.h"

namespace {

constexpr int kElementDelayMs = 100;
// Remotes repeat the frame of a held button about every 108 to 114 ms.
constexpr qint64 kFramePeriodMs = 110;

qint64 monotonicMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

}  // namespace

Reception::Reception(AppState& state, IntervalTimer& timer1, IntervalTimer& timer5,
                     RecognitionHost& host, ErrorReporter& errors, QObject* parent)
    : QObject(parent),
      state_(state),
      timer1_(timer1),
      timer5_(timer5),
      host_(host),
      errors_(errors),
      receiverState_(state.messages),
      clock_(monotonicMs) {
    receiverState_.follow(link_);
    heldTimer_.setSingleShot(true);
    connect(&heldTimer_, &QTimer::timeout, this, &Reception::heldButtonTimer);
    floodTimer_.setSingleShot(true);
    // Bytes waiting for their pass: the pass tells the flood after their code.
    connect(&floodTimer_, &QTimer::timeout, this, [this] {
        if (!passRunning_ && Edit1.text().isEmpty()) {
            tellDropped(Edit1.takeDroppedFlood(clock_(), burstRule().lengthMs));
        }
    });
    // Enabling a running timer changes nothing, so every byte of a burst that arrives
    // within the interval after the first one lands in the same pass.
    connect(&Edit1, &ReceptionBuffer::changed, this, [this] { timer1_.setEnabled(true); });
    connect(&timer1_, &IntervalTimer::timeout, this, &Reception::Timer1Timer);
    connect(&timer5_, &IntervalTimer::timeout, this, &Reception::Timer5Timer);
    connect(&link_, &SerialLink::readyRead, this, &Reception::ApdComPort1TriggerAvail);
    connectSource(link_);
}

void Reception::connectSource(InputSource& source) {
    connect(&source, &InputSource::lost, this, [this](const QString& device) {
        Q_EMIT receiverGone();
        errors_.report(state_.messages.text(Messages::Id::ReceiverLost)
                           .arg(device, QString::number(InputSource::kRetryMs / 1000)));
    });
    connect(&source, &InputSource::back, this, [this](const QString& device) {
        errors_.report(state_.messages.text(Messages::Id::ReceiverBack).arg(device));
    });
}

bool Reception::openPort(const PortSettings& settings) {
    link_.close();
    presses_.reset();
    const ReceiverDevice::Choice chosen = ReceiverDevice::of(settings.device);
    if (chosen.kind == ReceiverDevice::Kind::Serial) {
        return link_.open(settings);
    }
    presses_ = PressSource::create(chosen.kind);
    connect(presses_.get(), &InputSource::readyRead, this, &Reception::takePresses);
    connectSource(*presses_);
    receiverState_.follow(*presses_);
    return presses_->open(chosen.path);
}

void Reception::closePort() {
    link_.close();
    if (presses_) {
        presses_->close();
    }
    Q_EMIT receiverGone();
}

void Reception::reopenPort(Waiter& pause) {
    closePort();
    const std::optional<PortSettings> port = PortSettings::fromSettings(state_.settings);
    const QString name =
        state_.settings.comDevice.isEmpty() ? state_.settings.comNumber : state_.settings.comDevice;
    if (!port) {
        receiverState_.notSet();
        errors_.report(state_.messages.text(Messages::Id::PortNotOpened)
                           .arg(name, state_.messages.text(Messages::Id::PortSettingsNotWhole)));
        return;
    }
    pause.wait(300);
    if (!openPort(*port)) {
        // A device that is not there yet is looked for; one that does not open waits
        // for the settings. The system's reason follows a serial port's own words.
        const QString system = portError();
        QString reason = system;
        if (!presses_) {
            reason = state_.messages.text(Messages::Id::DeviceDoesNotOpen);
            if (!system.isEmpty()) {
                reason += QStringLiteral(" (") + system + QLatin1Char(')');
            }
        }
        errors_.report(
            link().waitingForDevice()
                ? port->device + QStringLiteral(": ") + portError() + QLatin1Char('\n') +
                      UserMessages::receiverAwaited(state_.messages, port->device,
                                                    InputSource::kRetryMs)
                : state_.messages.text(Messages::Id::PortNotOpened).arg(port->device, reason));
    }
}

void Reception::ApdComPort1TriggerAvail() {
    // A pass empties the buffer when it ends, so bytes taken in now (while the pass
    // waits inside an event loop of its own, a message box for instance) would be
    // lost. They stay in the port until the pass is over.
    if (passRunning_) {
        return;
    }
    if (waitedSince_) {
        Edit1.appendWaited(link_.readAll(), state_.settings, *waitedSince_, clock_());
    } else {
        receiveBytes(link_.readAll());
    }
}

void Reception::receiveBytes(QByteArrayView bytes) {
    Edit1.appendBytes(bytes, state_.settings, clock_(), burstRule());
}

void Reception::receivePress(const QString& code, bool markedRepeat) {
    Edit1.appendCode(code, clock_(), markedRepeat);
}

// A read longer than the recognition interval after the burst's first read would have
// fallen into the next pass had the pass come in time; a read after a silence of half
// that interval is the next frame of a remote (they repeat every 45 to 115 ms, while
// the bytes of one frame come back to back).
ReceptionBuffer::BurstRule Reception::burstRule() const {
    const qint64 interval = qMax(1, NumberText::toInt(state_.settings.pauseCommand).value_or(100));
    return {qMax<qint64>(1, interval / 2), interval};
}

void Reception::takePresses() {
    // As with bytes: presses taken during a pass would be emptied with its buffer.
    if (passRunning_ || !presses_) {
        return;
    }
    for (const DecodedPress& press : presses_->takePresses()) {
        receivePress(press.code, press.markedRepeat);
    }
}

void Reception::Timer1Timer() {
    if (passRunning_) {
        return;  // the timer fired again inside an event loop of the running pass
    }
    beginPass();
    const qint64 now = passBegan_;
    held_.setRepeatWindow(qMax(0, NumberText::toInt(state_.settings.repeatWindow).value_or(250)));
    const QList<ReceptionBuffer::Burst> bursts = Edit1.bursts(now);
    bool goesOn = true;
    for (const ReceptionBuffer::Burst& read : bursts) {
        tellDropped(read.droppedBefore);
        for (const ReceptionBuffer::Burst& burst : framesOf(read)) {
            goesOn = goesOn && takeBurst(burst);
        }
    }
    // What the time has brought since: a long press reached, a press over. While
    // learning, or after a failed dispatch or a table switch, nothing more runs.
    tellDropped(Edit1.takeDroppedFlood(now, burstRule().lengthMs));
    const QList<HeldButton::Step> due = held_.elapse(now);
    if (goesOn && !state_.tableWasSwitched() && !state_.learning()) {
        runSteps(due);
    }
    endPass();
}

// One line in the receiver test window per flood, after its last code: a line per
// pass would bury the codes the user is looking for.
void Reception::tellDropped(qint64 dropped) {
    if (dropped > 0) {
        host_.logCode(state_.messages.text(Messages::Id::BytesDropped)
                          .arg(dropped)
                          .arg(ReceptionBuffer::kMaxBurstBytes));
    }
}

// False when the pass ends here: a dispatch failed or the table is another one now.
bool Reception::takeBurst(const ReceptionBuffer::Burst& burst) {
    Edit1.setText(burst.serial
                      ? RecognitionText::cutCode(burst.text, state_.settings.recognizeStartSymbol)
                      : burst.text);
    const QString code = Edit1.text();
    host_.logCode(code);
    if (state_.learning()) {
        host_.learningStep(code);
        return true;
    }
    // An empty code is no button: it neither presses nor lets go of one.
    if (code.isEmpty()) {
        return true;
    }
    const bool repeat = burst.repeat.value_or(held_.repeatsLast(code, burst.firstAt));
    heldFrame_ = burst.text;
    return runSteps(
               held_.burst(code, burst.firstAt, burst.lastAt, repeat, codeHasLongPress(code))) &&
           !state_.tableWasSwitched();
}

// A burst read in one go may hold several frames of one button that piled up while
// the program was busy. Each frame is given a time of its own, spread over the time
// the bytes may have come in (no earlier than the read before, and no earlier than
// their number of frames before the read).
QList<ReceptionBuffer::Burst> Reception::framesOf(const ReceptionBuffer::Burst& read) const {
    const qsizetype length = read.serial ? frameLength(read.text) : 0;
    const qsizetype frames = length > 0 ? read.text.size() / length : 1;
    if (frames == 1 && !read.waited) {
        return {read};
    }
    const qint64 from = qMax(read.since, read.lastAt - frames * kFramePeriodMs);
    const qint64 span = read.lastAt - from;
    QList<ReceptionBuffer::Burst> out;
    for (qsizetype i = 0; i < frames; ++i) {
        ReceptionBuffer::Burst frame = read;
        frame.text = frames > 1 ? read.text.mid(i * length, length) : read.text;
        frame.firstAt = frame.lastAt = from + span * (2 * i + 1) / (2 * frames);
        out << frame;
    }
    return out;
}

// The same bytes several times over, where the bytes once are the held button's last
// frame or a learned code, and the whole is no learned code: the length of the bytes
// once; else 0.
qsizetype Reception::frameLength(const QString& text) const {
    const QString& symbol = state_.settings.recognizeStartSymbol;
    if (isLearned(RecognitionText::cutCode(text, symbol))) {
        return 0;
    }
    for (qsizetype length = 1; 2 * length <= text.size(); ++length) {
        if (text.size() % length != 0) {
            continue;
        }
        const QString once = text.left(length);
        if (text == once.repeated(text.size() / length) &&
            (once == heldFrame_ || isLearned(RecognitionText::cutCode(once, symbol)))) {
            return length;
        }
    }
    return 0;
}

bool Reception::isLearned(const QString& code) const {
    const int nodes = qMin(host_.nodeCount(), CommandTable::kSlots);
    for (int slot = 0; slot < nodes && !code.isEmpty(); ++slot) {
        if (state_.table.slot(slot).code == code) {
            return true;
        }
    }
    return false;
}

bool Reception::runSteps(const QList<HeldButton::Step>& steps) {
    for (const HeldButton::Step& step : steps) {
        if (!matchCode(step)) {
            return false;
        }
        if (state_.tableWasSwitched()) {
            return true;
        }
    }
    return true;
}

bool Reception::codeHasLongPress(const QString& code) const {
    const int nodes = qMin(host_.nodeCount(), CommandTable::kSlots);
    for (int slot = 0; slot < nodes; ++slot) {
        const Command& command = state_.table.slot(slot);
        if (command.code == code &&
            HeldButton::choiceOf(command.heldButton) == HeldButton::Choice::LongPress) {
            return true;
        }
    }
    return false;
}

bool Reception::matchCode(const HeldButton::Step& step) {
    const int nodes = qMin(host_.nodeCount(), CommandTable::kSlots);
    for (int slot = 0; slot < nodes; ++slot) {
        const Command& command = state_.table.slot(slot);
        // An empty code would equal every command that has not learned a code yet.
        if (step.code.isEmpty() || command.code != step.code ||
            !HeldButton::runs(HeldButton::choiceOf(command.heldButton), step.moment,
                              step.codeHasLongPress)) {
            continue;
        }
        if (!host_.dispatch(slot)) {
            return false;
        }
        // The executor loaded another command file: this table is no longer the one
        // being scanned.
        if (state_.tableWasSwitched()) {
            return true;
        }
        const Command* selected = selectedCommand();
        if (selected && selected->typeAction == Vocabulary::kCombinationCommand &&
            !runCombination()) {
            return false;
        }
        host_.giveFeedback();
    }
    return true;
}

bool Reception::runCombination() {
    const QStringList elements = RecognitionText::combinationElements(host_.shownCombination());
    for (const QString& name : elements) {
        // An empty element names no command (the header's name is empty as well as
        // the name of a command nobody named).
        if (name.isEmpty()) {
            continue;
        }
        // Looked up in the table as it is now: an element may have loaded another one.
        const int nodes = qMin(host_.nodeCount(), CommandTable::kSlots);
        for (int slot = 0; slot < nodes; ++slot) {
            if (state_.table.slot(slot).name != name) {
                continue;
            }
            host_.wait(kElementDelayMs);
            if (!host_.dispatch(slot)) {
                return false;
            }
        }
    }
    return true;
}

// A moment that comes with no burst. Bursts that wait for their pass are taken first,
// so a repeat that came is not missed for a press that ended: by the pass they
// started, which comes the recognition interval after their first byte, as every
// pass does; a pass run now could cut a burst whose last bytes are still on the way.
void Reception::heldButtonTimer() {
    if (passRunning_) {
        return;  // the pass sets the timer again when it ends
    }
    if (!Edit1.text().isEmpty()) {
        if (!timer1_.enabled()) {
            Timer1Timer();
        }
        return;
    }
    beginPass();
    // While learning nothing runs, but the press still ends, or its deadline would stay
    // in the past.
    const QList<HeldButton::Step> steps = held_.elapse(passBegan_);
    if (!state_.learning()) {
        runSteps(steps);
    }
    endPass();
}

void Reception::armHeldButtonTimer() {
    const std::optional<qint64> deadline = held_.nextDeadline();
    if (!deadline) {
        heldTimer_.stop();
        return;
    }
    heldTimer_.start(int(qBound(qint64(0), *deadline - clock_(), qint64(60000))));
}

void Reception::endPass() {
    state_.setTableSwitched(false);
    // Emptying the buffer is a change that enables the timer, so it is stopped after.
    Edit1.setText(QString());
    timer1_.setEnabled(false);
    passRunning_ = false;
    // A flood is told once the receiver has paused: by the next pass, or when none
    // comes, as bytes would have started one by then.
    if (Edit1.floodUntold()) {
        floodTimer_.start(int(burstRule().lengthMs) + 1);
    }
    armHeldButtonTimer();

    if (expiryWaiting_) {
        expiryWaiting_ = false;
        Timer5Timer();
    }
    // Bytes that came while the pass blocked start the next pass. The port may not
    // announce them again, so they are taken here.
    takeWaitingBytes();
}

void Reception::beginPass() {
    passRunning_ = true;
    passBegan_ = clock_();
}

const Command* Reception::selectedCommand() const {
    const int slot = host_.selectedSlot();
    if (slot < 0 || slot >= CommandTable::kSlots) {
        return nullptr;
    }
    return &state_.table.slot(slot);
}

void Reception::Timer5Timer() {
    if (passRunning_) {
        // The pass owns the buffer until it ends; the expiry follows it.
        expiryWaiting_ = true;
        return;
    }
    const QString path = state_.timerCommandFile;
    if (!expiryMayLoad()) {
        // The table keeps its changes; the timer action ends, said once.
        errors_.report(
            state_.messages.text(Messages::Id::TimerRefused).arg(path, state_.timerCommandName));
        endTimerAction();
        return;
    }
    const CommandFile::FileResult loaded =
        CommandFile::loadFromFile(path, state_.table, state_.messages);
    if (!loaded.ok) {
        // Reported once: the timer action ends here instead of failing again at every
        // interval.
        errors_.report(loaded.error);
        endTimerAction();
        return;
    }
    state_.adoptCommandFile(path, loaded);
    state_.changed = false;  // the table on screen is the file's now
    for (const QString& notice : CommandFile::loadNotices(state_.messages, path, loaded.report)) {
        errors_.report(notice);
    }
    host_.commandFileLoaded();

    // The last command with the name wins. An empty name names no command: the
    // header's name is empty too.
    const int found = timerCommandSlot();
    if (found < 0) {
        // Said once: the timer is switched off rather than loading the file again at
        // every interval.
        errors_.report(state_.messages.text(Messages::Id::TimerCommandMissing)
                           .arg(path, state_.timerCommandName));
        endTimerAction();
        return;
    }
    Edit1.setText(state_.table.slot(found).code);
    host_.resetTimerWindow();
    state_.timerMinutesLeft = 0;
    timer5_.setEnabled(false);
    if (Edit1.text().isEmpty()) {
        takeWaitingBytes();  // else the pass of the code takes them when it ends
    }
}

int Reception::timerCommandSlot() const {
    const QString& name = state_.timerCommandName;
    if (name.isEmpty()) {
        return -1;
    }
    const QList<int> named = state_.table.findByName(name);
    for (auto slot = named.crbegin(); slot != named.crend(); ++slot) {
        if (*slot >= 1 && *slot <= state_.table.commandCount()) {
            return *slot;
        }
    }
    return -1;
}

// The window may ask the user, and the answer may wait: the remote's bytes wait in
// the port meanwhile, as during a pass, and the expiry firing again while it waits is
// this same expiry.
bool Reception::expiryMayLoad() {
    beginPass();
    const bool may = host_.mayReplaceTable();
    passRunning_ = false;
    expiryWaiting_ = false;
    return may;
}

void Reception::endTimerAction() {
    timer5_.setEnabled(false);
    state_.timerMinutesLeft = 0;
    host_.resetTimerWindow();
    takeWaitingBytes();
}

// They came some time while the port was not read, the kernel's share as well.
void Reception::takeWaitingBytes() {
    waitedSince_ = passBegan_;
    link_.fetchWaiting();
    if (link_.bytesAvailable() > 0) {
        ApdComPort1TriggerAvail();
    }
    takePresses();
    waitedSince_.reset();
}
