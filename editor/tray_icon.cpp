/*
 * Connects the tray icon to its window, turning activations into a doubleClicked signal and
 * minimising the window where no tray exists.
 */
#include "editor/tray_icon.h"

#include <QWidget>
#include <cstdio>

#include "core/program_identity.h"

TTrayIcon::TTrayIcon(QWidget& window)
    : QSystemTrayIcon(QIcon(ProgramIdentity::kIconPath), &window), window_(window) {
    setObjectName(QStringLiteral("RxTrayIcon1"));
    setToolTip(ProgramIdentity::kTitle);
    // Only a double click is passed on; other activations are ignored.
    connect(this, &QSystemTrayIcon::activated, this, [this](ActivationReason reason) {
        if (reason == DoubleClick) {
            Q_EMIT doubleClicked();
        }
    });
}

void TTrayIcon::showOrMinimise() {
    if (isSystemTrayAvailable()) {
        show();
        return;
    }
    // The no-tray message is printed once for each icon; later calls only minimise.
    if (!noTraySaid_) {
        noTraySaid_ = true;
        std::fprintf(stderr, "quenda: no system tray; the window is minimised instead\n");
    }
    window_.showMinimized();
}
