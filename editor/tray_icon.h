#pragma once

#include <QSystemTrayIcon>

// The tray icon (RxTrayIcon1): the program's picture and name while it lives in the
// tray; a double click brings the window back.
class TTrayIcon : public QSystemTrayIcon {
    Q_OBJECT
  public:
    explicit TTrayIcon(QWidget& window);
    // Shows the icon. Where no tray exists, the window goes to the task bar minimised
    // instead, so the user can always get back to it.
    void showOrMinimise();

  Q_SIGNALS:
    void doubleClicked();

  private:
    QWidget& window_;
    bool noTraySaid_ = false;
};
