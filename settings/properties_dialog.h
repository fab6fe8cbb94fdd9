#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <array>

#include "actions/waiter.h"
#include "core/app_state.h"
#include "core/error_reporter.h"
#include "core/prompts.h"
#include "platform/platform.h"
#include "settings/language_file.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class Appearance;
class TForm1;

// The settings dialog: four pages of controls bound to the settings record. Lists,
// check boxes and the start-up file go into the record as they change; the numbers
// and the recognition filters only with OK. A language picked and a font chosen
// are put into the windows by the appearance part. Its own pages are built, in the
// language in effect, and loaded from the record when it first opens.
class TPropertiesF : public QDialog {
    Q_OBJECT
  public:
    // `prompts` shows the dialog, the font dialog and the picker of the file to load
    // at start-up; `pause` is waited before the port opens again.
    TPropertiesF(TForm1& form, AppState& state, Platform& platform, ErrorReporter& errors,
                 Prompts& prompts, Appearance& appearance, Waiter& pause);

    // The main menu's "Settings ...": shows the dialog modally over the main window,
    // then reopens the serial port with the port fields, however the dialog closed.
    void NParamClick();
    // Builds the four pages and loads them from the settings record; the first
    // opening does it, later calls do nothing.
    void buildControls();
    void Button1Click();  // OK
    void Button2Click();  // the font button
    void ComboBox1Change();
    void SpeedButton2Click();

    QString launchChanged = Vocabulary::kNo;

    // The font dialog's font and colour: the design font at first, then whatever it
    // was last given.
    QFont fontDialogFont;
    QColor fontDialogColor;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The widgets carry their names as object names: the language file finds its
    // texts by them, and so do the tests.
    QTabWidget* PageControl1 = nullptr;  // the four pages; null until built
    QWidget *TabSheet1, *TabSheet2, *TabSheet3, *TabSheet4;
    // One frame a page; GroupBox4 is on page 3 and GroupBox3 on page 4.
    QGroupBox *GroupBox1, *GroupBox2, *GroupBox3, *GroupBox4;
    QPushButton* Button1;  // OK
    QPushButton* Button3;  // Cancel: as the close box
    QPushButton* Button2;  // the font dialog of the on-screen windows
    // Page 1: start-up and language. Label1, 2 and 10 name the fields below them.
    QLabel *Label1, *Label2, *Label10;
    QComboBox* ComboBox8;       // the operating system named in the settings
    QCheckBox* CheckBox1;       // the autostart entry
    QCheckBox* CheckBox2;       // start minimised into the tray
    QLineEdit* Edit2;           // the command file loaded at start-up
    QToolButton* SpeedButton2;  // "...": picks that file
    QComboBox* ComboBox1;       // the interface language
    // Page 2: the receiver's port. Label3..7 and LabelDevice name the fields.
    QLabel *Label3, *Label4, *Label5, *Label6, *Label7, *LabelDevice;
    QLabel* LabelDeviceName;    // the kernel's name of the receiver picked, if it has one
    QComboBox* ComboBox2;       // the port by number, used when no device is named
    QComboBox* ComboBox3;       // baud rate
    QComboBox* ComboBox4;       // data bits
    QComboBox* ComboBox5;       // stop bits
    QComboBox* ComboBoxDevice;  // the receiver: a serial port's path, "evdev:" or "lirc:"
    QLineEdit* Edit1;           // pause between received commands (ms): the recognition interval
    // Page 3: recognition filters over the received bytes (hexadecimal texts), and
    // the repeat window of a held button (LabelRepeatWindow names it).
    QLabel *Label14, *Label15, *Label16, *Label17, *Label19, *LabelRepeatWindow;
    QLabel* Label20;                      // these settings are for a serial receiver's bytes only
    QLineEdit* LstartSmb;                 // the bytes a command starts with
    std::array<QLineEdit*, 8> ErecDel;    // bytes removed ("ErecDel1".."ErecDel8")
    std::array<QLineEdit*, 8> ErecRepFr;  // bytes replaced ("ErecRepFr1".."8") ...
    std::array<QLineEdit*, 8> ErecRepTo;  // ... by these ("ErecRepTo1".."8")
    std::array<QWidget*, 3> filterRows_;  // the three rows of eight boxes
    QLineEdit* ErepeatWindow;             // ms in which the same code is a repeat
    // Page 4: sounds, on-screen windows, countdowns and mouse steps.
    QLabel *Label8, *Label9, *Label11, *Label12, *Label13;
    QCheckBox* CheckBox3;  // play sounds
    QCheckBox* CheckBox4;  // show each command on screen ...
    QComboBox* ComboBox6;  // ... for this many seconds
    QLineEdit* Edit3;      // seconds before power off or reboot
    QComboBox* ComboBox7;  // the timer's step (min.)
    QLineEdit* Edit4;      // the timer's limit (min.)
    QLineEdit* Edit5;      // the mouse step (pixels)
    QComboBox* ComboBox9;  // the mouse step while the left button is held (pixels)

    void buildPage1();
    void buildPage2();
    void buildPage3();
    void buildPage4();
    void connectFields();
    // The receivers present now in the device list; the field keeps what it names.
    void offerDevices();
    void showDeviceName();
    // After the dialog closed: a timer step that OK would refuse gives way to `stepBefore`.
    void keepTimerStepIfRefused(const QString& stepBefore);
    // "Other" in the language list: a language file of the language folder, picked.
    void pickLanguageFile();
    // Places every control so that its text fits, in the language in effect: the
    // pages and the dialog grow where a text needs it. Run after every language change.
    void fitTexts();
    int innerWidth() const;
    void loadControls();
    // Where the "Load file" picker opens: the folder of the file to load, else the
    // program folder.
    QString pickerFolder() const;
    bool takeAutostart();
    // Whether the record differs from what it was when the dialog opened.
    bool tookChanges(const SettingsRecord& before, const QString& stepBefore) const;
    // The font dialog's result into the record: name and size always, colour and
    // style only when the record has a name for them.
    void takeFont();

    TForm1& form_;
    AppState& state_;
    Platform& platform_;
    ErrorReporter& errors_;
    Prompts& prompts_;
    Appearance& appearance_;
    Waiter& pause_;
};
