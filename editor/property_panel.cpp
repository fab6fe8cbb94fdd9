/*
 * Builds and drives the command property panel: a read-only summary text (Memo1) under a covering
 * frame, a title strip, and the editing frame Panel2, whose rows of captions, drop-down lists and
 * fields show one command. Loaders fill the controls with signals blocked and skip controls that
 * already show the text, so mainly user picks and keystrokes reach the handlers wired in
 * connectEdits. showSummary builds the summary text and the list positions through
 * PropertySummary. It writes the text at once, or keeps it until the panel is next shown. The list
 * items the summary reads are cached in listItems_ and dropped whenever any of those list models
 * changes.
 */
#include "editor/property_panel.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QToolButton>

#include "core/command_file.h"
#include "core/number_text.h"
#include "core/vocabulary.h"
#include "editor/character_limit.h"
#include "editor/editing_rules.h"

namespace {

// Rows sit 22 pixels apart (tops 11, 33, 55 and so on), leaving one pixel between 21-pixel rows.
constexpr int kRowHeight = 21;
constexpr int kCaptionRight = 109;  // every row caption ends at this x
constexpr int kPathKept = CommandFile::Kept::kPath;
constexpr int kKeyKept = CommandFile::Kept::kKey;
// The held-button row is the lowest one, so kLastRowBottom is 165 + 21 = 186, the height
// rowsHeight builds on.
constexpr int kHeldRowTop = 165;
constexpr int kLastRowBottom = kHeldRowTop + kRowHeight;

// A pixel size replaces any point size the widget font had, so the bold text is 13 pixels whatever
// the system font.
QFont boldFont(const QWidget* w) {
    QFont font = w->font();
    font.setBold(true);
    font.setPixelSize(13);
    return font;
}

// Setting a field's text also puts its cursor at the end and forgets its selection,
// its undo steps and its modified mark, and it notifies the accessibility layer,
// which is most of what showing a command costs. A field that is already as setting
// the text would leave it is left alone.
bool alreadyShows(const QLineEdit* edit, const QString& text) {
    // Each condition matches a state that setText would reset: the text itself, the cursor at its
    // end, no selection, no modified mark, and no undo or redo history.
    return edit->text() == text && edit->cursorPosition() == text.size() &&
           !edit->hasSelectedText() && !edit->isModified() && !edit->isUndoAvailable() &&
           !edit->isRedoAvailable();
}

void setListText(QComboBox* box, const QString& text) {
    // A list without a line edit is always written. The lists made through makeEditable have one.
    if (box->lineEdit() && alreadyShows(box->lineEdit(), text)) {
        return;
    }
    // The list's own signals stay blocked for the rest of the scope while the text is set.
    const QSignalBlocker block(box);
    box->setEditText(text);
}

void setEditText(QLineEdit* edit, const QString& text) {
    if (alreadyShows(edit, text)) {
        return;
    }
    // setText emits textChanged, which connectEdits wires to handlers such as mouseXChanged.
    // Blocking keeps a load from looking like a user edit.
    const QSignalBlocker block(edit);
    edit->setText(text);
}

// A list that shows the item at the position already is left alone: moving it lays
// out its field anew even when nothing changes.
void showPosition(QComboBox* box, int position) {
    // The same index is set again when the field shows other text. For example, with index 2
    // current but "abc" typed over it, currentText differs from itemText(2).
    if (box->currentIndex() != position ||
        (position >= 0 && box->currentText() != box->itemText(position))) {
        const QSignalBlocker block(box);
        box->setCurrentIndex(position);
    }
    // Position -1 leaves the list with no item, and any typed text is then emptied as well.
    if (position < 0) {
        setListText(box, QString());
    }
}

// A row caption ends at the controls' edge; a caption too long for the room left of
// it (a wide system font, a long translation) is drawn smaller instead of cut.
class RowCaption : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent*) override {
        QFont font = this->font();
        // Pixel fonts shrink a pixel at a time down to 7, and point fonts (pixelSize is -1) shrink
        // half a point at a time down to 5. Below those limits the text is drawn as it is. For
        // example, a 13-pixel caption 120 pixels wide in the 105-pixel label steps down until it
        // fits.
        while (QFontMetrics(font).horizontalAdvance(text()) > width()) {
            if (font.pixelSize() > 7) {
                font.setPixelSize(font.pixelSize() - 1);
            } else if (font.pixelSize() < 0 && font.pointSizeF() > 5) {
                font.setPointSizeF(font.pointSizeF() - 0.5);
            } else {
                break;
            }
        }
        QPainter painter(this);
        painter.setFont(font);
        painter.setPen(palette().color(foregroundRole()));
        // This replaces QLabel's own painting entirely, using the label's alignment inside its
        // contents rectangle.
        painter.drawText(contentsRect(), int(alignment()), text());
    }
};

// Editable through a line edit given to the list: setEditable() would first build
// the window of the drop-down list, which is otherwise built when the list first
// opens. The panel holds a dozen such lists, all made while the program starts.
void makeEditable(QComboBox* box) {
    // Parented to the list, and the list takes it over through setLineEdit. The palette is copied
    // so the field looks like the list.
    auto* edit = new QLineEdit(box);
    edit->setPalette(box->palette());
    box->setLineEdit(edit);
}

}  // namespace

// Emitted before the popup opens, so a slot connected to it, such as windowListOpening, can refill
// the items before they are shown.
void TDropDownComboBox::showPopup() {
    Q_EMIT dropDown();
    QComboBox::showPopup();
}

TPropertyPanel::TPropertyPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ListViewPanel"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel4->setAutoFillBackground(true);
    Panel4->setBackgroundRole(QPalette::Base);

    // The title strip stays hidden until showTitle.
    Panel5 = new QLabel(QStringLiteral(" Свойства"), this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setGeometry(4, 5, 293, 17);
    Panel5->setFont(boldFont(this));
    Panel5->setAutoFillBackground(true);
    Panel5->setBackgroundRole(QPalette::Highlight);
    Panel5->setForegroundRole(QPalette::HighlightedText);
    Panel5->hide();

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel2->setLineWidth(2);
    Panel2->setAutoFillBackground(true);
    // Must run before the two connect calls, which use the widgets it creates.
    buildPanel2();
    connectPauseSeconds();
    connectEdits();
    // The summary reads the items of the type and action lists by position; they
    // change only when a language is applied.
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox8, ComboBox9, ComboBox10, ComboBoxHeld}) {
        QAbstractItemModel* model = box->model();
        // Only clears the cache. listItems rebuilds it on the next read.
        const auto forget = [this] { listItems_.reset(); };
        connect(model, &QAbstractItemModel::rowsInserted, this, forget);
        connect(model, &QAbstractItemModel::rowsRemoved, this, forget);
        connect(model, &QAbstractItemModel::rowsMoved, this, forget);
        connect(model, &QAbstractItemModel::dataChanged, this, forget);
        connect(model, &QAbstractItemModel::modelReset, this, forget);
        connect(model, &QAbstractItemModel::layoutChanged, this, forget);
    }
    // Stacking from bottom to top is Memo1, Panel4, Panel5, Panel2. Panel4 covers the summary
    // until uncover() hides it, and Panel2 covers everything while it is shown.
    Panel4->raise();
    Panel5->raise();
    Panel2->raise();
}

// The caption spans x 4 to 109 and is right-aligned, so its text ends just left of the controls,
// which start at x 112.
QLabel* TPropertyPanel::rowCaption(const QString& name, const QString& text, int top) {
    auto* label = new RowCaption(text, Panel2);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(4, top, kCaptionRight - 4, kRowHeight);
    return label;
}

// Only the position and width of place are used, and the height is always kRowHeight. For example,
// {112, 33, 299, 1} gives a 299 by 21 list at (112, 33). When a box is passed in, it gets the same
// setup instead of a new QComboBox.
QComboBox* TPropertyPanel::list(const QString& name, const QStringList& items, QRect place,
                                QComboBox* box) {
    if (!box) {
        box = new QComboBox(Panel2);
    }
    box->setObjectName(name);
    makeEditable(box);
    box->setInsertPolicy(QComboBox::NoInsert);
    // A typed text is stored as typed: no completion may change it behind the user.
    box->setCompleter(nullptr);
    box->addItems(items);
    // Filling leaves no item chosen; the loaders and showListPositions choose positions later.
    box->setCurrentIndex(-1);
    box->setGeometry(place.x(), place.y(), place.width(), kRowHeight);
    return box;
}

void TPropertyPanel::buildPanel2() {
    namespace V = Vocabulary;
    PanCustNameLabel = new QLabel(QStringLiteral("Настройки"), Panel2);
    PanCustNameLabel->setObjectName(QStringLiteral("PanCustNameLabel"));
    PanCustNameLabel->setFont(boldFont(this));
    PanCustNameLabel->move(8, 5);
    PanCustNameLabel->adjustSize();

    LabelKodCommand =
        rowCaption(QStringLiteral("LabelKodCommand"), QStringLiteral("Код команды:"), 11);
    LabelKodCommand->hide();
    LabelTypeAction =
        rowCaption(QStringLiteral("LabelTypeAction"), QStringLiteral("Тип действия:"), 33);
    // The type list sits alone on its row. The action lists below all share the row at y 55, and
    // showActionRow decides which one is visible.
    ComboBox1 = list(QStringLiteral("ComboBox1"), V::actionTypes().captions, {112, 33, 299, 1});

    LabelAction = rowCaption(QStringLiteral("LabelAction"), QStringLiteral("Действие:"), 55);
    ComboBox2 = list(QStringLiteral("ComboBox2"), V::runActions().captions, {112, 55, 299, 1});
    ComboBox8 = list(QStringLiteral("ComboBox8"), V::volumeActions().captions, {112, 55, 299, 1});
    ComboBox9 = list(QStringLiteral("ComboBox9"), V::computerActions().captions, {112, 55, 299, 1});
    ComboBox9->setMaxVisibleItems(2);
    ComboBox10 = list(QStringLiteral("ComboBox10"), V::mouseActions().captions, {112, 55, 299, 1});
    ComboBox10->setMaxVisibleItems(18);
    // An empty list that stands in on the action row when showActionRow sets row.blank.
    ComboBox11 = list(QStringLiteral("ComboBox11"), {}, {112, 55, 299, 1});
    for (QComboBox* box : {ComboBox2, ComboBox8, ComboBox9, ComboBox10}) {
        box->hide();
    }

    LabelPause = rowCaption(QStringLiteral("LabelPause"), QStringLiteral("Пауза"), 57);
    LabelPause->hide();
    Panel3 = new QFrame(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    // Panel3 and Panel1 lie over the action row at x 152 and x 303. showOverlays shows them and
    // raises them above whichever list is visible.
    Panel3->setGeometry(152, 55, 74, kRowHeight);
    ComboBox6 = new QComboBox(Panel3);
    ComboBox6->setObjectName(QStringLiteral("ComboBox6"));
    makeEditable(ComboBox6);
    ComboBox6->setInsertPolicy(QComboBox::NoInsert);
    ComboBox6->setCompleter(nullptr);
    ComboBox6->addItems(V::pauseSeconds());
    // Starts at "0", the same text a load shows for a short pause.
    ComboBox6->setEditText(QStringLiteral("0"));
    ComboBox6->setGeometry(1, 0, 45, kRowHeight);
    LabelSec = new QLabel(QStringLiteral("cек."), Panel3);
    LabelSec->setObjectName(QStringLiteral("LabelSec"));
    LabelSec->setGeometry(48, 0, 26, kRowHeight);
    Panel3->hide();

    Panel1 = new QFrame(Panel2);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(303, 55, 90, kRowHeight);
    Label11 = new QLabel(QStringLiteral(" X:"), Panel1);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setGeometry(0, 0, 15, kRowHeight);
    Edit4 = new QLineEdit(Panel1);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->setMaxLength(CommandFile::Kept::kNumber);
    Edit4->setGeometry(15, 0, 30, kRowHeight);
    Label12 = new QLabel(QStringLiteral("Y:"), Panel1);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->setGeometry(47, 0, 12, kRowHeight);
    Edit5 = new QLineEdit(Panel1);
    Edit5->setObjectName(QStringLiteral("Edit5"));
    Edit5->setMaxLength(CommandFile::Kept::kNumber);
    Edit5->setGeometry(59, 0, 30, kRowHeight);
    Panel1->hide();

    LabelApplFile =
        rowCaption(QStringLiteral("LabelApplFile"), QStringLiteral("Приложение (файл):"), 77);
    Edit2 = new QLineEdit(Panel2);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(112, 77, 280, kRowHeight);
    limitToCharacters(Edit2, kPathKept);
    SpeedButton2 = new QToolButton(Panel2);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("..."));
    SpeedButton2->setGeometry(393, 78, 16, 20);

    LabelWinCom = rowCaption(QStringLiteral("LabelWinCom"), QStringLiteral("Окно (команда):"), 99);
    // Created as a TDropDownComboBox so it can emit dropDown, then given the same setup as the
    // other lists.
    ComboBox5 = new TDropDownComboBox(Panel2);
    list(QStringLiteral("ComboBox5"), {}, {112, 99, 299, 1}, ComboBox5);
    limitToCharacters(ComboBox5->lineEdit(), kPathKept);
    Edit6 = new QLineEdit(Panel2);
    Edit6->setObjectName(QStringLiteral("Edit6"));
    Edit6->setGeometry(112, 99, 281, kRowHeight);
    // Edit6 takes the same place as ComboBox5 and starts hidden. showActionRow shows it when
    // row.combination says so.
    limitToCharacters(Edit6, EditingRules::kCombinationKept);
    Edit6->hide();

    LabelKey = rowCaption(QStringLiteral("LabelKey"), QStringLiteral("Клавиши:"), 121);
    ComboBox3 = list(QStringLiteral("ComboBox3"), V::modifiers(), {112, 121, 70, 1});
    auto* plus1 = new QLabel(QStringLiteral("+"), Panel2);
    plus1->setGeometry(183, 121, 8, kRowHeight);
    ComboBox7 = list(QStringLiteral("ComboBox7"), V::modifiers(), {192, 121, 70, 1});
    auto* plus2 = new QLabel(QStringLiteral("+"), Panel2);
    plus2->setGeometry(263, 121, 8, kRowHeight);
    // The first item is empty, so "no key" can be picked like any key name.
    ComboBox4 = list(QStringLiteral("ComboBox4"), QStringList{QString()} + V::keyNames(),
                     {272, 121, 139, 1});
    ComboBox4->setMaxVisibleItems(5);
    for (QComboBox* box : {ComboBox3, ComboBox7, ComboBox4}) {
        // The limit covers only typed text; the items come from the vocabulary.
        limitToCharacters(box->lineEdit(), kKeyKept);
    }

    LabelPlaySound =
        rowCaption(QStringLiteral("LabelPlaySound"), QStringLiteral("Проиграть файл:"), 143);
    Edit7 = new QLineEdit(Panel2);
    Edit7->setObjectName(QStringLiteral("Edit7"));
    Edit7->setGeometry(112, 143, 260, kRowHeight);
    limitToCharacters(Edit7, kPathKept);
    SpeedButton1 = new QToolButton(Panel2);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("..."));
    SpeedButton1->setGeometry(374, 143, 15, 20);
    SpeedButton3 = new QToolButton(Panel2);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setIcon(QIcon(QStringLiteral(":/quenda/icons/play.png")));
    SpeedButton3->setGeometry(390, 143, 20, 20);

    LabelHeld =
        rowCaption(QStringLiteral("LabelHeld"), QStringLiteral("Удержание кнопки:"), kHeldRowTop);
    ComboBoxHeld =
        list(QStringLiteral("ComboBoxHeld"), V::heldChoices().captions, {112, kHeldRowTop, 299, 1});
}

namespace {

// A user's change of a drop-down list: a pick from the list (also of the item it
// already shows) or a keystroke in its text. Loading the list from a program does
// neither, so no handler runs then.
template <typename Signal>
void onUserChange(QComboBox* list, TPropertyPanel* panel, Signal signal) {
    // activated fires on any pick, even of the item already shown. textEdited fires only for
    // keystrokes, never for setText.
    QObject::connect(list, &QComboBox::activated, panel, signal);
    QObject::connect(list->lineEdit(), &QLineEdit::textEdited, panel, signal);
}

}  // namespace

void TPropertyPanel::connectEdits() {
    onUserChange(ComboBox1, this, &TPropertyPanel::typeEdited);
    onUserChange(ComboBox2, this, &TPropertyPanel::runActionEdited);
    onUserChange(ComboBox8, this, &TPropertyPanel::volumeActionEdited);
    onUserChange(ComboBox9, this, &TPropertyPanel::computerActionEdited);
    onUserChange(ComboBox10, this, &TPropertyPanel::mouseActionEdited);
    onUserChange(ComboBox5, this, &TPropertyPanel::windowEdited);
    onUserChange(ComboBox3, this, &TPropertyPanel::firstModifierEdited);
    onUserChange(ComboBox7, this, &TPropertyPanel::secondModifierEdited);
    onUserChange(ComboBox4, this, &TPropertyPanel::keyEdited);
    onUserChange(ComboBoxHeld, this, &TPropertyPanel::heldButtonEdited);
    // These fields use textChanged, which also fires for setText. The loaders block it, but
    // setFileText, setSoundText and setCombinationText do not, so their changes reach the
    // handlers.
    connect(Edit4, &QLineEdit::textChanged, this, &TPropertyPanel::mouseXChanged);
    connect(Edit5, &QLineEdit::textChanged, this, &TPropertyPanel::mouseYChanged);
    connect(Edit2, &QLineEdit::textChanged, this, &TPropertyPanel::fileChanged);
    connect(Edit6, &QLineEdit::textChanged, this, &TPropertyPanel::combinationChanged);
    connect(Edit7, &QLineEdit::textChanged, this, &TPropertyPanel::soundChanged);
    connect(ComboBox5, &TDropDownComboBox::dropDown, this, &TPropertyPanel::windowListOpening);
    connect(SpeedButton1, &QToolButton::clicked, this, &TPropertyPanel::soundPickWanted);
    connect(SpeedButton2, &QToolButton::clicked, this, &TPropertyPanel::filePickWanted);
    connect(SpeedButton3, &QToolButton::clicked, this, &TPropertyPanel::soundPlayWanted);
}

void TPropertyPanel::connectPauseSeconds() {
    // A pick commits at once and clears the typed mark, so the later editingFinished does not send
    // the value a second time.
    connect(ComboBox6, &QComboBox::activated, this, [this] {
        pauseTyped_ = false;
        Q_EMIT pauseSecondsChosen();
    });
    // Typing only marks the value. It is sent once, when editing finishes.
    connect(ComboBox6->lineEdit(), &QLineEdit::textEdited, this, [this] { pauseTyped_ = true; });
    connect(ComboBox6->lineEdit(), &QLineEdit::editingFinished, this,
            &TPropertyPanel::commitPendingEdit);
}

// The flag drops first: a message about the value takes the focus, which ends the
// editing once more.
void TPropertyPanel::commitPendingEdit() {
    if (pauseTyped_) {
        pauseTyped_ = false;
        Q_EMIT pauseSecondsChosen();
    }
}

// 186 plus the frame on both sides plus 2 spare pixels. With Panel2's two-pixel sunken frame this
// gives 186 + 4 + 2 = 192.
int TPropertyPanel::rowsHeight() const {
    return kLastRowBottom + 2 * Panel2->frameWidth() + 2;
}

void TPropertyPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // All three fill the panel. The stacking set in the constructor decides which one is seen.
    const QRect all(QPoint(0, 0), event->size());
    Memo1->setGeometry(all);
    Panel4->setGeometry(all);
    Panel2->setGeometry(all);
    layoutPanel2();
}

// The lists end 12 pixels from the right edge (112 + w - 124). At w = 423 every control returns to
// the place the constructor gave it: lists 299 wide, Edit7 262 wide, and the buttons at 393, 374
// and 390.
void TPropertyPanel::layoutPanel2() {
    const int w = Panel2->width();
    for (QComboBox* box : {ComboBox1, static_cast<QComboBox*>(ComboBox5), ComboBox2, ComboBox8,
                           ComboBox9, ComboBox10, ComboBox11, ComboBoxHeld}) {
        box->resize(w - 124, box->height());
    }
    Edit2->resize(w - 141, Edit2->height());
    Edit6->resize(w - 141, Edit6->height());
    Edit7->resize(w - 161, Edit7->height());
    SpeedButton2->move(w - 30, SpeedButton2->y());
    SpeedButton1->move(w - 49, SpeedButton1->y());
    SpeedButton3->move(w - 33, SpeedButton3->y());
}

// Fills every field except the type and action lists, whose positions come from showListPositions.
// pauseTyped_ is cleared so a pause typed for the previous command is not committed to this one.
void TPropertyPanel::loadControls(const Command& c, const QString& pauseSecondsText) {
    setEditText(Edit2, c.file);
    setListText(ComboBox3, c.keyAdd);
    setListText(ComboBox7, c.keyAdd1);
    setListText(ComboBox4, c.key);
    setListText(ComboBox5, c.windowHandle);
    setEditText(Edit4, c.mousePosX);
    setEditText(Edit5, c.mousePosY);
    setEditText(Edit7, c.fileSound);
    setEditText(Edit6, c.commandCombination);
    setListText(ComboBox6, pauseSecondsText);
    // No word is the default: once.
    showPosition(ComboBoxHeld,
                 c.heldButton.isEmpty() ? 0 : Vocabulary::heldChoices().indexOf(c.heldButton));
    pauseTyped_ = false;
}

void TPropertyPanel::loadControls(const Command& command) {
    // A pause shorter than three characters shows "0". Otherwise the number is turned into seconds
    // text with the system decimal point.
    const QString seconds = command.pause.size() < 3 ? QStringLiteral("0")
                                                     : PropertySummary::secondsText(
                                                           *NumberText::toInt(command.pause),
                                                           QLocale::system().decimalPoint().at(0));
    loadControls(command, seconds);
}

// Unlike the loaders, clear() is not blocked, so the field handlers see the fields emptied.
void TPropertyPanel::emptyControls() {
    for (QComboBox* box : {ComboBox1, ComboBox2, ComboBox8, ComboBox9, ComboBox10, ComboBox11,
                           ComboBox3, ComboBox7, ComboBox4, ComboBox6}) {
        showPosition(box, -1);
    }
    for (QLineEdit* edit : {Edit2, Edit6, Edit7, Edit4, Edit5}) {
        edit->clear();
    }
    // The held list returns to its first item, the same one an empty heldButton shows.
    showPosition(ComboBoxHeld, 0);
}

void TPropertyPanel::showListPositions(const PropertySummary::ListPositions& lists) {
    showPosition(ComboBox1, lists.type);
    showPosition(ComboBox2, lists.run);
    showPosition(ComboBox8, lists.volume);
    showPosition(ComboBox9, lists.computer);
    showPosition(ComboBox10, lists.mouse);
}

// The captions are read from the labels as they are now, in the order PropertySummary::Captions
// takes them.
PropertySummary::Captions TPropertyPanel::summaryCaptions() const {
    return {LabelKodCommand->text(), LabelTypeAction->text(), LabelAction->text(),
            LabelPause->text(),      LabelSec->text(),        LabelApplFile->text(),
            LabelWinCom->text(),     LabelKey->text(),        LabelPlaySound->text(),
            LabelHeld->text()};
}

namespace {
QStringList itemsOf(const QComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->count(); ++i) {
        items << box->itemText(i);
    }
    return items;
}
}  // namespace

// Built on first use after any change to one of the six list models, then reused for every
// summary.
PropertySummary::ListItems TPropertyPanel::listItems() const {
    if (!listItems_) {
        listItems_ = PropertySummary::ListItems{itemsOf(ComboBox1),  itemsOf(ComboBox2),
                                                itemsOf(ComboBox8),  itemsOf(ComboBox9),
                                                itemsOf(ComboBox10), itemsOf(ComboBoxHeld)};
    }
    return *listItems_;
}

// The order of lists[] must follow the values of ActionList: type, run, volume, computer, mouse,
// held. The position is found from the text, so typed text equal to an item counts as that item,
// and any other text gives -1.
int TPropertyPanel::shownPosition(ActionList which) const {
    const QComboBox* lists[] = {ComboBox1, ComboBox2,  ComboBox8,
                                ComboBox9, ComboBox10, ComboBoxHeld};
    const QComboBox* list = lists[int(which)];
    return list->findText(list->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
}

QString TPropertyPanel::pauseText() const {
    return ComboBox6->currentText();
}

QString TPropertyPanel::mouseXText() const {
    return Edit4->text();
}

QString TPropertyPanel::mouseYText() const {
    return Edit5->text();
}

QString TPropertyPanel::windowText() const {
    return ComboBox5->currentText();
}

QString TPropertyPanel::firstModifierText() const {
    return ComboBox3->currentText();
}

QString TPropertyPanel::secondModifierText() const {
    return ComboBox7->currentText();
}

QString TPropertyPanel::keyText() const {
    return ComboBox4->currentText();
}

void TPropertyPanel::setCombinationText(const QString& text) {
    Edit6->setText(text);
}

void TPropertyPanel::setFileText(const QString& text) {
    Edit2->setText(text);
}

void TPropertyPanel::setSoundText(const QString& text) {
    Edit7->setText(text);
}

// After the current item is chosen, emptyText blanks the field while that index stays selected.
void TPropertyPanel::fillWindowList(const QStringList& items, int current, bool emptyText) {
    ComboBox5->clear();
    ComboBox5->addItems(items);
    ComboBox5->setCurrentIndex(current);
    if (emptyText) {
        ComboBox5->setEditText(QString());
    }
}

// Only one of the action lists is meant to be visible at a time. An unset combination leaves Edit6
// as it is.
void TPropertyPanel::showActionRow(const EditingRules::ActionRow& row) {
    ComboBox2->setVisible(row.runActions);
    ComboBox8->setVisible(row.volumeActions);
    ComboBox9->setVisible(row.computerActions);
    ComboBox10->setVisible(row.mouseActions);
    ComboBox11->setVisible(row.blank);
    if (row.combination) {
        Edit6->setVisible(*row.combination);
    }
}

void TPropertyPanel::showOverlays(bool positionFields, bool pauseSeconds) {
    Panel1->setVisible(positionFields);
    Panel3->setVisible(pauseSeconds);
    // The overlays lie over the action row, whichever list it shows.
    Panel1->raise();
    Panel3->raise();
}

int TPropertyPanel::editingWidth() const {
    return Panel2->width();
}

void TPropertyPanel::setEditing(bool shown) {
    Panel2->setVisible(shown);
}

// The title replaces the editing frame; setEditing(true) brings the frame back.
void TPropertyPanel::showTitle() {
    Panel5->show();
    Panel2->hide();
}

void TPropertyPanel::uncover() {
    Panel4->hide();
}

// The summary and the list positions are made at once, the list positions shown
// (the editing handlers and a new language read them).
std::optional<QString> TPropertyPanel::showSummary(const Command* command) {
    // Without a command, text stays null, so writeSummary only clears Memo1, and no error is
    // returned.
    SummaryText summary;
    std::optional<QString> error;
    if (command) {
        PropertySummary::ListPositions lists;
        const PropertySummary::Result built =
            PropertySummary::build(*command, summaryCaptions(), listItems(), lists,
                                   QLocale::system().decimalPoint().at(0));
        showListPositions(lists);
        summary.text = built.lines.join(QLatin1Char('\n'));
        error = built.error;
        // Only a combination command without an error scrolls the summary back to its first line.
        summary.caretToStart = !error && command->typeAction == Vocabulary::kCombinationCommand;
    }
    // A hidden panel keeps only the latest summary, and showEvent writes it.
    if (isVisible()) {
        summaryWaiting_.reset();
        writeSummary(summary);
    } else {
        summaryWaiting_ = summary;
    }
    return error;
}

void TPropertyPanel::writeSummary(const SummaryText& summary) {
    Memo1->clear();
    // A null text means no command. An empty but non-null text is still written.
    if (summary.text.isNull()) {
        return;
    }
    Memo1->setPlainText(summary.text);
    if (summary.caretToStart) {
        Memo1->moveCursor(QTextCursor::Start);
        Memo1->ensureCursorVisible();
    }
}

void TPropertyPanel::showEvent(QShowEvent* event) {
    // Written before the base handler runs, so the text is in place when the panel first appears.
    if (summaryWaiting_) {
        writeSummary(*summaryWaiting_);
        summaryWaiting_.reset();
    }
    QWidget::showEvent(event);
}

void TPropertyPanel::showHeaderOnly(const Command& header) {
    Memo1->clear();
    // A header has no type or action, so every list shows no item, and the pause shows "0".
    showListPositions({});
    loadControls(header, QStringLiteral("0"));
}

// Unlike dropWaitingSummary, this also empties the text already shown.
void TPropertyPanel::clearSummary() {
    summaryWaiting_.reset();
    Memo1->clear();
}

void TPropertyPanel::dropWaitingSummary() {
    summaryWaiting_.reset();
}

QString TPropertyPanel::combinationText() const {
    return Edit6->text();
}

QString TPropertyPanel::fileText() const {
    return Edit2->text();
}

QString TPropertyPanel::soundText() const {
    return Edit7->text();
}
