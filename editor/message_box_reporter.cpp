/*
 * Reports a message by always writing it to standard error with a program prefix, then showing it
 * to the user. After useTray is given an AppState that says the program lives in the tray, the
 * message goes to a tray balloon or a box that does not block. Otherwise it goes to a modal box
 * over the active window. useTray keeps only pointers, so the AppState and the tray must outlive
 * later reports.
 */
#include "editor/message_box_reporter.h"

#include <QApplication>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <cstdio>

void MessageBoxReporter::useTray(const AppState& state, QSystemTrayIcon* tray) {
    state_ = &state;
    tray_ = tray;
}

void MessageBoxReporter::report(const QString& message) {
    std::fprintf(stderr, "quenda: %s\n", qPrintable(message));
    // Without useTray having been called, state_ is whatever the header sets, and the modal box is
    // used only when that pointer is null or the program is not in the tray.
    if (state_ && state_->livesInTray()) {
        showWithoutWaiting(message);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), message, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

// A modal box would wait for a click while received bytes pile up in the port.
void MessageBoxReporter::showWithoutWaiting(const QString& message) {
    if (tray_ && tray_->isVisible() && QSystemTrayIcon::supportsMessages()) {
        tray_->showMessage(QApplication::applicationName(), message, QSystemTrayIcon::Warning);
        return;
    }
    // The box is not parented and nothing keeps it. WA_DeleteOnClose frees it when the user closes
    // it, and show() returns at once.
    auto* box = new QMessageBox(QMessageBox::NoIcon, QApplication::applicationName(), message,
                                QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}
