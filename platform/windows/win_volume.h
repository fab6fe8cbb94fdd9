#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

// The calls of Core Audio's IAudioEndpointVolume that the wave volume makes, each
// returning its HRESULT (0 is S_OK), so that a test can record them where the
// system's endpoint does not implement them (Wine).
class EndpointVolumeCalls {
  public:
    virtual ~EndpointVolumeCalls() = default;
    virtual long GetChannelCount(unsigned* count) = 0;
    virtual long GetChannelVolumeLevelScalar(unsigned channel, float* level) = 0;
    // Called with no event context: the program takes no notice of its own change.
    virtual long SetChannelVolumeLevelScalar(unsigned channel, float level) = 0;
};

// The default output's endpoint (render, console role), opened with COM on this
// thread; null with `failure` saying why when there is none.
std::unique_ptr<EndpointVolumeCalls> openDefaultEndpointVolume(QString* failure);

// The volume of the default output as a wave volume: the left channel's level in the
// low 16 bits, the right one's in the high 16 bits, 65535 being the endpoint's full
// scale. A mono endpoint reads as the same level on both channels and is given the
// louder of the two; an endpoint with more channels has its first two read and set.
// Where the endpoint cannot be had or a call fails, reading gives 0, writing does
// nothing, and failure() says why.
class WinVolume {
  public:
    using Opener = std::function<std::unique_ptr<EndpointVolumeCalls>(QString* failure)>;
    explicit WinVolume(Opener open = openDefaultEndpointVolume);

    std::uint32_t read();
    void write(std::uint32_t volume);
    // Why the last read or write failed; empty when it worked.
    QString failure() const { return failure_; }

    // The scalar level (0 to 1) for a 16-bit level, and back.
    static float scalar(std::uint16_t level);
    static std::uint16_t level(float scalar);

  private:
    EndpointVolumeCalls* endpoint();  // opened on first use; null, failure_ set, without
    bool succeeded(long result, const char* call);

    Opener open_;
    std::unique_ptr<EndpointVolumeCalls> endpoint_;
    bool opened_ = false;
    QString failure_;
};
