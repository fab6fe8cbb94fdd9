// The floor of a start: a Qt Widgets program that shows one empty window with the
// program's caption at once, started by startup_bench in turn with the program.
// With "--text", the window holds what any editor window holds instead: a menu bar,
// a tree, a text box and a status bar, so the first use of fonts and style is paid.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>
#include <QWidget>
#include <cstring>
#include <memory>

namespace {

std::unique_ptr<QWidget> editorWindow() {
    auto window = std::make_unique<QMainWindow>();
    auto* panes = new QSplitter(window.get());
    auto* tree = new QTreeWidget(panes);
    new QTreeWidgetItem(tree, QStringList{QStringLiteral("Remote")});
    auto* text = new QPlainTextEdit(panes);
    text->setPlainText(QStringLiteral("Summary"));
    window->setCentralWidget(panes);
    window->menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("Open"));
    window->statusBar()->addWidget(new QLabel(QStringLiteral("Ready")));
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    const bool text = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    QApplication app(argc, argv);
    const std::unique_ptr<QWidget> window = text ? editorWindow() : std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Quenda"));
    window->resize(804, 442);
    window->show();
    return app.exec();
}
