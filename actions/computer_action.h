#pragma once

#include "core/command_table.h"

// The action of a "PC control" command ("Shutdown" or "Reboot"). The executor calls
// run() only while the program lives in the tray, and cancel() while the main window
// shows: there the command may still stop its own countdown, never start one.
class ComputerAction {
  public:
    virtual ~ComputerAction() = default;
    virtual void run(const Command& command) { (void)command; }
    virtual void cancel(const Command& command) { (void)command; }
};
