/*
 * Shows a command table as a one-level tree, with the header as the only top-level item and each
 * command as a child under it. A node's absolute index is 0 for the header and k for the k-th
 * child, and nodeAt and selectedIndex convert between indexes and items for all the other methods.
 * The current-item signal keeps the two pictures in step with the selection. Right clicks, some
 * keys and left double clicks become signals for the main window.
 */
#include "editor/command_tree.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

#include "core/command_table.h"

TCommandTree::TCommandTree(QWidget* parent) : QTreeWidget(parent) {
    setObjectName(QStringLiteral("TreeView1"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setIndentation(19);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(16, 16));
    // The header has no expand button: a double click must not fold the commands away.
    setExpandsOnDoubleClick(false);
    picture_[0] = QIcon(QStringLiteral(":/quenda/icons/tree0.png"));
    picture_[1] = QIcon(QStringLiteral(":/quenda/icons/tree1.png"));
    connect(this, &QTreeWidget::currentItemChanged, this, &TCommandTree::updatePictures);
}

void TCommandTree::rebuild(const CommandTable& table) {
    // Signals stay blocked while clearing and refilling, so no currentItemChanged fires; that is
    // why updatePictures is called by hand at the end.
    const QSignalBlocker block(this);
    clear();
    if (!table.hasHeader()) {
        return;
    }
    auto* root = new QTreeWidgetItem(this, QStringList{table.caption(0)});
    // Captions are indexed like the nodes: caption 0 is the header, and captions 1 to commandCount
    // are the commands.
    for (int k = 1; k <= table.commandCount(); ++k) {
        new QTreeWidgetItem(root, QStringList{table.caption(k)});
    }
    root->setExpanded(true);
    if (table.commandCount() > 0) {
        setCurrentItem(root);  // loading leaves the header selected
    }
    updatePictures();
}

int TCommandTree::nodeCount() const {
    // An empty tree counts 0; otherwise it counts the header plus its children, e.g. 1 + 3 = 4 for
    // three commands.
    return topLevelItemCount() == 0 ? 0 : 1 + topLevelItem(0)->childCount();
}

int TCommandTree::selectedIndex() const {
    const QTreeWidgetItem* item = currentItem();
    if (!item) {
        return -1;
    }
    // A child's position is shifted one past the header: the second command has indexOfChild 1 and
    // gives 2, while the root gives 0.
    return item->parent() ? item->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(item)) + 1
                          : 0;
}

QTreeWidgetItem* TCommandTree::nodeAt(int index) const {
    // Out-of-range indexes, including any index on an empty tree, give null, and selectIndex then
    // leaves the selection as it is.
    if (index < 0 || index >= nodeCount()) {
        return nullptr;
    }
    QTreeWidgetItem* root = topLevelItem(0);
    return index == 0 ? root : root->child(index - 1);
}

void TCommandTree::selectIndex(int index) {
    if (QTreeWidgetItem* item = nodeAt(index)) {
        setCurrentItem(item);
    }
}

// Only the nodes whose picture changes are touched: every change of an item's
// picture is a change of the model that the view handles.
void TCommandTree::updatePictures() {
    for (int i = 0; i < nodeCount(); ++i) {
        QTreeWidgetItem* item = nodeAt(i);
        // The header keeps picture 0 whether or not it is current.
        const bool first = i == 0 || item == currentItem();
        const QIcon& picture = picture_[first ? 0 : 1];
        if (item->icon(0).cacheKey() != picture.cacheKey()) {
            item->setIcon(0, picture);
        }
    }
}

void TCommandTree::mousePressEvent(QMouseEvent* event) {
    // A right click only makes the node under it current and skips the view's own press handling;
    // on empty space the selection stays.
    if (event->button() == Qt::RightButton) {
        if (QTreeWidgetItem* item = itemAt(event->position().toPoint())) {
            setCurrentItem(item);
        }
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void TCommandTree::contextMenuEvent(QContextMenuEvent* event) {
    Q_EMIT contextMenuWanted(event->globalPos());
}

void TCommandTree::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is masked out so that the numeric keypad's Enter counts; any other modifier
    // passes the key on to the view.
    if (currentItem() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        switch (event->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                Q_EMIT propertiesWanted();
                return;
            case Qt::Key_F2:
                Q_EMIT renameWanted();
                return;
            case Qt::Key_Delete:
                Q_EMIT deleteWanted();
                return;
            default:
                break;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

void TCommandTree::mouseDoubleClickEvent(QMouseEvent* event) {
    // The base handler runs first; properties are wanted only for a left double click that lands
    // on a node.
    QTreeWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint())) {
        Q_EMIT propertiesWanted();
    }
}
