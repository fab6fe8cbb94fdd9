/*
 * Builds and runs the settings dialog: four pages of fields over the shared settings record, a
 * font picker for the on-screen windows, and the autostart switch. NParamClick is the entry point;
 * it builds the controls once and then shows the dialog modally. Lists, check boxes and the
 * start-file field write their settings fields as soon as they change, so closing without OK keeps
 * those changes. The numbers and recognition bytes are taken only by OK, and only after all seven
 * numbers pass DialogValues::check. A language change reapplies the texts and refits every page
 * through fitTexts, which grows the dialog to fit the longest text.
 */
#include "settings/properties_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>

#include "actions/overlay_font.h"
#include "core/number_text.h"
#include "core/settings_file.h"
#include "core/startup.h"
#include "core/vocabulary.h"
#include "editor/command_runner.h"
#include "editor/dialog_placement_widget.h"
#include "editor/editing_rules.h"
#include "editor/main_window.h"
#include "reception/serial_device.h"
#include "settings/appearance.h"
#include "settings/dialog_rows.h"
#include "settings/dialog_values.h"
#include "settings/language_applier.h"
#include "settings/language_table.h"
#include "settings/receiver_offers.h"

namespace {

// Height of every one-line field and list.
constexpr int kRow = 21;
// A row of eight filter boxes: seven 34-pixel steps plus the last 30-pixel box, 7 * 34 + 30 = 268
// pixels.
constexpr int kFilterRowWidth = 7 * 34 + 30;
// Least left edge of a filter row, used when the "from" and "to" labels are short.
constexpr int kFilterRowLeft = 42;
constexpr int kInnerWidth = 302;  // a page's frame inside its margins, at the least
constexpr int kWidestTabs = 480;  // beyond, the tabs' texts are cut short, never scrolled
// The language list's item that lets the user pick a language file.
const QString kOtherLanguage = QStringLiteral("Other");

// Sizes the label to its text, so a translated text gets the width it needs.
QLabel* label(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->move(x, y);
    l->adjustSize();
    return l;
}

// Only the x, y and width of the rectangle are used; the height is always kRow. NoInsert keeps
// typing from adding items, so a typed value stays a plain edit text.
QComboBox* list(QWidget* parent, const char* name, const QStringList& items, QRect place) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);  // a typed text is kept as typed
    box->addItems(items);
    box->setGeometry(place.x(), place.y(), place.width(), kRow);
    return box;
}

// The maximum length limits what can be typed; the height is kRow, as in list().
QLineEdit* edit(QWidget* parent, const QString& name, int maxLength, QRect place) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    e->setGeometry(place.x(), place.y(), place.width(), kRow);
    return e;
}

// The recognition fields hold hexadecimal byte texts: what is typed becomes upper case.
QLineEdit* upperEdit(QWidget* parent, const QString& name, int maxLength, QRect place) {
    QLineEdit* e = edit(parent, name, maxLength, place);
    // textEdited fires for the user's typing, not for setText, so the upper-casing never triggers
    // itself. The cursor is put back because setText moves it to the end.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = e->cursorPosition();
            e->setText(upper);
            e->setCursorPosition(cursor);
        }
    });
    return e;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text, int x, int y) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->move(x, y);
    box->adjustSize();
    return box;
}

// Every page frame starts at 326 by 202 in the page's corner. fitTexts later gives all four frames
// the same size, which may be larger.
QGroupBox* group(QWidget* page, const char* name, const QString& title) {
    auto* box = new QGroupBox(title, page);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(6, 6, 326, 202);
    return box;
}

QString yesNo(bool on) {
    return on ? Vocabulary::kYes : Vocabulary::kNo;
}

void setListText(QComboBox* box, const QString& text) {
    box->setEditText(text);
}

// A field as its label names it in the interface language, without the colon.
QString fieldName(const QLabel* label) {
    // For example, "&Шаг таймера (мин.):" gives "Шаг таймера (мин.)": the accelerator mark, every
    // trailing colon and the outer spaces are removed.
    QString name = label->text().remove(QLatin1Char('&')).trimmed();
    while (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    return name.trimmed();
}

}  // namespace

// Only the dialog itself is set up here: its fixed size, an 11-pixel font, and the font dialog's
// starting font and colour. Button2Click replaces that font and colour from the settings before
// each use.
TPropertiesF::TPropertiesF(TForm1& form, AppState& state, Platform& platform, ErrorReporter& errors,
                           Prompts& prompts, Appearance& appearance, Waiter& pause)
    : QDialog(&form),
      form_(form),
      state_(state),
      platform_(platform),
      errors_(errors),
      prompts_(prompts),
      appearance_(appearance),
      pause_(pause) {
    setObjectName(QStringLiteral("TPropertiesF"));
    setWindowTitle(QStringLiteral("Параметры"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    setFixedSize(362, 288);
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);

    fontDialogFont = QFont(QStringLiteral("MS Sans Serif"));
    fontDialogFont.setBold(true);
    fontDialogFont.setPixelSize(24);
    fontDialogColor = Qt::red;

    // The dialog's own controls are built when it first opens: nothing on its pages
    // is needed before, and the main window shows sooner without them. Its caption
    // follows the language from now on, and already speaks one applied before.
    appearance_.registerWindow(this);
    LanguageApplier::apply(appearance_.texts(), {this});
}

void TPropertiesF::buildControls() {
    // PageControl1 also serves as the "built" flag: any later call returns at once, so the
    // controls and their connections are made only once.
    if (PageControl1) {
        return;
    }
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(8, 8, 346, 242);
    // The pages are created without a parent; addTab below reparents them to the tab widget.
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    TabSheet3 = new QWidget;
    TabSheet4 = new QWidget;
    const std::pair<QWidget*, const char*> pages[] = {{TabSheet1, "TabSheet1"},
                                                      {TabSheet2, "TabSheet2"},
                                                      {TabSheet3, "TabSheet3"},
                                                      {TabSheet4, "TabSheet4"}};
    for (const auto& [page, name] : pages) {
        page->setObjectName(QLatin1String(name));
    }
    PageControl1->addTab(TabSheet1, QStringLiteral("Главная"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Последовательный порт"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Распознавание"));
    PageControl1->addTab(TabSheet4, QStringLiteral("Прочие"));
    // Every page's tab stays in sight: a text too long for the bar is cut short.
    PageControl1->tabBar()->setUsesScrollButtons(false);
    PageControl1->tabBar()->setElideMode(Qt::ElideRight);
    buildPage1();
    buildPage2();
    buildPage3();
    buildPage4();

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(279, 257, 75, 25);
    // As the default button, Enter anywhere except the language list runs Button1Click.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TPropertiesF::Button1Click);
    // Cancel does what the close box does: what was taken on change stays.
    Button3 = new QPushButton(QStringLiteral("Отмена"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setGeometry(198, 257, 75, 25);
    connect(Button3, &QPushButton::clicked, this, &QDialog::reject);
    // Connected before loadControls, so loading the settings into the lists writes each value back
    // to its own field unchanged. Loading CheckBox1 may also set launchChanged, which NParamClick
    // clears afterwards.
    connectFields();

    // The language's texts are applied before fitTexts, which measures them; the values are loaded
    // last.
    LanguageApplier::apply(appearance_.texts(), {this});
    fitTexts();
    loadControls();
}

// Example: check boxes at most 280 wide and a tab bar asking for 400 give max(302, min(404, 480) -
// 44) = 360. A bar asking for 600 is held to 480 - 44 = 436.
int TPropertiesF::innerWidth() const {
    int width = kInnerWidth;
    // A check box does not wrap: the pages grow to hold the longest.
    for (const QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4}) {
        width = std::max(width, box->sizeHint().width());
    }
    // The tabs' whole texts, as far as a dialog of sensible width allows.
    const int tabs = PageControl1->tabBar()->sizeHint().width() + 4;
    return std::max(width, std::min(tabs, kWidestTabs) - 44);
}

void TPropertiesF::fitTexts() {
    // Does nothing until buildControls has made the controls.
    if (!PageControl1) {
        return;
    }
    ensurePolished();  // the style's sizes, also before the dialog first shows
    using DialogRows::Row;
    // Example: "from" and "to" labels 20 and 24 pixels wide give 24 + 18 = 42, the least allowed.
    // The upper bound keeps the 268-pixel row inside the frame's right margin.
    const int width = innerWidth();
    // The filter rows start right of "from:" and "to:" where the page has room.
    const int filterLeft = std::clamp(
        std::max(DialogRows::oneLineWidth(Label17), DialogRows::oneLineWidth(Label16)) + 18,
        kFilterRowLeft, DialogRows::kMargin + width - kFilterRowWidth);
    // Each stack lays out its page's rows top to bottom at the shared width and returns the height
    // they take. All four frames then take the tallest of these heights.
    const int frames[] = {
        DialogRows::stack(
            width, {Row{Label10, ComboBox8, 128}, Row{CheckBox1}, Row{CheckBox2}, Row{Label1},
                    Row{nullptr, Edit2, width - 22, 12}, Row{Label2, ComboBox1, 128}}),
        DialogRows::stack(
            width, {Row{Label3, ComboBox2, 110}, Row{Label5, ComboBox3, 110},
                    Row{Label6, ComboBox4, 110}, Row{Label7, ComboBox5, 110}, Row{LabelDevice},
                    Row{nullptr, ComboBoxDevice}, Row{LabelDeviceName}, Row{Label4, Edit1, 60}}),
        DialogRows::stack(width,
                          {Row{Label19, LstartSmb, 164}, Row{Label14},
                           Row{nullptr, filterRows_[0], kFilterRowWidth, filterLeft}, Row{Label15},
                           Row{Label17, filterRows_[1], kFilterRowWidth, filterLeft},
                           Row{Label16, filterRows_[2], kFilterRowWidth, filterLeft}, Row{Label20},
                           Row{LabelRepeatWindow, ErepeatWindow, 60}}),
        DialogRows::stack(
            width, {Row{CheckBox3, Button2, 60, -1, 23}, Row{CheckBox4, ComboBox6, 60},
                    Row{Label11, Edit3, 60}, Row{Label8, ComboBox7, 60}, Row{Label9, Edit4, 60},
                    Row{Label12, Edit5, 60}, Row{Label13, ComboBox9, 60}}),
    };
    // The browse button is not a stack row; it is placed just after wherever the stack put Edit2,
    // on the same line.
    SpeedButton2->setGeometry(Edit2->geometry().right() + 2, Edit2->y(), 21, kRow);
    // Example: with no page taller than 202, the tabs come to 202 + 40 = 242 high and the dialog
    // to 242 + 46 = 288, the height the constructor set.
    const int frameHeight = std::max({frames[0], frames[1], frames[2], frames[3], 202});
    const int frameWidth = width + 2 * DialogRows::kMargin;
    for (QGroupBox* box : {GroupBox1, GroupBox2, GroupBox3, GroupBox4}) {
        box->setGeometry(6, 6, frameWidth, frameHeight);
    }
    const int tabsWidth = frameWidth + 20;
    const int tabsHeight = frameHeight + 40;
    PageControl1->setGeometry(8, 8, tabsWidth, tabsHeight);
    // The buttons under the pages keep their places from the bottom-right corner.
    const QSize grown = QSize(tabsWidth + 16, tabsHeight + 46) - size();
    for (QPushButton* button : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly)) {
        button->move(button->pos() + QPoint(grown.width(), grown.height()));
    }
    // The fixed size is set after the moves, because grown is measured against the old size.
    setFixedSize(tabsWidth + 16, tabsHeight + 46);
}

void TPropertiesF::buildPage1() {
    GroupBox1 = group(TabSheet1, "GroupBox1", QStringLiteral(" Опции "));
    Label10 = label(GroupBox1, "Label10", QStringLiteral("Операционная система:"), 12, 26);
    ComboBox8 = list(GroupBox1, "ComboBox8",
                     {"Windows XP", "Windows 2000", "Windows ME", "Windows 98", "Windows 95"},
                     {186, 22, 128, 0});
    ComboBox8->setEditText(QStringLiteral("Windows XP"));
    CheckBox1 =
        checkBox(GroupBox1, "CheckBox1", QStringLiteral("Загружать при запуске Windows"), 12, 52);
    CheckBox2 =
        checkBox(GroupBox1, "CheckBox2", QStringLiteral("Загружать свернутым в окно"), 12, 76);
    Label1 = label(GroupBox1, "Label1", QStringLiteral("Открывать файл при запуске:"), 12, 104);
    Edit2 = edit(GroupBox1, QStringLiteral("Edit2"), 100, {12, 120, 280, 0});
    Edit2->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
    SpeedButton2 = new QToolButton(GroupBox1);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("..."));
    SpeedButton2->setGeometry(293, 120, 21, kRow);
    Label2 = label(GroupBox1, "Label2", QStringLiteral("Язык интерфейса:"), 12, 156);
    // The "Other" item opens a file picker rather than naming a language; connectFields routes it.
    ComboBox1 =
        list(GroupBox1, "ComboBox1", {"English", "Russian", kOtherLanguage}, {186, 152, 128, 0});
    // The interface language is shown in bold. Label2 is resized afterwards because its bold text
    // is wider.
    for (QWidget* bold : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(ComboBox1)}) {
        QFont f = bold->font();
        f.setBold(true);
        bold->setFont(f);
    }
    Label2->adjustSize();
}

void TPropertiesF::buildPage2() {
    GroupBox2 = group(TabSheet2, "GroupBox2", QStringLiteral(" Конфигурация "));
    Label3 = label(GroupBox2, "Label3", QStringLiteral("Последовательный порт:"), 12, 26);
    ComboBox2 =
        list(GroupBox2, "ComboBox2", {"COM 1", "COM 2", "COM 3", "COM 4"}, {204, 22, 110, 0});
    Label5 = label(GroupBox2, "Label5", QStringLiteral("Baud:"), 12, 52);
    ComboBox3 = list(GroupBox2, "ComboBox3",
                     {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"},
                     {204, 48, 110, 0});
    Label6 = label(GroupBox2, "Label6", QStringLiteral("Data bits:"), 12, 78);
    ComboBox4 = list(GroupBox2, "ComboBox4", {"5", "6", "7", "8"}, {204, 74, 110, 0});
    Label7 = label(GroupBox2, "Label7", QStringLiteral("Stop bits:"), 12, 104);
    ComboBox5 = list(GroupBox2, "ComboBox5", {"1", "2"}, {204, 100, 110, 0});
    LabelDevice = label(GroupBox2, "LabelDevice", QStringLiteral("Устройство приемника:"), 12, 128);
    // The items come from offerDevices each time the dialog opens.
    ComboBoxDevice = list(GroupBox2, "ComboBoxDevice", {}, {12, 144, 302, 0});
    ComboBoxDevice->lineEdit()->setMaxLength(100);  // what the settings file keeps
    // Shows the receiver name of the chosen device, right-aligned above the list; showDeviceName
    // fills it.
    LabelDeviceName = new QLabel(GroupBox2);
    LabelDeviceName->setObjectName(QStringLiteral("LabelDeviceName"));
    LabelDeviceName->setGeometry(150, 128, 164, 14);
    LabelDeviceName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label4 = label(GroupBox2, "Label4", QStringLiteral("Пауза между приемом команд:"), 12, 176);
    Edit1 = edit(GroupBox2, QStringLiteral("Edit1"), 4, {254, 172, 60, 0});
}

void TPropertiesF::buildPage3() {
    GroupBox4 = group(TabSheet3, "GroupBox4", QStringLiteral(" Настройки "));
    Label19 = label(GroupBox4, "Label19", QStringLiteral("Начало команды с:"), 12, 26);
    // Up to 50 characters of byte text that a command starts with.
    LstartSmb = upperEdit(GroupBox4, QStringLiteral("LstartSmb"), 50, {150, 22, 164, 0});
    Label14 = label(GroupBox4, "Label14", QStringLiteral("Исключить из команды:"), 12, 54);
    Label15 = label(GroupBox4, "Label15", QStringLiteral("Заменить в команде:"), 12, 102);
    Label17 = label(GroupBox4, "Label17", QStringLiteral("с:"), 12, 126);
    Label16 = label(GroupBox4, "Label16", QStringLiteral("на:"), 12, 150);
    // Each row of eight boxes moves as one, so every "to" box stays under its "from" box.
    for (QWidget*& row : filterRows_) {
        row = new QWidget(GroupBox4);
        row->resize(kFilterRowWidth, kRow);
    }
    // Box i sits at x = 34 * i in each row, so the eighth box starts at 238 and ends at 268, the
    // row width. Each box holds two characters, and the object names count from 1.
    for (int i = 0; i < 8; ++i) {
        const int x = i * 34;
        ErecDel[i] =
            upperEdit(filterRows_[0], QStringLiteral("ErecDel%1").arg(i + 1), 2, {x, 0, 30, 0});
        ErecRepFr[i] =
            upperEdit(filterRows_[1], QStringLiteral("ErecRepFr%1").arg(i + 1), 2, {x, 0, 30, 0});
        ErecRepTo[i] =
            upperEdit(filterRows_[2], QStringLiteral("ErecRepTo%1").arg(i + 1), 2, {x, 0, 30, 0});
    }
    // Receivers that decode the remote themselves hand over whole codes.
    Label20 = label(GroupBox4, "Label20",
                    QStringLiteral("Начало и фильтры: только байты COM-порта"), 12, 178);
    LabelRepeatWindow =
        label(GroupBox4, "LabelRepeatWindow", QStringLiteral("Окно повтора кнопки (мс):"), 12, 202);
    ErepeatWindow = edit(GroupBox4, QStringLiteral("ErepeatWindow"), 4, {254, 198, 60, 0});
}

void TPropertiesF::buildPage4() {
    GroupBox3 = group(TabSheet4, "GroupBox3", QStringLiteral(" Настройки "));
    CheckBox3 = checkBox(GroupBox3, "CheckBox3", QStringLiteral("Проигрывать звуки"), 12, 22);
    // Opens the font dialog for the on-screen windows.
    Button2 = new QPushButton(QStringLiteral("Font"), GroupBox3);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(254, 18, 60, 23);
    connect(Button2, &QPushButton::clicked, this, &TPropertiesF::Button2Click);
    CheckBox4 =
        checkBox(GroupBox3, "CheckBox4", QStringLiteral("Показывать команды  (сек.):"), 12, 48);
    ComboBox6 = list(GroupBox3, "ComboBox6", {"1", "2", "3", "4", "5"}, {254, 46, 60, 0});
    // These starting texts only show until loadControls puts the settings in.
    ComboBox6->setEditText(QStringLiteral("3"));
    Label11 = label(GroupBox3, "Label11", QStringLiteral("Выключение (перезагрузка) через (сек.):"),
                    12, 80);
    Edit3 = edit(GroupBox3, QStringLiteral("Edit3"), 3, {254, 76, 60, 0});
    Edit3->setText(QStringLiteral("999"));
    Label8 = label(GroupBox3, "Label8", QStringLiteral("Шаг таймера (мин.):"), 12, 104);
    ComboBox7 = list(GroupBox3, "ComboBox7", {"2", "5", "10"}, {254, 100, 60, 0});
    ComboBox7->setEditText(QStringLiteral("10"));
    Label9 = label(GroupBox3, "Label9", QStringLiteral("Предел таймера (мин.):"), 12, 128);
    Edit4 = edit(GroupBox3, QStringLiteral("Edit4"), 3, {254, 124, 60, 0});
    Edit4->setText(QStringLiteral("120"));
    Label12 = label(GroupBox3, "Label12", QStringLiteral("Шаг движения мыши:"), 12, 152);
    Edit5 = edit(GroupBox3, QStringLiteral("Edit5"), 2, {254, 148, 60, 0});
    Edit5->setText(QStringLiteral("15"));
    Label13 = label(GroupBox3, "Label13",
                    QStringLiteral("Шаг движения мыши при нажатой левой кнопке:"), 12, 176);
    ComboBox9 =
        list(GroupBox3, "ComboBox9", {"1", "2", "3", "4", "5", "10", "15"}, {254, 172, 60, 0});
    ComboBox9->setEditText(QStringLiteral("3"));
}

// The fields taken on change, and the check boxes, whose every click (also one a
// program makes) writes their field.
void TPropertiesF::connectFields() {
    // Every writer below holds a pointer into state_.settings, so these fields stay tied to that
    // record for as long as the dialog lives.
    SettingsRecord& s = state_.settings;
    const std::pair<QComboBox*, QString*> onChange[] = {
        {ComboBox8, &s.typeSystem},      {ComboBox2, &s.comNumber},
        {ComboBox3, &s.comBaud},         {ComboBox4, &s.comDataBits},
        {ComboBox5, &s.comStopBits},     {ComboBoxDevice, &s.comDevice},
        {ComboBox6, &s.showTimeCommand}, {ComboBox7, &s.timerStep}};
    for (const auto& [box, field] : onChange) {
        // Every change, whether typed, picked or set by setEditText, overwrites the field at once,
        // which is why Cancel cannot undo it.
        connect(box, &QComboBox::currentTextChanged, this,
                [field = field](const QString& text) { *field = text; });
    }
    // Connected after the writer, so the name label is refreshed after the field is written,
    // keeping in step with typing.
    connect(ComboBoxDevice, &QComboBox::currentTextChanged, this, &TPropertiesF::showDeviceName);
    connect(Edit2, &QLineEdit::textChanged, this, [&s](const QString& text) { s.loadFile = text; });
    connect(SpeedButton2, &QToolButton::clicked, this, &TPropertiesF::SpeedButton2Click);
    const std::pair<QCheckBox*, QString*> boxes[] = {{CheckBox1, &s.launchWithWindows},
                                                     {CheckBox2, &s.loadMinimized},
                                                     {CheckBox3, &s.playSounds},
                                                     {CheckBox4, &s.showCommand}};
    for (const auto& [box, field] : boxes) {
        // Stores Vocabulary's yes/no word, the form in which the settings keep these switches.
        connect(box, &QCheckBox::toggled, this, [field = field](bool on) { *field = yesNo(on); });
    }
    // Tells takeAutostart to write or remove the autostart entry. Any toggle counts, even one back
    // to the starting state.
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { launchChanged = Vocabulary::kYes; });
    // The language follows the typing, but a file is applied only for a complete
    // name: an item picked, Enter, or leaving the list.
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this,
            [&s](const QString& text) { s.language = text; });
    // activated comes from the user choosing an item, not from setEditText, so loading the dialog
    // never applies a language.
    connect(ComboBox1, &QComboBox::activated, this, [this](int index) {
        if (ComboBox1->itemText(index) == kOtherLanguage) {
            pickLanguageFile();
        } else {
            ComboBox1Change();
        }
    });
    connect(ComboBox1->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // Comparing with the language already applied keeps a plain loss of focus from applying
        // the same file again.
        if (ComboBox1->currentText() != appearance_.appliedLanguage()) {
            ComboBox1Change();
        }
    });
    // Enter in the language list chooses the language typed; it does not close the
    // dialog as OK would.
    ComboBox1->installEventFilter(this);
}

// Only ComboBox1's key presses are examined; every other object and event goes to QDialog's own
// filter.
bool TPropertiesF::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ComboBox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            return true;  // the list's own line has taken it already
        }
    }
    return QDialog::eventFilter(watched, event);
}

// "Other" stands for any language file in the language folder: the file picked
// gives the language its name. A file elsewhere would not be found at the next
// start, so it is refused; nothing picked keeps the language as it was.
void TPropertiesF::pickLanguageFile() {
    // The picker starts in the language folder, or in the program folder when there is no language
    // folder.
    const QString folder = state_.programFolder + QStringLiteral("Lng");
    const QString picked = prompts_.openFileName(
        QDir(folder).exists() ? folder : state_.programFolder, QStringLiteral("*.lng"));
    const QFileInfo file(picked);
    // A file counts only if it lies directly in that folder, ends in .lng, and its base name
    // passes LanguageFile::isPlainName. For example, Lng/German.lng becomes the language "German".
    const bool inFolder = !picked.isEmpty() && file.absoluteDir() == QDir(folder) &&
                          file.suffix() == QLatin1String("lng") &&
                          LanguageFile::isPlainName(file.completeBaseName());
    // A cancelled picker returns an empty name: nothing is reported and the list goes back to the
    // current language.
    if (!picked.isEmpty() && !inFolder) {
        errors_.report(
            state_.messages.text(Messages::Id::LanguageFileElsewhere).arg(picked, folder));
    }
    {
        const QSignalBlocker block(ComboBox1);
        // Picking "Other" left that word in the list; it now shows the new language's name, or the
        // unchanged language.
        ComboBox1->setEditText(inFolder ? file.completeBaseName() : state_.settings.language);
    }
    if (inFolder) {
        ComboBox1Change();
    }
}

// Check boxes are only ever checked here, never cleared: this runs once, on freshly built boxes
// that start unchecked.
void TPropertiesF::loadControls() {
    const SettingsRecord& s = state_.settings;
    const std::pair<QCheckBox*, const QString*> boxes[] = {{CheckBox1, &s.launchWithWindows},
                                                           {CheckBox2, &s.loadMinimized},
                                                           {CheckBox3, &s.playSounds},
                                                           {CheckBox4, &s.showCommand}};
    for (const auto& [box, field] : boxes) {
        if (*field == Vocabulary::kYes) {
            box->setChecked(true);
        }
    }
    Edit2->setText(s.loadFile);
    {
        const QSignalBlocker block(ComboBox1);  // the file of this language is applied already
        ComboBox1->setEditText(s.language);
    }
    // Each list takes the stored text as it stands, even one that is not among its items.
    setListText(ComboBox2, s.comNumber);
    setListText(ComboBox3, s.comBaud);
    setListText(ComboBox4, s.comDataBits);
    setListText(ComboBox5, s.comStopBits);
    setListText(ComboBoxDevice, s.comDevice);
    LstartSmb->setText(s.recognizeStartSymbol);
    for (int i = 0; i < 8; ++i) {
        ErecDel[i]->setText(s.recognizeDelete[i]);
        ErecRepFr[i]->setText(s.recognizeChangeFrom[i]);
        ErecRepTo[i]->setText(s.recognizeChangeTo[i]);
    }
    setListText(ComboBox6, s.showTimeCommand);
    Edit1->setText(s.pauseCommand);
    Edit3->setText(s.pauseReboot);
    setListText(ComboBox7, s.timerStep);
    setListText(ComboBox8, s.typeSystem);
    Edit4->setText(s.timerAmbit);
    // The step configured, not the working one: "Move: continuously/on step" may have
    // switched the working step to continuous before the first opening.
    Edit5->setText(state_.configuredMouseStep);
    setListText(ComboBox9, s.stepMouseClick);
    ErepeatWindow->setText(s.repeatWindow);
}

// The language is taken from the list's text and applied through Appearance, and the pages are
// refitted to the new text lengths.
void TPropertiesF::ComboBox1Change() {
    state_.settings.language = ComboBox1->currentText();
    appearance_.applyLanguage();
    fitTexts();
}

void TPropertiesF::SpeedButton2Click() {
    // The chosen .pci path is kept only if EditingRules::pathFits accepts its length for the
    // settings file. pathFits is given the LoadFileTooLong text and the error reporter; otherwise
    // the field stays as it was.
    const QString path = prompts_.openFileName(pickerFolder(), QStringLiteral("*.pci"));
    if (!path.isEmpty() &&
        EditingRules::pathFits(path, SettingsFile::kLoadFileKept,
                               state_.messages.text(Messages::Id::LoadFileTooLong), errors_)) {
        Edit2->setText(path);
    }
}

QString TPropertiesF::pickerFolder() const {
    // The picker starts where the current start file lies, as EditingRules::dialogFolder chooses
    // from that file and the program folder.
    return EditingRules::dialogFolder(Startup::commandFileOf(Edit2->text(), state_.programFolder),
                                      state_.programFolder);
}

void TPropertiesF::NParamClick() {
    // launchChanged is cleared after buildControls, because loading CheckBox1 during the first
    // build may have set it.
    buildControls();
    launchChanged = Vocabulary::kNo;
    // The device items are refreshed at every opening.
    offerDevices();
    DialogPlacement::placeOver(*this, form_);
    // The snapshot is taken before the dialog runs, because its lists write the settings while it
    // is open.
    const SettingsRecord before = state_.settings;
    const QString stepBefore = state_.configuredMouseStep;
    prompts_.showModal(*this);
    // Runs whether OK, Cancel or the close box ended the dialog.
    keepTimerStepIfRefused(before.timerStep);
    if (tookChanges(before, stepBefore)) {
        // Only ever set here, never cleared, so an earlier change still waiting to be saved stays
        // marked.
        state_.settingsChanged = true;
    }
    // Reopened after every closing, since the port lists may have changed its settings while the
    // dialog was open.
    form_.runner()->reception().reopenPort(pause_);
}

// The timer step is taken as it is typed, but OK takes only one that will do; closing
// the dialog otherwise brings back the step it had when it opened.
void TPropertiesF::keepTimerStepIfRefused(const QString& stepBefore) {
    const QString typed = state_.settings.timerStep;
    const std::optional<QString> reason = DialogValues::whyRefused(typed, state_.messages);
    if (!reason) {
        return;
    }
    // A step the file gave that would not do either gives way to the default.
    const QString kept = DialogValues::whyRefused(stepBefore, state_.messages)
                             ? SettingsRecord::defaults(state_.settings.language).timerStep
                             : stepBefore;
    // Example: opened with step 10, a refused step typed, then cancelled. The step goes back to
    // 10, the list shows 10, and the report names the field, the typed text, the reason and the
    // kept step.
    state_.settings.timerStep = kept;
    {
        const QSignalBlocker block(ComboBox7);
        ComboBox7->setEditText(kept);
    }
    // The field's name comes from Label8, so the message uses the interface language.
    const QString name = fieldName(Label8);
    errors_.report(state_.messages.text(Messages::Id::ValueRefused).arg(name, typed, *reason) +
                   QLatin1Char('\n') +
                   state_.messages.text(Messages::Id::ValueKept).arg(name, kept));
}

void TPropertiesF::offerDevices() {
    {
        // Signals are blocked so that clear() emptying the text does not overwrite comDevice. The
        // shown text is put back, and the name label is refreshed by hand below.
        const QSignalBlocker block(ComboBoxDevice);
        const QString shown = ComboBoxDevice->currentText();
        ComboBoxDevice->clear();
        // An empty first item allows no device to be chosen. Serial devices follow, then each
        // present receiver with its name stored in the tooltip role.
        ComboBoxDevice->addItems(QStringList{QString()} + SerialDevice::offered());
        for (const ReceiverOffers::Offer& offer : ReceiverOffers::present()) {
            ComboBoxDevice->addItem(offer.device);
            ComboBoxDevice->setItemData(ComboBoxDevice->count() - 1, offer.name, Qt::ToolTipRole);
        }
        ComboBoxDevice->setEditText(shown);
    }
    showDeviceName();
}

void TPropertiesF::showDeviceName() {
    // Only a text equal to an item finds a name. A typed device, or a serial item with no tooltip
    // data, leaves the label empty.
    const int item = ComboBoxDevice->findText(ComboBoxDevice->currentText());
    const QString name =
        item < 0 ? QString() : ComboBoxDevice->itemData(item, Qt::ToolTipRole).toString();
    // The name is cut with an ellipsis to the label's width; the tooltip keeps the whole name.
    LabelDeviceName->setText(
        LabelDeviceName->fontMetrics().elidedText(name, Qt::ElideRight, LabelDeviceName->width()));
    LabelDeviceName->setToolTip(name);
}

// The working mouse step is the remote's to switch (continuous movement) while the
// dialog is open; the step the dialog configures stands for it.
bool TPropertiesF::tookChanges(const SettingsRecord& before, const QString& stepBefore) const {
    // Example: opened with step 15, the remote switched the working stepMouse to continuous, and
    // nothing else changed. after takes before's stepMouse, the records compare equal, and nothing
    // is marked changed.
    SettingsRecord after = state_.settings;
    after.stepMouse = before.stepMouse;
    return after != before || state_.configuredMouseStep != stepBefore;
}

void TPropertiesF::Button1Click() {
    // Read from the controls rather than the settings, because the edits among them have no
    // on-change writers.
    const DialogValues::Numbers numbers{
        Edit1->text(),        Edit3->text(), ComboBox7->currentText(),
        Edit4->text(),        Edit5->text(), ComboBox9->currentText(),
        ErepeatWindow->text()};
    const DialogValues::Numbers names{
        fieldName(Label4),  fieldName(Label11), fieldName(Label8),           fieldName(Label9),
        fieldName(Label12), fieldName(Label13), fieldName(LabelRepeatWindow)};
    // All seven are checked before any is written. The first refused value is reported under its
    // label's name, and the dialog stays open with nothing taken.
    if (const std::optional<DialogValues::Refusal> refused =
            DialogValues::check(numbers, names, state_.messages)) {
        errors_.report(state_.messages.text(Messages::Id::ValueRefused)
                           .arg(refused->field, refused->value, refused->reason));
        return;
    }
    SettingsRecord& s = state_.settings;
    // Reached only when check refused none. The pause also goes to the main window's recognition
    // interval at once.
    s.pauseCommand = numbers.pauseCommand;
    form_.setRecognitionInterval(*NumberText::toInt(s.pauseCommand));
    s.pauseReboot = numbers.pauseReboot;
    s.timerStep = numbers.timerStep;
    s.timerAmbit = numbers.timerAmbit;
    s.stepMouse = numbers.stepMouse;
    // OK sets both the working step and the configured step that the dialog shows next time.
    state_.configuredMouseStep = numbers.stepMouse;
    s.stepMouseClick = numbers.stepMouseClick;
    s.repeatWindow = numbers.repeatWindow;
    s.recognizeStartSymbol = LstartSmb->text();
    for (int i = 0; i < 8; ++i) {
        s.recognizeDelete[i] = ErecDel[i]->text();
        s.recognizeChangeFrom[i] = ErecRepFr[i]->text();
        s.recognizeChangeTo[i] = ErecRepTo[i]->text();
    }
    // If autostart fails, the settings above are already taken; the dialog stays open for another
    // try.
    if (!takeAutostart()) {
        return;
    }
    accept();
}

// Only a click on the box since the dialog opened touches the entry.
bool TPropertiesF::takeAutostart() {
    // Any toggle of CheckBox1 since NParamClick cleared the flag sets it.
    if (launchChanged != Vocabulary::kYes) {
        return true;
    }
    const QString program = QCoreApplication::applicationFilePath();
    // The name the messages show: the platform's autostart location, or the program path when the
    // platform gives none.
    const QString entry =
        platform_.autostartLocation().isEmpty() ? program : platform_.autostartLocation();
    if (CheckBox1->isChecked()) {
        if (!platform_.writeAutostart(program)) {
            errors_.report(state_.messages.text(Messages::Id::AutostartNotWritten).arg(entry));
            return false;
        }
        return true;
    }
    // An entry that is not there needs no deleting; one that stays is reported.
    platform_.deleteAutostart();
    // The result of deleteAutostart is not used; whether the entry still exists afterwards
    // decides.
    if (platform_.autostartExists()) {
        errors_.report(state_.messages.text(Messages::Id::AutostartNotDeleted).arg(entry));
        return false;
    }
    return true;
}

void TPropertiesF::Button2Click() {
    const SettingsRecord& s = state_.settings;
    // A size the windows could not use opens as the size they use instead, so the
    // font dialog is the way to mend it.
    fontDialogFont.setFamily(s.fontName);
    fontDialogFont.setPointSize(OverlayFont::usableSize(s.fontSize));
    // The stored colour value is split into red, green and blue through OverlayFont; only its
    // colour field is filled.
    const OverlayFont colour{QString(), 0, s.fontColorValue, OverlayFont::Style::Unchanged};
    fontDialogColor = QColor(colour.red(), colour.green(), colour.blue());
    // Any other stored style leaves the font's bold and italic as they were, which is bold the
    // first time.
    if (s.fontStyle == QLatin1String("fsItalic")) {
        fontDialogFont.setItalic(true);
        fontDialogFont.setBold(false);
    } else if (s.fontStyle == QLatin1String("fsBold")) {
        fontDialogFont.setBold(true);
        fontDialogFont.setItalic(false);
    }
    // takeFont then reads the choice back from these two members, and they keep it for the next
    // opening.
    prompts_.pickFont(fontDialogFont, fontDialogColor);
    takeFont();
    // The font is taken and applied here at once, not on OK.
    appearance_.applyOverlayFont();
}

void TPropertiesF::takeFont() {
    SettingsRecord& s = state_.settings;
    s.fontName = fontDialogFont.family();
    // Passed through usableSize again, so a size the windows cannot use is stored as the size they
    // use instead.
    s.fontSize =
        QString::number(OverlayFont::usableSize(QString::number(fontDialogFont.pointSize())));
    // Red fills the lowest byte, green the next and blue the third. Pure red (255, 0, 0) gives
    // 255; pure blue gives 255 << 16 = 16711680.
    const std::uint32_t value = std::uint32_t(fontDialogColor.red()) |
                                (std::uint32_t(fontDialogColor.green()) << 8) |
                                (std::uint32_t(fontDialogColor.blue()) << 16);
    // A colour that FontColors has no name for is not stored; the previous colour stays.
    if (const QString name = FontColors::nameOf(value); !name.isEmpty()) {
        s.fontColorValue = value;
        s.fontColor = name;
    }
    const bool bold = fontDialogFont.bold();
    const bool italic = fontDialogFont.italic();
    const bool effects = fontDialogFont.underline() || fontDialogFont.strikeOut();
    // Only a plain italic or a plain bold font sets the style. Any other mix, or any underline or
    // strike-out, leaves the stored style unchanged.
    if (italic && !bold && !effects) {
        s.fontStyle = QStringLiteral("fsItalic");
    } else if (bold && !italic && !effects) {
        s.fontStyle = QStringLiteral("fsBold");
    }
}
