/*
 * Reaches the default output's volume through Core Audio and presents it as one packed 32-bit wave
 * volume. openDefaultEndpointVolume joins COM, then walks from the device enumerator to the
 * default render device to its IAudioEndpointVolume, and hands that last interface to a
 * CoreAudioEndpoint that owns it along with the COM start. WinVolume calls its opener once, on the
 * first read or write, and keeps the endpoint. Each later call goes through EndpointVolumeCalls,
 * converting between 16-bit levels and the endpoint's 0-to-1 scalars, and the reason of a failing
 * call is recorded in failure_.
 */
#include "platform/windows/win_volume.h"

#include <algorithm>
#include <cmath>

#include "platform/windows/win_error.h"

#include <windows.h>

#include <endpointvolume.h>
#include <mmdeviceapi.h>

namespace {

// The real endpoint: a COM reference kept for the life of the object.
class CoreAudioEndpoint : public EndpointVolumeCalls {
  public:
    CoreAudioEndpoint(IAudioEndpointVolume* volume, bool comStarted)
        : volume_(volume), comStarted_(comStarted) {}
    // Releases the one reference Activate handed over, then balances CoInitializeEx only when that
    // call succeeded, since each successful call needs its own CoUninitialize.
    ~CoreAudioEndpoint() override {
        volume_->Release();
        if (comStarted_) {
            CoUninitialize();
        }
    }
    long GetChannelCount(unsigned* count) override {
        UINT n = 0;
        const HRESULT result = volume_->GetChannelCount(&n);
        *count = n;
        return result;
    }
    long GetChannelVolumeLevelScalar(unsigned channel, float* level) override {
        return volume_->GetChannelVolumeLevelScalar(channel, level);
    }
    long SetChannelVolumeLevelScalar(unsigned channel, float level) override {
        return volume_->SetChannelVolumeLevelScalar(channel, level, nullptr);
    }

  private:
    IAudioEndpointVolume* volume_;
    bool comStarted_;
};

}  // namespace

std::unique_ptr<EndpointVolumeCalls> openDefaultEndpointVolume(QString* failure) {
    // The program's thread may already be in COM (Qt's windows use it): that is fine.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // S_FALSE counts as success here and is balanced like a first start; a failure such as a
    // different apartment model already set leaves comStarted false, so nothing is uninitialised
    // for it.
    const bool comStarted = SUCCEEDED(com);
    IMMDeviceEnumerator* devices = nullptr;
    IMMDevice* device = nullptr;
    IAudioEndpointVolume* volume = nullptr;
    // step names what was being fetched, so the failure text says which of the three stages broke.
    QString step = QStringLiteral("the audio device list");
    HRESULT result =
        CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                         __uuidof(IMMDeviceEnumerator), reinterpret_cast<void**>(&devices));
    if (SUCCEEDED(result)) {
        step = QStringLiteral("the default output");
        result = devices->GetDefaultAudioEndpoint(eRender, eConsole, &device);
        // Each intermediate object is released as soon as the next is asked of it, success or not;
        // only the volume interface outlives the function.
        devices->Release();
    }
    if (SUCCEEDED(result)) {
        step = QStringLiteral("the default output's volume");
        result = device->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_ALL, nullptr,
                                  reinterpret_cast<void**>(&volume));
        device->Release();
    }
    if (FAILED(result)) {
        if (comStarted) {
            CoUninitialize();
        }
        *failure = QStringLiteral("%1 cannot be had: %2").arg(step, systemErrorText(DWORD(result)));
        return nullptr;
    }
    return std::make_unique<CoreAudioEndpoint>(volume, comStarted);
}

WinVolume::WinVolume(Opener open) : open_(std::move(open)) {}

// scalar(65535) is 1.0 and scalar(32768) about 0.500008.
float WinVolume::scalar(std::uint16_t level) {
    return float(level) / 65535.0f;
}

// Clamps first, so scalars out of range land on 0 or 65535, then rounds to nearest: 0.5 gives
// lround(32767.5) = 32768.
std::uint16_t WinVolume::level(float scalar) {
    return std::uint16_t(std::lround(std::clamp(scalar, 0.0f, 1.0f) * 65535.0f));
}

EndpointVolumeCalls* WinVolume::endpoint() {
    // The opener runs at most once per WinVolume: a failed open is not retried, so every later
    // read and write returns early and failure() keeps the opener's reason.
    if (!opened_) {
        opened_ = true;
        QString why;
        endpoint_ = open_(&why);
        if (!endpoint_) {
            failure_ = why;
        }
    }
    return endpoint_.get();
}

bool WinVolume::succeeded(long result, const char* call) {
    // Any non-negative HRESULT, S_FALSE included, is success, as SUCCEEDED tests.
    if (result >= 0) {
        return true;
    }
    failure_ = QStringLiteral("the default output's %1 fails: %2")
                   .arg(QLatin1String(call), systemErrorText(DWORD(result)));
    return false;
}

std::uint32_t WinVolume::read() {
    EndpointVolumeCalls* volume = endpoint();
    unsigned channels = 0;
    if (!volume || !succeeded(volume->GetChannelCount(&channels), "GetChannelCount") ||
        channels == 0) {
        return 0;
    }
    float left = 0, right = 0;
    if (!succeeded(volume->GetChannelVolumeLevelScalar(0, &left), "GetChannelVolumeLevelScalar")) {
        return 0;
    }
    // A mono endpoint has only channel 0, so its level is copied into the right half as well.
    right = left;
    if (channels > 1 &&
        !succeeded(volume->GetChannelVolumeLevelScalar(1, &right), "GetChannelVolumeLevelScalar")) {
        return 0;
    }
    // Only a read whose every call succeeded clears an earlier failure.
    failure_.clear();
    // Example: left 0.5 and right 0.25 give 32768 | (16384 << 16) = 0x40008000.
    return std::uint32_t(level(left)) | (std::uint32_t(level(right)) << 16);
}

void WinVolume::write(std::uint32_t volume) {
    EndpointVolumeCalls* endpoint = this->endpoint();
    unsigned channels = 0;
    if (!endpoint || !succeeded(endpoint->GetChannelCount(&channels), "GetChannelCount") ||
        channels == 0) {
        return;
    }
    const auto left = std::uint16_t(volume & 0xFFFF);
    const auto right = std::uint16_t(volume >> 16);
    // One channel takes the louder half: 0x40008000 sets channel 0 to scalar(32768).
    if (channels == 1) {
        if (succeeded(endpoint->SetChannelVolumeLevelScalar(0, scalar(std::max(left, right))),
                      "SetChannelVolumeLevelScalar")) {
            failure_.clear();
        }
        return;
    }
    // If channel 0 fails, && skips channel 1 and failure_ names the first failure; channels past
    // the second are never touched.
    if (succeeded(endpoint->SetChannelVolumeLevelScalar(0, scalar(left)),
                  "SetChannelVolumeLevelScalar") &&
        succeeded(endpoint->SetChannelVolumeLevelScalar(1, scalar(right)),
                  "SetChannelVolumeLevelScalar")) {
        failure_.clear();
    }
}
