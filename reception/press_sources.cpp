#include "reception/evdev_source.h"
#include "reception/input_source.h"
#include "reception/lircd_source.h"

// Lircd gets a lircd client; every other kind gets an input-device source.
std::unique_ptr<PressSource> PressSource::create(ReceiverDevice::Kind kind) {
    if (kind == ReceiverDevice::Kind::Lircd) {
        return std::make_unique<LircdSource>();
    }
    return std::make_unique<EvdevSource>();
}
