/*
 * Keeps the registered windows as guarded pointers and turns the settings into their look.
 * applyLanguage() reads the language file, puts its captions into every registered window and its
 * child windows, fits the overlay windows to the new words, copies the stored texts into the
 * program's messages, then signals. applyOverlayFont() gives the same windows the overlay font.
 * Failures go to the error reporter and come back as false.
 */
#include "settings/appearance.h"

#include <QMenu>

#include "actions/overlay_font.h"
#include "core/text_file.h"
#include "settings/language_applier.h"
#include "settings/language_table.h"
#include "settings/overlay_windows.h"

Appearance::Appearance(AppState& state, ErrorReporter& errors) : state_(state), errors_(errors) {}

void Appearance::registerWindow(QWidget* window) {
    // Null and duplicate registrations are ignored.
    if (window && !registered_.contains(window)) {
        registered_ << window;
    }
}

QList<QWidget*> Appearance::windows() const {
    QList<QWidget*> found;
    const auto add = [&found](QWidget* window) {
        if (!found.contains(window)) {
            found << window;
        }
    };
    for (const QPointer<QWidget>& window : registered_) {
        // A window destroyed since it registered leaves a null QPointer and is skipped.
        if (!window) {
            continue;
        }
        add(window);
        // A menu pops up as a window but belongs to its menu bar's window.
        for (QWidget* child : window->findChildren<QWidget*>()) {
            if (child->isWindow() && !qobject_cast<QMenu*>(child)) {
                add(child);
            }
        }
    }
    return found;
}

bool Appearance::applyLanguage() {
    // Recorded before the lookup, so it names the language even when no file is found.
    appliedLanguage_ = state_.settings.language;
    const QString path = LanguageFile::locate(state_.programFolder, state_.settings.language);
    const TextFile::ReadResult file =
        path.isEmpty() ? TextFile::ReadResult{} : TextFile::read(path, state_.messages);
    // Without readable lines nothing is applied and the last language's texts stay; when locate()
    // found nothing, the message names the user path where the file belongs.
    if (!file.lines) {
        const QString looked =
            path.isEmpty() ? LanguageFile::userPath(state_.programFolder, state_.settings.language)
                           : path;
        // A file refused for its size or kind is named with the reason instead.
        errors_.report(file.tooLarge || file.notRegularFile
                           ? file.error
                           : state_.messages.text(Messages::Id::LanguageFileMissing).arg(looked));
        return false;
    }
    texts_ = LanguageFile::read(*file.lines);
    const QList<QWidget*> all = windows();
    LanguageApplier::apply(texts_, all);
    // Fitting comes after the captions, so it measures the new words.
    OverlayWindows::fitToWords(all);
    for (auto it = texts_.stored.cbegin(); it != texts_.stored.cend(); ++it) {
        if (it.key() == LanguageTable::kDeleteTitle) {
            state_.messages.set(Messages::Id::DeleteTitle, it.value());
        } else if (it.key() == LanguageTable::kDeletePrompt) {
            state_.messages.set(Messages::Id::DeletePrompt, it.value());
        } else if (it.key().startsWith(QLatin1String("Msg."))) {
            state_.messages.set(it.key().mid(4), it.value());
        }
    }
    Q_EMIT languageApplied(texts_);
    return true;
}

bool Appearance::applyOverlayFont() {
    const OverlayFont font = OverlayFont::fromSettings(state_.settings);
    // The font is applied even when the size is refused; font.pointSize is the size used instead,
    // named in the report beside the allowed range.
    OverlayWindows::apply(font, windows());
    if (OverlayFont::sizeFits(state_.settings.fontSize)) {
        return true;
    }
    errors_.report(state_.messages.text(Messages::Id::FontSizeReplaced)
                       .arg(state_.settings.fontSize, QString::number(OverlayFont::kSmallestSize),
                            QString::number(OverlayFont::kLargestSize),
                            QString::number(font.pointSize)));
    return false;
}
