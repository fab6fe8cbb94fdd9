#include "actions/executor.h"

#include "actions/window_lookup.h"
#include "core/command_file.h"
#include "core/number_text.h"
#include "core/user_messages.h"
#include "core/vocabulary.h"

namespace {

const QString kCommandFileMark = QStringLiteral(".pci");

}  // namespace

Executor::Executor(AppState& state, Platform& platform, ErrorReporter& errors, CaptionMemo& memo,
                   CommandFeedback& feedback, Waiter& waiter, ExecutorHost& host)
    : state_(state),
      platform_(platform),
      errors_(errors),
      memo_(memo),
      feedback_(feedback),
      waiter_(waiter),
      host_(host) {
    // A document's opener tells its failure when it ends, in the tray as well.
    platform_.setLateStartFailureListener([this](const QString& line, const QString& reason) {
        errors_.report(UserMessages::cannotStart(state_.messages, line, reason));
    });
}

Executor::~Executor() {
    platform_.setLateStartFailureListener({});
}

// Every test is made, always in this order; a slot holds one kind and one action,
// so at most one applies, except that "Open" of a command file both starts it (in
// the tray) and switches to it.
Executor::Outcome Executor::execute() {
    const int slot = host_.selectedSlot();
    if (slot < 0 || slot >= CommandTable::kSlots) {
        return Outcome::Done;
    }
    // A copy: the command-file switch replaces the table under our feet.
    const Command command = state_.table.slot(slot);
    const QString& type = command.typeAction;
    const QString& action = command.runAction;
    const bool inTray = state_.livesInTray();
    const bool run = type == Vocabulary::kRunCommand;
    const QString file = host_.shownFile();

    if (run && action == Vocabulary::kPauseAction) {
        if (pause(command.pause) == Outcome::Failed) {
            return Outcome::Failed;
        }
    }
    // A command file is never started as a program: on the desktop it would open in
    // an editor at every switch, where the program's start of it always came to nothing.
    const bool commandFile = file.contains(kCommandFileMark);
    if (run && action == Vocabulary::kOpen && inTray && !commandFile &&
        !platform_.startCommand(file)) {
        // Reported without ending the pass: the press's other effects still follow.
        errors_.report(UserMessages::cannotStart(state_.messages, file, platform_.startFailure()));
    }
    if (run && action == Vocabulary::kOpen && commandFile) {
        if (switchCommandFile(file) == Outcome::Failed) {
            return Outcome::Failed;
        }
    }
    const auto lookup = [&](WindowLookup::Operation operation) {
        WindowLookup::apply(
            platform_, memo_, [this] { host_.refillCaptions(); }, command.windowHandle, operation);
    };
    if (run && action == Vocabulary::kClose && inTray) {
        lookup(WindowLookup::Operation::Close);
    }
    if (run && action == Vocabulary::kMinimize && inTray) {
        lookup(WindowLookup::Operation::Minimize);
    }
    if (run && action == Vocabulary::kMaximize && inTray) {
        lookup(WindowLookup::Operation::Maximize);
    }
    if (run && action == Vocabulary::kActive && inTray) {
        lookup(WindowLookup::Operation::Activate);
    }
    if (type == Vocabulary::kPcControl && action == Vocabulary::kShutdown && inTray) {
        actions.computer->run(command);
    }
    if (type == Vocabulary::kPcControl && action == Vocabulary::kReboot && inTray) {
        actions.computer->run(command);
    }
    // While the window shows, a power command may still stop the countdown it started.
    if (type == Vocabulary::kPcControl &&
        (action == Vocabulary::kShutdown || action == Vocabulary::kReboot) && !inTray) {
        actions.computer->cancel(command);
    }
    if (type == Vocabulary::kVolumeControl && Vocabulary::volumeActions().values.contains(action) &&
        inTray) {
        actions.volume->run(command);
    }
    if (type == Vocabulary::kMouseControl && inTray) {
        actions.mouse->run(command);
    }
    if (type == Vocabulary::kKeyControl && inTray) {
        actions.key->run(command);
    }
    if (run && action == Vocabulary::kTimer) {
        actions.timer->run(command);
    }
    return Outcome::Done;
}

// Blocks for the command's pause. A pause that is no whole number is reported and
// nothing waits; a negative one waits nothing.
Executor::Outcome Executor::pause(const QString& milliseconds) {
    const std::optional<int> ms = NumberText::toInt(milliseconds);
    if (!ms) {
        errors_.report(NumberText::invalidIntegerMessage(milliseconds));
        return Outcome::Failed;
    }
    if (*ms > 0) {
        waiter_.wait(*ms);
    }
    return Outcome::Done;
}

// Gives the command's feedback (the pass gives none once the table has switched),
// then loads the file. The file becomes the current command file only when it
// loaded: after a failure the old table stays, and so does the path Save writes
// it to. A table with changes no save has settled is never replaced unasked.
Executor::Outcome Executor::switchCommandFile(const QString& path) {
    if (!host_.mayReplaceTable()) {
        errors_.report(state_.messages.text(Messages::Id::SwitchRefused).arg(path));
        return Outcome::Failed;
    }
    feedback_.beforeSwitch(host_.statusText(), host_.shownSound());
    const CommandFile::FileResult loaded =
        CommandFile::loadFromFile(path, state_.table, state_.messages);
    if (!loaded.ok) {
        errors_.report(loaded.error);
        return Outcome::Failed;
    }
    state_.adoptCommandFile(path, loaded);
    state_.changed = false;
    host_.commandFileLoaded();
    state_.setTableSwitched(true);
    for (const QString& notice : CommandFile::loadNotices(state_.messages, path, loaded.report)) {
        errors_.report(notice);
    }
    return Outcome::Done;
}
