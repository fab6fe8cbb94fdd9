/*
 * Puts Qt's own qtbase translation for a language named in English in place of the translation
 * installed before. languageNamed compares the trimmed name, ignoring case, with every QLocale
 * language. use() first removes the old translator, then loads from Qt's translations folder or
 * else a "translations" folder beside the program. The destructor uninstalls whatever translator
 * is still held.
 */
#include "settings/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace {

// The language whose English name the file bears, or C for none.
QLocale::Language languageNamed(const QString& name) {
    for (int l = QLocale::AnyLanguage + 1; l <= QLocale::LastLanguage; ++l) {
        const auto language = static_cast<QLocale::Language>(l);
        if (QLocale::languageToString(language).compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
            return language;
        }
    }
    return QLocale::C;
}

}  // namespace

QtTranslation::~QtTranslation() {
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
    }
}

bool QtTranslation::use(const QString& languageName) {
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }
    const QLocale::Language language = languageNamed(languageName);
    // C (no language matched) and English both mean Qt's built-in texts. The old translator is
    // already gone, so nothing is installed and the result is false.
    if (language == QLocale::C || language == QLocale::English) {
        return false;
    }
    const QLocale locale(language);
    auto translator = std::make_unique<QTranslator>();
    const QString folders[] = {
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    for (const QString& folder : folders) {
        if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator.get());
            translator_ = std::move(translator);
            return true;
        }
    }
    return false;
}
