#include "reception/test_window.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "editor/dialog_placement_widget.h"

namespace {

constexpr int kWidth = 448;
constexpr int kHeight = 302;
constexpr int kMinWidth = 350;
constexpr int kMinHeight = 200;
constexpr int kKeptLines = 1000;
// A noisy receiver makes codes of thousands of characters; the lines kept are
// also bounded by their total length.
constexpr int kKeptCharacters = 100000;

}  // namespace

TTestF::TTestF(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TTestF"));
    setWindowTitle(QStringLiteral("Тест приемника"));
    // Only the system menu and the close box: no minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    setMinimumSize(kMinWidth, kMinHeight);

    RichEdit1 = new QPlainTextEdit(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Codes arrive for as long as the receiver sends, shown or not: only the latest
    // lines are kept, so a steady receiver cannot grow the program without end.
    RichEdit1->setMaximumBlockCount(kKeptLines);
    RichEdit1->move(9, 10);

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->resize(75, 25);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    resize(kWidth, kHeight);
    layoutControls();
}

int TTestF::NTestIRClick(const QWidget& mainWindow) {
    DialogPlacement::placeOver(*this, mainWindow);
    return exec();
}

void TTestF::appendCode(const QString& code) {
    if (isVisible()) {
        writeLine(code);
        return;
    }
    waiting_ += code;
    waiting_ += QLatin1Char('\n');
    ++waitingLines_;
    while ((waitingLines_ > kKeptLines || waiting_.size() > kKeptCharacters) && waitingLines_ > 1) {
        waiting_.remove(0, waiting_.indexOf(QLatin1Char('\n')) + 1);
        --waitingLines_;
    }
}

QStringList TTestF::lines() const {
    const QString text =
        isVisible() ? RichEdit1->toPlainText() : waiting_.chopped(!waiting_.isEmpty());
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TTestF::writeLine(const QString& code) {
    QTextDocument* log = RichEdit1->document();
    RichEdit1->appendPlainText(code);
    while (log->characterCount() > kKeptCharacters && log->blockCount() > 1) {
        QTextCursor oldest(log->firstBlock());
        oldest.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
        oldest.removeSelectedText();
    }
}

void TTestF::showEvent(QShowEvent* event) {
    waiting_.clear();
    waitingLines_ = 0;
    RichEdit1->clear();
    QDialog::showEvent(event);
}

// The next showing starts with an empty box: what the box holds goes now.
void TTestF::hideEvent(QHideEvent* event) {
    RichEdit1->clear();
    QDialog::hideEvent(event);
}

void TTestF::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layoutControls();
}

// Laid out from the size the window has now, so the box and the button follow every
// resize at once.
void TTestF::layoutControls() {
    const int w = width();
    const int h = height();
    RichEdit1->resize(w - 27, h - 80);
    Button1->move(w - 91, h - 60);
}
