#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

// Another start of the program while a copy runs: the new copy leaves a request in a
// folder of the program's own in the user's runtime folder and ends; the running copy
// watches that folder and shows its window. A file and a folder watch work the same
// on every system the program builds for, and need no local socket.
class ShowRequest : public QObject {
    Q_OBJECT
  public:
    explicit ShowRequest(QObject* parent = nullptr);

    // Where the requests go: in $XDG_RUNTIME_DIR, else Qt's per-user runtime folder;
    // on Windows the user's temporary folder.
    static QString folder();
    // The copy that ends at once: asks the running one to show its window. False
    // when the request could not be left (the running copy then shows nothing).
    static bool send();
    // The running copy, right after it claimed its place: a request an earlier run
    // never took is dropped.
    static void dropStale();

    // Starts watching; a request that came while this copy started up is taken too.
    // False when the folder cannot be made or watched.
    bool listen();

  Q_SIGNALS:
    // Another start asked for the window.
    void requested();

  private:
    static QString requestPath();
    void take();

    QFileSystemWatcher watcher_;
};
