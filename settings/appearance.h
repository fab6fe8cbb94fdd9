#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "core/app_state.h"
#include "core/error_reporter.h"
#include "settings/language_file.h"

// The program's look as the settings make it: the interface language in every
// window and the overlay font in the on-screen windows. main() creates one; each
// window registers with it, and only registered windows are touched, so several
// programs can live side by side. A registered window brings the dialogs it owns
// (its child windows) with it.
class Appearance : public QObject {
    Q_OBJECT
  public:
    Appearance(AppState& state, ErrorReporter& errors);

    // A window registered after a language was applied takes its texts from texts().
    void registerWindow(QWidget* window);

    // Reads the language file of the settings' language and puts it into the
    // registered windows and the program's messages. False when no file was found
    // (reported, naming the path looked for).
    bool applyLanguage();
    // Gives the hint, countdown and timer windows among them the overlay font; false
    // when the font size is no whole number or beyond what a screen holds (reported,
    // and the size used instead named).
    bool applyOverlayFont();

    // The language file applied last, for controls a window builds later; empty
    // before the first.
    const LanguageTexts& texts() const { return texts_; }
    // The language whose file was last looked for, found or not.
    const QString& appliedLanguage() const { return appliedLanguage_; }

  Q_SIGNALS:
    // A language file was put into the windows and the messages.
    void languageApplied(const LanguageTexts& texts);

  private:
    // The registered windows still there, each followed by its child windows.
    QList<QWidget*> windows() const;

    AppState& state_;
    ErrorReporter& errors_;
    QList<QPointer<QWidget>> registered_;
    LanguageTexts texts_;
    QString appliedLanguage_;
};
