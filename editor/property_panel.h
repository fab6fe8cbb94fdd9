#pragma once

#include <QComboBox>
#include <QWidget>
#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

#include "core/command_table.h"
#include "editor/editing_rules.h"
#include "editor/property_summary.h"

// A drop-down list that says when its list is about to open, so the list can be
// refilled first.
class TDropDownComboBox : public QComboBox {
    Q_OBJECT
  public:
    using QComboBox::QComboBox;
    void showPopup() override;

  Q_SIGNALS:
    void dropDown();
};

// The right-hand pane (ListViewPanel): the view-mode summary Memo1 under the title
// strip Panel5, the blank cover Panel4, and the editing panel Panel2 with one row
// of controls per property.
class TPropertyPanel : public QWidget {
    Q_OBJECT
  public:
    explicit TPropertyPanel(QWidget* parent = nullptr);

    // ---- The view mode: the title strip and the summary ----
    // Shows the view-mode summary of a command (none: the header, an empty memo) and
    // the list positions it chose; returns the error that stops the summary at the
    // pause line. While the pane is hidden (the window in the tray, where recognition
    // runs) the text waits until it is shown: writing it there would only paint.
    std::optional<QString> showSummary(const Command* command);
    // The header after a load: an empty summary, no list positions, its controls.
    void showHeaderOnly(const Command& header);
    void clearSummary();
    void dropWaitingSummary();
    void showTitle();  // the title strip over the summary, the editing panel hidden
    void uncover();    // the blank cover goes

    // ---- The editing panel ----
    // Loads the controls of Panel2 from a command. Not an edit: no change handler runs.
    void loadControls(const Command& command, const QString& pauseSecondsText);
    // The same, the pause shown in seconds as the list offers them.
    void loadControls(const Command& command);
    // Shows the list positions the summary chose.
    void showListPositions(const PropertySummary::ListPositions& lists);
    PropertySummary::Captions summaryCaptions() const;
    PropertySummary::ListItems listItems() const;
    // Empties the texts of the lists and fields, as a new command does. The line
    // edits report the change like an edit; the lists do not.
    void emptyControls();
    // Takes seconds typed into the pause field and not yet ended, as leaving the
    // field would; nothing when none are waiting.
    void commitPendingEdit();
    // The height the pane needs to show every row of Panel2 whole.
    int rowsHeight() const;
    int editingWidth() const;
    void setEditing(bool shown);
    // Which list the action row shows, and whether the combination list covers the
    // window row (nothing: it stays as it is).
    void showActionRow(const EditingRules::ActionRow& row);
    // The position fields and the pause seconds over the action row.
    void showOverlays(bool positionFields, bool pauseSeconds);

    // The lists of the action row, for their shown position.
    enum class ActionList { Type, Run, Volume, Computer, Mouse, Held };
    // The item whose text the list shows, -1 when the text is none of its items
    // (typed, or emptied).
    int shownPosition(ActionList list) const;
    QString pauseText() const;
    QString mouseXText() const;
    QString mouseYText() const;
    QString windowText() const;
    QString firstModifierText() const;
    QString secondModifierText() const;
    QString keyText() const;
    // The texts the command runner reads from the shown command too: the combination
    // list, the file and the sound file.
    QString combinationText() const;
    QString fileText() const;
    QString soundText() const;
    // Setting these texts reports the change as the user's typing does.
    void setCombinationText(const QString& text);
    void setFileText(const QString& text);
    void setSoundText(const QString& text);
    // Refills the window row's list; `current` is shown, not stored (-1: none),
    // and `emptyText` empties the text as well.
    void fillWindowList(const QStringList& items, int current, bool emptyText = false);

  Q_SIGNALS:
    // The user changed a control: a pick from a list (also of the item it already
    // shows) or a keystroke in its text. Loading the controls does neither.
    void typeEdited();
    void runActionEdited();
    void volumeActionEdited();
    void computerActionEdited();
    void mouseActionEdited();
    void windowEdited();
    void firstModifierEdited();
    void secondModifierEdited();
    void keyEdited();
    void heldButtonEdited();
    // The fields report every change of their text, also one made by the program (a
    // picked file, the combination builder); loading blocks their signals.
    void mouseXChanged();
    void mouseYChanged();
    void fileChanged();
    void combinationChanged();
    void soundChanged();
    // The pause seconds are done: picked from the list, or typed and ended with
    // Enter or by leaving the field. Keystrokes alone convert nothing.
    void pauseSecondsChosen();
    void windowListOpening();  // refill it now
    void filePickWanted();
    void soundPickWanted();
    void soundPlayWanted();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // The widgets keep the names the user's language files use; tests find them by
    // these object names.
    QPlainTextEdit* Memo1;  // the view-mode summary
    QFrame* Panel4;         // the blank cover
    QLabel* Panel5;         // the title strip
    QFrame* Panel2;         // the editing panel

    QLabel* PanCustNameLabel;
    QLabel* LabelKodCommand;
    QLabel* LabelTypeAction;
    QLabel* LabelAction;
    QLabel* LabelPause;
    QLabel* LabelSec;
    QLabel* Label11;  // "X" of the mouse position
    QLabel* Label12;  // "Y" of the mouse position
    QLabel* LabelApplFile;
    QLabel* LabelWinCom;
    QLabel* LabelKey;
    QLabel* LabelPlaySound;
    QLabel* LabelHeld;

    QComboBox* ComboBox1;          // action type
    QComboBox* ComboBox2;          // run actions
    QComboBox* ComboBox8;          // volume actions
    QComboBox* ComboBox9;          // computer actions
    QComboBox* ComboBox10;         // mouse actions
    QComboBox* ComboBox11;         // blank placeholder
    QFrame* Panel3;                // pause seconds
    QComboBox* ComboBox6;          // the pause seconds, picked or typed
    QFrame* Panel1;                // mouse position
    QLineEdit* Edit4;              // mouse X
    QLineEdit* Edit5;              // mouse Y
    QLineEdit* Edit2;              // file
    QToolButton* SpeedButton2;     // picks the file
    TDropDownComboBox* ComboBox5;  // window caption or command name
    QLineEdit* Edit6;              // combination list
    QComboBox* ComboBox3;          // first modifier
    QComboBox* ComboBox7;          // second modifier
    QComboBox* ComboBox4;          // key
    QLineEdit* Edit7;              // sound file
    QToolButton* SpeedButton1;     // picks the sound file
    QToolButton* SpeedButton3;     // plays the sound file
    QComboBox* ComboBoxHeld;       // what a held button does

    void buildPanel2();
    void connectPauseSeconds();
    void connectEdits();
    void layoutPanel2();
    QLabel* rowCaption(const QString& name, const QString& text, int top);
    QComboBox* list(const QString& name, const QStringList& items, QRect place,
                    QComboBox* box = nullptr);

    struct SummaryText {
        QString text;  // null: the memo is only emptied
        bool caretToStart = false;
    };
    void writeSummary(const SummaryText& summary);

    std::optional<SummaryText> summaryWaiting_;  // until the pane is shown
    bool pauseTyped_ = false;                    // keystrokes in the seconds not yet converted
    mutable std::optional<PropertySummary::ListItems> listItems_;  // until the items change
};
