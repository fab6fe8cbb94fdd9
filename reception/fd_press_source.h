#pragma once

#include <QSocketNotifier>
#include <QTimer>
#include <memory>

#include "reception/input_source.h"

// A press source read from a file descriptor on the GUI thread: a socket notifier
// says when bytes wait, all of them are read at once and decoded into presses, which
// wait until the reception takes them. End of file or a read error is a loss: the
// descriptor is closed, the loss said once, and the device opened again every two
// seconds until it is back.
class FdPressSource : public PressSource {
  public:
    explicit FdPressSource(QObject* parent = nullptr);
    ~FdPressSource() override;

    // Presses kept while nobody takes them; later ones are dropped.
    static constexpr qsizetype kMaxWaiting = 256;
    // Reads of up to 4 kB at one turn of the event loop.
    static constexpr int kReadsPerTurn = 16;

    bool open(const QString& path) override;
    void close() override;
    bool isOpen() const override { return fd_ >= 0; }
    bool waitingForDevice() const override { return retry_.isActive(); }
    QString errorString() const override { return error_; }
    QList<DecodedPress> takePresses() override;

  protected:
    // Opens the device for reading without blocking: its descriptor, or -1 with errno
    // set, or -1 with a reason of its own in `refusal` for a device that is there but
    // will not do.
    virtual int openDevice(const QString& path, QString& refusal) = 0;
    // The presses of the bytes read; a device opened anew starts with reset().
    virtual QList<DecodedPress> decode(QByteArrayView bytes) = 0;
    virtual void reset() = 0;

  private:
    // 0 when the device opened; else the system's error number, or -1 when the
    // device refused with a reason of its own.
    int openNow();
    void readAvailable();
    void readFailed(const QString& reason);
    void retryOpen();
    void closeDescriptor();

    int fd_ = -1;
    QString path_;
    QString error_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer retry_;
    QList<DecodedPress> waiting_;
};
