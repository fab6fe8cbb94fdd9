/*
 * Holds the stored values of the editor's list fields and the built-in captions shown for them,
 * paired by position within each List. Each list is a function-local static, built on the first
 * call and then returned by reference, so the reference stays valid for the rest of the program.
 * Stored values may repeat across lists; kVolumeUp and kMouseUp are both "Up". A value's position
 * therefore means something only in the list it was looked up in.
 */
#include "core/vocabulary.h"

namespace {

// The built-in items of the action lists are padded with blanks to a common length.
QStringList padded(const QStringList& captions, int length) {
    // leftJustified does not cut longer text: "Увеличить правый канал" is already 22 characters
    // and is kept as it is under padded(..., 22).
    QStringList out;
    for (const QString& caption : captions) {
        out << caption.leftJustified(length, QLatin1Char(' '));
    }
    return out;
}

}  // namespace

namespace Vocabulary {

const List& actionTypes() {
    // These captions are not padded, unlike those of the action lists below.
    static const List list{
        {kRunCommand, kCombinationCommand, kKeyControl, kMouseControl, kVolumeControl, kPcControl},
        {"Выполнение команды", "Комбинация команд", "Управление клавишами", "Управление мышью",
         "Управление громкостью", "Управление компьютером"}};
    return list;
}

const List& runActions() {
    // The captions are padded to 13 characters: "Открыть" has 7 characters and gets 6 blanks, and
    // "Пауза:" has 6 and gets 7.
    static const List list{
        {kOpen, kClose, kMinimize, kMaximize, kActive, kTimer, kPauseAction},
        padded({"Открыть", "Закрыть", "Свернуть", "Развернуть", "Активировать", "Таймер", "Пауза:"},
               13)};
    return list;
}

const List& volumeActions() {
    // The longest captions here are exactly 22 characters, so padding affects only the shorter
    // ones.
    static const List list{
        {kVolumeUp, kVolumeDown, kMute, kFixed, kLeftChannelUp, kRightChannelUp, kLeftChannelDown,
         kRightChannelDown},
        padded({"Увеличить", "Уменьшить", "Приглушить", "Зафиксировать", "Увеличить левый канал",
                "Увеличить правый канал", "Уменьшить левый канал", "Уменьшить правый канал"},
               22)};
    return list;
}

const List& computerActions() {
    // Padded to 13 characters, the same width as the run actions.
    static const List list{{kShutdown, kReboot}, padded({"Выключить", "Перезагрузить"}, 13)};
    return list;
}

const List& mouseActions() {
    // A lambda builds this list because one caption needs a second, wider padding once the common
    // padding is done.
    static const List list = [] {
        List l{
            {kMouseUp, kMouseDown, kMouseLeft, kMouseLeftTop, kMouseLeftDown, kMouseRight,
             kMouseRightTop, kMouseRightDown, kMouseOnPosition, kMouseOnWindowPosition, kLeftClick,
             kLeftDoubleClick, kRightClick, kRightDoubleClick, kMoveMode, kDragLeft, kDragRight,
             kDragTop, kDragBottom},
            padded({"Вверх", "Вниз", "Влево", "Влево вверх", "Влево вниз", "Вправо", "Вправо вверх",
                    "Вправо вниз", "Мышь на позицию:", "Мышь на позицию относительно окна:",
                    "Нажать левую кнопку", "Нажать левую кнопку дважды", "Нажать правую кнопку",
                    "Нажать правую кнопку дважды", "Движение: непрерывно/по шагам",
                    "Нажать левую кнопку и влево", "Нажать левую кнопку и вправо",
                    "Нажать левую кнопку и вверх", "Нажать левую кнопку и ввниз"},
                   30)};
        // Position 9 is the caption for kMouseOnWindowPosition. It has 34 characters, which
        // padding to 30 leaves unchanged; padding to 49 then appends 15 blanks. The index must
        // change if the entries above it are reordered.
        l.captions[9] = l.captions[9].leftJustified(49, QLatin1Char(' '));
        return l;
    }();
    return list;
}

const List& heldChoices() {
    // Positions follow kHeldOnce, kHeldRepeat and kHeldLongPress; these captions are not padded.
    static const List list{{kHeldOnce, kHeldRepeat, kHeldLongPress},
                           {"Один раз", "Повторять", "Долгое нажатие"}};
    return list;
}

const QStringList& modifiers() {
    // The stored text includes the trailing plus, so a modifier and a key name joined directly
    // form a combination.
    static const QStringList list{kShift, kCtrl, kAlt};
    return list;
}

const QStringList& keyNames() {
    // The list's order is the order in which the entries are offered. The four last entries begin
    // with a blank, and they are stored that way; an exact comparison must include it.
    static const QStringList list{"A",
                                  "B",
                                  "Backspace",
                                  "C",
                                  "Cancel",
                                  "Caps Lock",
                                  "D",
                                  "Delete",
                                  "Down",
                                  "E",
                                  "End",
                                  "Enter",
                                  "Esc",
                                  "F",
                                  "F1",
                                  "F2",
                                  "F3",
                                  "F4",
                                  "F5",
                                  "F6",
                                  "F7",
                                  "F8",
                                  "F9",
                                  "F10",
                                  "F11",
                                  "F12",
                                  "G",
                                  "H",
                                  "Home",
                                  "I",
                                  "Insert",
                                  "J",
                                  "K",
                                  "L",
                                  "Left",
                                  kLeftMouse,
                                  kLeftMouseDouble,
                                  "Left Windows",
                                  "M",
                                  kMiddleMouse,
                                  "N",
                                  "Num Lock",
                                  "O",
                                  "P",
                                  "Page Down",
                                  "Page Up",
                                  "Q",
                                  "R",
                                  "Right",
                                  kRightMouse,
                                  "Right Windows",
                                  "S",
                                  "Space",
                                  "Scroll Lock",
                                  "T",
                                  "Tab",
                                  "U",
                                  "Up",
                                  "V",
                                  "W",
                                  "X",
                                  "Y",
                                  "Z",
                                  "1",
                                  "2",
                                  "3",
                                  "4",
                                  "5",
                                  "6",
                                  "7",
                                  "8",
                                  "9",
                                  "0",
                                  " -",
                                  " +",
                                  " .",
                                  " /"};
    return list;
}

const QStringList& pauseSeconds() {
    // The entries are text, not numbers, and they use a comma as the decimal mark, as in "0,25".
    static const QStringList list{"0,1", "0,25", "0,5", "1", "2", "3", "5", "10", "15"};
    return list;
}

}  // namespace Vocabulary
