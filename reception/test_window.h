#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;

// The receiver test window: one line per code the recognition pass cut out of the
// received bytes, so the user can see that the receiver works and what it sends.
// The lines are collected whether the window is shown or not (the last 1,000 of
// them), and each showing starts with an empty box. While the window is hidden the
// lines wait in a plain text, not in the box: a recognition pass never waits for the
// layout of a box that nobody sees, and a line laid out in a box costs ten times
// its text, which a program that lives in the tray would carry for nothing.
//
// Sizes are client sizes (without the window frame): the designed 448 x 302, the
// minimum 350 x 200, and the layout of the two controls derived from them. The
// controls are found by their names: RichEdit1 (the lines) and Button1 ("OK").
class TTestF : public QDialog {
    Q_OBJECT
  public:
    explicit TTestF(QWidget* parent = nullptr);

    // Opens modally over the main window (see DialogPlacement::placeOver).
    int NTestIRClick(const QWidget& mainWindow);

    // A new last line with the code.
    void appendCode(const QString& code);
    // The lines collected: those in the box while the window shows, else those
    // waiting for it.
    QStringList lines() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QPlainTextEdit* RichEdit1;
    QPushButton* Button1;

    void layoutControls();
    // Puts a line into the box, then keeps the latest that fit.
    void writeLine(const QString& code);

    // One text, each line ended by a line feed, as the box counts its characters: a
    // string of its own for each line would cost more than most lines hold.
    QString waiting_;
    qsizetype waitingLines_ = 0;
};
