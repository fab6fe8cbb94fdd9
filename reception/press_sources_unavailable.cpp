#include "reception/input_source.h"

namespace {

// Kernel input devices and lircd are Linux facilities: elsewhere such a receiver
// never opens, and says why.
class UnavailableSource : public PressSource {
  public:
    bool open(const QString& path) override {
        Q_EMIT failed(path, errorString(), QString());
        return false;
    }
    void close() override {}
    bool isOpen() const override { return false; }
    bool waitingForDevice() const override { return false; }
    QString errorString() const override {
        return QStringLiteral("input devices and lircd are read on Linux only");
    }
    QList<DecodedPress> takePresses() override { return {}; }
};

}  // namespace

std::unique_ptr<PressSource> PressSource::create(ReceiverDevice::Kind) {
    return std::make_unique<UnavailableSource>();
}
