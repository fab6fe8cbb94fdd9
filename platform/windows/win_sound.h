#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>
#include <functional>

// Plays sound files through PlaySoundW, without waiting: a new sound ends the one
// still playing. PlaySoundW plays WAV files only; a file that is not one, or that
// cannot be played, gives the program's built-in sound instead, so the user still
// hears that the command ran, and the reason is said once for each file name.
class WinSoundPlayer {
  public:
    using Say = std::function<void(const QString&)>;
    // `say` gets what is said once; by default it goes to standard error.
    explicit WinSoundPlayer(Say say = {});
    ~WinSoundPlayer();  // ends the sound: the built-in one plays from our memory
    WinSoundPlayer(const WinSoundPlayer&) = delete;
    WinSoundPlayer& operator=(const WinSoundPlayer&) = delete;

    // Plays the file, or the built-in sound; an empty name only ends the sound playing.
    // False when the file itself was not played.
    bool play(const QString& path);
    void stop();

    // Why the file cannot be played as a WAV sound; empty when it can be tried.
    static QString refusal(const QString& path);

  private:
    void playBuiltIn();
    void sayOnce(const QString& path, const QString& reason);

    Say say_;
    QByteArray builtIn_;  // the built-in WAV file, read once, kept while it may play
    QSet<QString> said_;
};
