#pragma once

#include <QString>
#include <QTranslator>
#include <memory>

// Qt's own words (the buttons of a question, the file and font dialogs) in the
// interface language: Qt's translation for the language a language file is named
// after ("Russian" is ru), from Qt's translations folder or a "translations" folder
// beside the program. Qt speaks English without one; a translation that is not
// installed leaves it so, quietly. A translation is the whole application's, so the
// program's main() keeps the one object.
class QtTranslation {
  public:
    QtTranslation() = default;
    ~QtTranslation();
    QtTranslation(const QtTranslation&) = delete;
    QtTranslation& operator=(const QtTranslation&) = delete;

    // Puts Qt's translation for the language named in place of the one before; false
    // when there is none (English, a name of no language, no file).
    bool use(const QString& languageName);

  private:
    std::unique_ptr<QTranslator> translator_;
};
