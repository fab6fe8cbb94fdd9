/*
 * Answers the Prompts questions with standard Qt file dialogs and message boxes, each modal over
 * the window given to setWindow, and maps the clicked button back to the Prompts enums.
 */
#include "editor/dialog_prompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "settings/font_dialog.h"

QString DialogPrompts::openFileName(const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(window_, QString(), folder, filter);
}

QString DialogPrompts::saveFileName(const QString& folder, const QString& filter) {
    // This dialog asks no overwrite question; whether an existing file may be replaced is left to
    // the caller.
    return QFileDialog::getSaveFileName(window_, QString(), folder, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

bool DialogPrompts::yesNo(const QString& title, const QString& question) {
    QMessageBox box(QMessageBox::Question, title, question, QMessageBox::Yes | QMessageBox::No,
                    window_);
    // No is the default, so pressing Enter does not agree.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

Prompts::Unsaved DialogPrompts::saveDiscardCancel(const QString& title, const QString& question) {
    QMessageBox box(QMessageBox::Question, title, question,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, window_);
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
        case QMessageBox::Save:
            return Unsaved::Save;
        case QMessageBox::Discard:
            return Unsaved::Discard;
        // Escape or closing the box lands here as Cancel.
        default:
            return Unsaved::Cancel;
    }
}

Prompts::Overflow DialogPrompts::writeOrElsewhere(const QString& title, const QString& question,
                                                  const QString& elsewhere) {
    QMessageBox box(QMessageBox::Warning, title, question, QMessageBox::Cancel, window_);
    QPushButton* write = box.addButton(QMessageBox::Save);
    // The third choice borrows the SaveAll button and is relabelled. Buttons are told apart by
    // pointer, and a box closed without a click yields Cancel.
    QPushButton* other = box.addButton(QMessageBox::SaveAll);
    other->setText(elsewhere);
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    if (box.clickedButton() == write) {
        return Overflow::Write;
    }
    return box.clickedButton() == other ? Overflow::WriteElsewhere : Overflow::Cancel;
}

int DialogPrompts::showModal(QDialog& dialog) {
    return dialog.exec();
}

bool DialogPrompts::pickFont(QFont& font, QColor& color) {
    // An open modal dialog, if there is one, becomes the font dialog's parent so that it stays
    // above it; otherwise the main window is used, which the QPointer gives as null once it is
    // gone.
    QWidget* modal = QApplication::activeModalWidget();
    return FontDialog::run(modal ? modal : window_.data(), font, color);
}
