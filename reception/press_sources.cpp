#include "reception/input_source.h"

#ifdef Q_OS_LINUX
#include "reception/evdev_source.h"
#include "reception/lircd_source.h"
#else
namespace {

// Kernel input devices and lircd are Linux facilities.
class UnavailableSource : public PressSource {
  public:
    bool open(const QString&) override { return false; }
    void close() override {}
    bool isOpen() const override { return false; }
    bool waitingForDevice() const override { return false; }
    QString errorString() const override {
        return QStringLiteral("input devices and lircd are read on Linux only");
    }
    QList<DecodedPress> takePresses() override { return {}; }
};

}  // namespace
#endif

std::unique_ptr<PressSource> PressSource::create(ReceiverDevice::Kind kind) {
#ifdef Q_OS_LINUX
    if (kind == ReceiverDevice::Kind::Lircd) {
        return std::make_unique<LircdSource>();
    }
    return std::make_unique<EvdevSource>();
#else
    Q_UNUSED(kind);
    return std::make_unique<UnavailableSource>();
#endif
}
