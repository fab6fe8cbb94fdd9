#pragma once

#include <gtest/gtest.h>

#include "recording_host.h"

// A reception with its two timers, a recording host and collected errors.
class ReceptionTest : public ::testing::Test {
  protected:
    AppState state;
    IntervalTimer timer1{100};
    IntervalTimer timer5{60000};
    RecordingHost host{state};
    CollectingReporter errors;
    Reception reception{state, timer1, timer5, host, errors};

    QStringList passOver(const QString& bufferText) {
        host.events.clear();
        reception.Edit1.setText(bufferText);
        reception.Timer1Timer();
        return host.events;
    }
};
