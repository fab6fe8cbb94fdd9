#include "actions/volume_control.h"

#include <algorithm>

#include "core/vocabulary.h"

namespace VolumeLevels {

std::uint16_t up(std::uint16_t level) {
    return std::uint16_t(std::min(int(level) + kStep, kCeiling));
}

std::uint16_t down(std::uint16_t level) {
    return std::uint16_t(std::max(int(level) - kStep, kDownFloor));
}

std::uint16_t channelDown(std::uint16_t level) {
    const int lowered = int(level) - kStep;
    return std::uint16_t(lowered <= kChannelThreshold ? kChannelFloor : lowered);
}

}  // namespace VolumeLevels

using namespace VolumeLevels;

VolumeControl::VolumeControl(Platform& platform, IntervalTimer& hold)
    : platform_(platform), hold_(hold) {
    holdTick_ = QObject::connect(&hold_, &IntervalTimer::timeout, [this] { TimerVolConstTimer(); });
}

VolumeControl::~VolumeControl() {
    QObject::disconnect(holdTick_);
}

// Each channel keeps its own level; reading the leading hexadecimal digits of the
// whole value instead would give neither channel's level whenever the right one is
// low. A read no server answered gives no levels: the 0 it reads is no volume.
void VolumeControl::takeReference() {
    const std::uint32_t volume = platform_.waveVolume();
    if (platform_.volumeReached()) {
        std::tie(left_, right_) = unpack(volume);
        referenced_ = true;
    }
}

bool VolumeControl::haveReference() {
    if (!referenced_) {
        takeReference();
    }
    return referenced_;
}

bool VolumeControl::apply(std::uint16_t left, std::uint16_t right) {
    platform_.setWaveVolume(pack(left, right));
    return platform_.volumeReached();
}

void VolumeControl::TimerVolConstTimer() {
    if (haveReference()) {
        apply(left_, right_);
    }
}

// The working levels stay as they are: a step while muted makes the output audible
// again, and the next "Mute" brings back the levels saved by the first. A press no
// server took changes nothing.
void VolumeControl::toggleMute() {
    if (!muted_) {
        if (apply(kMutedLevel, kMutedLevel)) {
            muted_ = true;
            savedLeft_ = left_;
            savedRight_ = right_;
        }
    } else if (apply(savedLeft_, savedRight_)) {
        muted_ = false;
    }
}

// Presses that no sound server takes leave the working levels as they were, so
// that they do not add up into a jump once a server answers again.
void VolumeControl::run(const Command& command) {
    const QString& action = command.runAction;
    if (action == Vocabulary::kFixed) {
        hold_.setEnabled(!hold_.enabled());  // nothing is written at once
        return;
    }
    if (!Vocabulary::volumeActions().values.contains(action) || !haveReference()) {
        return;
    }
    if (action == Vocabulary::kMute) {
        toggleMute();
        return;
    }
    std::uint16_t left = left_;
    std::uint16_t right = right_;
    if (action == Vocabulary::kVolumeUp) {
        left = up(left);
        right = up(right);
    } else if (action == Vocabulary::kVolumeDown) {
        left = down(left);
        right = down(right);
    } else if (action == Vocabulary::kLeftChannelUp) {
        left = up(left);
    } else if (action == Vocabulary::kRightChannelUp) {
        right = up(right);
    } else if (action == Vocabulary::kLeftChannelDown) {
        left = channelDown(left);
    } else if (action == Vocabulary::kRightChannelDown) {
        right = channelDown(right);
    } else {
        return;  // not a level action: nothing to write
    }
    if (apply(left, right)) {
        left_ = left;
        right_ = right;
    }
}
