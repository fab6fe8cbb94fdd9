#pragma once

#include <linux/input.h>

#include <QByteArray>
#include <cstdint>

// One record of what a kernel input device sends, stamped at `ms` milliseconds.
inline QByteArray inputEventRecord(std::int64_t ms, std::uint16_t type, std::uint16_t code,
                                   std::int32_t value) {
    input_event event{};
    event.input_event_sec = ms / 1000;
    event.input_event_usec = (ms % 1000) * 1000;
    event.type = type;
    event.code = code;
    event.value = value;
    return QByteArray(reinterpret_cast<const char*>(&event), sizeof event);
}
