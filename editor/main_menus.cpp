/*
 * Builds the menu bar's File, Service and help menus, the tree's context menu and the tray icon's
 * menu, and keeps every item as a public pointer for the main window to connect. A fixed table
 * then gives each action and menu an object name, so that they can be found by name. apply only
 * switches the enabled state of the seven items that depend on the table and the selection; every
 * other item keeps the enabled state it was created with.
 */
#include "editor/main_menus.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "editor/menu_enabling.h"

namespace {

// Adds an item with an optional shortcut; the empty default sequence leaves it without one.
QAction* item(QMenu* menu, const QString& text, const QKeySequence& shortcut = {}) {
    QAction* action = menu->addAction(text);
    action->setShortcut(shortcut);
    return action;
}

}  // namespace

TMainMenus::TMainMenus(QMainWindow& window) {
    Nfile = window.menuBar()->addMenu(QStringLiteral("&Файл"));
    Nopen = item(Nfile, QStringLiteral("Открыть ..."), QKeySequence::Open);
    Nfile->addSeparator();
    Nsave = item(Nfile, QStringLiteral("Сохранить"), QKeySequence::Save);
    // Save As gets Ctrl+Shift+S spelled out here, and Exit gets Ctrl+Q, instead of a standard key.
    NsaveAs = item(Nfile, QStringLiteral("Сохранить как ..."),
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    Nfile->addSeparator();
    NParam = Nfile->addAction(QStringLiteral("Параметры ..."));
    Nfile->addSeparator();
    NRun = item(Nfile, QStringLiteral("Запустить ..."));
    Nfile->addSeparator();
    Nexit = item(Nfile, QStringLiteral("Выход"), QKeySequence(Qt::CTRL | Qt::Key_Q));

    Nser = window.menuBar()->addMenu(QStringLiteral("Сервис"));
    NTestIR = Nser->addAction(QStringLiteral("Тест приемника"));
    Nser->addSeparator();
    Nnpu = Nser->addAction(QStringLiteral("Новый заголовок"));
    Nnco = Nser->addAction(QStringLiteral("Новая команда"));
    Ntut = Nser->addAction(QStringLiteral("Обучение ..."));
    Nser->addSeparator();
    Natt = Nser->addAction(QStringLiteral("Настройки"));

    Npom = window.menuBar()->addMenu(QStringLiteral("?"));
    Nabout = Npom->addAction(QStringLiteral("O программе ..."));

    // The two pop-up menus stay out of the menu bar. Parenting them to the window ties their
    // lifetime to it, and they open from the tree's context signal and from the tray icon.
    PopupMenu1 = new QMenu(&window);
    N2 = PopupMenu1->addAction(QStringLiteral("новая команда"));
    N3 = PopupMenu1->addAction(QStringLiteral("обучение ..."));
    PopupMenu1->addSeparator();
    N1 = PopupMenu1->addAction(QStringLiteral("настройки"));
    PopupMenu1->addSeparator();
    N8 = PopupMenu1->addAction(QStringLiteral("переименовать"));
    N9 = PopupMenu1->addAction(QStringLiteral("удалить"));

    TrayMenu = new QMenu(&window);
    TrayShow = TrayMenu->addAction(QStringLiteral("Показать Quenda"));
    TraySettings = TrayMenu->addAction(QStringLiteral("Параметры ..."));
    TrayTestIR = TrayMenu->addAction(QStringLiteral("Тест приемника"));
    TrayMenu->addSeparator();
    // The two cancel items are created visible; the tray menu's popup handler shows them only
    // while a countdown or the sleep timer runs.
    TrayCancelShutdown = TrayMenu->addAction(QStringLiteral("Отменить выключение"));
    TrayCancelTimer = TrayMenu->addAction(QStringLiteral("Отменить таймер"));
    TrayMenu->addSeparator();
    TrayQuit = TrayMenu->addAction(QStringLiteral("Выход"));

    // Each action pointer is paired with the name it must carry; an item added to the menus but
    // not to this table would have no object name.
    const std::pair<QAction*, const char*> names[] = {{Nopen, "Nopen"},
                                                      {Nsave, "Nsave"},
                                                      {NsaveAs, "NsaveAs"},
                                                      {NParam, "NParam"},
                                                      {NRun, "NRun"},
                                                      {Nexit, "Nexit"},
                                                      {NTestIR, "NTestIR"},
                                                      {Nnpu, "Nnpu"},
                                                      {Nnco, "Nnco"},
                                                      {Ntut, "Ntut"},
                                                      {Natt, "Natt"},
                                                      {Nabout, "Nabout"},
                                                      {N1, "N1"},
                                                      {N2, "N2"},
                                                      {N3, "N3"},
                                                      {N8, "N8"},
                                                      {N9, "N9"},
                                                      {TrayShow, "TrayShow"},
                                                      {TraySettings, "TraySettings"},
                                                      {TrayTestIR, "TrayTestIR"},
                                                      {TrayCancelShutdown, "TrayCancelShutdown"},
                                                      {TrayCancelTimer, "TrayCancelTimer"},
                                                      {TrayQuit, "TrayQuit"}};
    for (const auto& [action, name] : names) {
        action->setObjectName(QLatin1String(name));
    }
    // The menus are QMenu objects, not actions, so they are named one by one after the loop.
    Nfile->setObjectName(QStringLiteral("Nfile"));
    Nser->setObjectName(QStringLiteral("Nser"));
    Npom->setObjectName(QStringLiteral("Npom"));
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    TrayMenu->setObjectName(QStringLiteral("TrayMenu"));
}

// Only these seven items follow the enabling state; the file and tray items are never disabled
// here, and calling apply again just sets the same flags.
void TMainMenus::apply(const MenuEnabling& enabling) const {
    Nnpu->setEnabled(enabling.Nnpu);
    Nnco->setEnabled(enabling.Nnco);
    Ntut->setEnabled(enabling.Ntut);
    Natt->setEnabled(enabling.Natt);
    N1->setEnabled(enabling.N1);
    N2->setEnabled(enabling.N2);
    N3->setEnabled(enabling.N3);
}
