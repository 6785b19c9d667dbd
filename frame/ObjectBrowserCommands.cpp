/*
 * Handles the object browser tree's mouse input, its pop-up menu, dragging a node into a SQL
 * editor, copying a node's text, the tree's font and SQL generation. The filter on the tree's
 * viewport hands each press to TreeView_dbObjectMouseDown. A left press arms a drag, and a right
 * press fills and opens the pop-up menu. A later move past the start-drag distance calls
 * StartDrag, which runs the drag through RunDrag and passes the drop target to
 * TreeView_dbObjectEndDrag. A drop and generated SQL first compare the node's connection record
 * with the query window's ConnectionKey. A node's kind comes from its depth and its parent's text.
 */
#include "ObjectBrowserCommands.h"

#include "BrowserPopupItems.h"
#include "connection_rec.h"
#include "FontChooser.h"
#include "IdentifierQuoting.h"
#include "KeywordLookup.h"
#include "NodeNameText.h"
#include "ObjectBrowserNodes.h"
#include "ObjectBrowserTree.h"
#include "Prompter.h"
#include "SettingFont.h"
#include "Settings.h"
#include "SqlEditorDrop.h"
#include "SqlScriptLoader.h"
#include "TFMain.h"
#include "TFMain_mul.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeWidget>

namespace {

const QString NodeMimeType = QStringLiteral("application/x-tarnvale-browser-node");
const QString MismatchText = QStringLiteral("当前窗口的数据库连接与对象浏览器中所选中的连接不一致！");

// Runs the drag to its end; IgnoreAction means no target took it, so the result is null rather
// than whatever target the drag last saw.
QObject* ExecDrag(QDrag& drag)
{
    return drag.exec(Qt::CopyAction) == Qt::IgnoreAction ? nullptr : drag.target();
}

// The pointer over a target that takes the node: an I-beam, where the name will go.
QPixmap IBeamPixmap()
{
    // 16×16, transparent except a vertical stroke at x 8 with short bars at its top and bottom.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(8, 2, 8, 13);
    p.drawLine(6, 1, 10, 1);
    p.drawLine(6, 14, 10, 14);
    return pixmap;
}

// No record means no kind, so the text builders get nullopt rather than a guessed kind.
OptionalDbmsKind KindOfRecord(const connection_rec* rec)
{
    return rec ? OptionalDbmsKind(rec->DbmsKind) : std::nullopt;
}

// The editor's add-a-line: a text that does not end in a line break gets one first, the new text
// one after it; the caret ends behind it.
void AddLine(QPlainTextEdit& editor, const QString& text)
{
    QString lines = text;
    // CR LF becomes LF so no stray carriage returns land in the document.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextCursor cursor(editor.document());
    cursor.movePosition(QTextCursor::End);
    // The last block is empty when the document is empty or ends in a line break: "abc\n" +
    // "SELECT" gives "abc\nSELECT\n", while "abc" gives "abc\nSELECT".
    const bool atLineStart = editor.document()->lastBlock().text().isEmpty();
    cursor.insertText(atLineStart ? lines + QLatin1Char('\n') : QLatin1Char('\n') + lines);
    editor.setTextCursor(cursor);
}

} // namespace

ObjectBrowserCommands::ObjectBrowserCommands(TFMain_mul& frame, ObjectBrowserTree& tree)
    : QObject(&frame), frame_(frame), tree_(tree)
{
    // A RunDrag assigned before construction is kept; otherwise drags run through ExecDrag.
    if (!RunDrag) RunDrag = ExecDrag;
    // Mouse events of a tree arrive at its viewport, not at the tree itself.
    tree_.Tree().viewport()->installEventFilter(this);
    // Each time the menu is about to show, refresh is enabled again.
    connect(frame_.PopupMenuRefresh, &QMenu::aboutToShow, this, &ObjectBrowserCommands::PopupMenuRefreshPopup);
}

BrowserNodeKind ObjectBrowserCommands::KindOfNode(const QTreeWidgetItem* node)
{
    if (!node) return BrowserNodeKind::Unknown;
    // Level counts ancestors: a top-level node is 0 and its child is 1. The parent's text is
    // passed so that nodes at one depth are told apart by their group.
    int level = 0;
    for (const QTreeWidgetItem* p = node->parent(); p; p = p->parent()) ++level;
    return BrowserNodeKindOf(level, node->parent() ? node->parent()->text(0) : QString());
}

bool ObjectBrowserCommands::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != tree_.Tree().viewport()) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Every press goes to the handler, including presses on empty space, where itemAt gives
        // null.
        TreeView_dbObjectMouseDown(mouse->button(), mouse->buttons(), mouse->modifiers(), mouse->position().toPoint());
        // The pop-up menu is the tree's whole answer to the right button.
        return mouse->button() == Qt::RightButton;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Moves matter only while a press armed a drag and the left button is still down.
        if (!dragPending_ || !(mouse->buttons() & Qt::LeftButton)) return false;
        // Short moves are swallowed while a drag is pending: with a start distance of 10, a move
        // from (5,5) to (9,8) is 4+3=7 and is swallowed.
        if ((mouse->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance())
            return true;
        // Cleared first so the moves after the drag start no second one; the node is taken at the
        // press point, not the current one.
        dragPending_ = false;
        if (QTreeWidgetItem* node = tree_.Tree().itemAt(pressedAt_)) StartDrag(node);
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        // A release or double click ends a pending drag before it starts.
        dragPending_ = false;
        return false;
    default:
        return false;
    }
}

void ObjectBrowserCommands::TreeView_dbObjectMouseDown(Qt::MouseButton button, Qt::MouseButtons buttons,
                                                       Qt::KeyboardModifiers shift, const QPoint& pos)
{
    QTreeWidget& tree = tree_.Tree();
    QTreeWidgetItem* node = tree.itemAt(pos);
    if (button == Qt::LeftButton) {
        // Armed only for the left button alone, no modifier keys, on a node below the top level.
        dragPending_ = node && node->parent() && buttons == Qt::LeftButton && shift == Qt::NoModifier;
        pressedAt_ = pos;
        return;
    }
    if (button != Qt::RightButton || !node) return;
    // Copy is disabled before the node's kind is known and set again from the items below.
    frame_.N_copyDbOject->setEnabled(false);
    tree.setCurrentItem(node);
    const BrowserNodeKind kind = KindOfNode(node);
    if (kind == BrowserNodeKind::TableObject) {
        // The menu's generators need the object's columns: its details are read first.
        if (!node->isExpanded())
            tree.expandItem(node);
        else if (node->childCount() == 0)
            tree_.TreeView_dbObjectExpanding(node);
    }
    // Each menu entry's state comes from the node's kind alone.
    const BrowserPopupItems items = PopupItemsOfNode(kind);
    frame_.N_copyDbOject->setEnabled(items.Copy);
    frame_.n_generate_SELECT_sql->setEnabled(items.AllRows);
    frame_.n_generate_SELECT_First100->setEnabled(items.First100Rows);
    frame_.n_generate_SELECT_recordcount->setEnabled(items.RowCount);
    frame_.n_generate_design_sp->setEnabled(items.ProcedureSource);
    frame_.N_SetFontDBObject->setEnabled(true);
    // Opens at the pointer's global position; popup does not wait for a choice.
    frame_.PopupMenuRefresh->popup(QCursor::pos());
}

void ObjectBrowserCommands::PopupMenuRefreshPopup() { frame_.N_refreshDBObject->setEnabled(true); }

void ObjectBrowserCommands::StartDrag(QTreeWidgetItem* node)
{
    QTreeWidget& tree = tree_.Tree();
    // TreeView_dbObjectEndDrag reads the current item, so the dragged node must be made current
    // first.
    tree.setCurrentItem(node);
    // The drag is the tree's own: the source that the SQL editor accepts.
    QPointer<QDrag> drag = new QDrag(&tree);
    auto* data = new QMimeData;
    data->setData(NodeMimeType, node->text(0).toUtf8());
    drag->setMimeData(data);
    drag->setDragCursor(IBeamPixmap(), Qt::CopyAction);
    // Held in a QPointer so a target destroyed during the drag reaches the end handler as null.
    const QPointer<QObject> target = RunDrag(*drag);
    // The drag is deleted later only if nothing destroyed it during exec.
    if (drag) drag->deleteLater();
    TreeView_dbObjectEndDrag(target.data());
}

// Only the target and its parent are tried, and only an editor named RichEdit_sql, in any letter
// case, counts; any other QPlainTextEdit gives null.
QPlainTextEdit* ObjectBrowserCommands::EditorOfTarget(QObject* target)
{
    // A drop lands on the editor's viewport; its parent is the editor.
    for (int depth = 0; target && depth < 2; ++depth, target = target->parent())
        if (auto* editor = qobject_cast<QPlainTextEdit*>(target))
            return editor->objectName().compare(QLatin1String("RichEdit_sql"), Qt::CaseInsensitive) == 0 ? editor
                                                                                                          : nullptr;
    return nullptr;
}

void ObjectBrowserCommands::ConnectionMismatch(const QString& caption)
{
    Prompter::Current().Message(MismatchText, caption, Prompter::Icon::Exclamation, Prompter::Ok);
}

void ObjectBrowserCommands::TreeView_dbObjectEndDrag(QObject* target)
{
    // The target first: a drop anywhere but into a SQL editor does nothing. Then the window that
    // owns that editor gives the position its drag-over recorded and the connection to check.
    QPlainTextEdit* editor = EditorOfTarget(target);
    TFMain* w = editor ? WindowOfEditor(*editor) : nullptr;
    if (!w) return;
    // The current item is the node StartDrag made current. A Procedure's text goes in unchecked,
    // and a kind other than the three gives empty text and no insert.
    QTreeWidgetItem* node = tree_.Tree().currentItem();
    const BrowserNodeKind kind = KindOfNode(node);
    QString text;
    if (kind == BrowserNodeKind::Procedure) {
        text = node->text(0);
    } else if (kind == BrowserNodeKind::TableObject || kind == BrowserNodeKind::Column) {
        const connection_rec* rec = tree_.FindConnectionOfNode(node);
        // With no connection record the check is skipped.
        if (rec && rec->Key != w->ConnectionKey) {
            ConnectionMismatch(frame_.windowTitle());
            return;
        }
        text = DropTextOfNode(kind, node->text(0), KindOfRecord(rec));
    }
    // DropLine and DropColumn are the editor's window's own fields, read here at the moment of the
    // drop.
    if (!text.isEmpty()) InsertAtLineColumn(*editor, w->DropLine, w->DropColumn, text);
}

// Climbs the editor's parents to the nearest TFMain; null when none holds it.
TFMain* ObjectBrowserCommands::WindowOfEditor(QPlainTextEdit& editor)
{
    for (QObject* o = editor.parent(); o; o = o->parent())
        if (auto* w = qobject_cast<TFMain*>(o)) return w;
    return nullptr;
}

void ObjectBrowserCommands::N_copyDbOjectClick()
{
    // Nothing happens without an active query window. With one but no current node, the clipboard
    // is still cleared and set to empty text.
    if (!frame_.ActiveQueryWindow()) return;
    QTreeWidgetItem* node = tree_.Tree().currentItem();
    const QString text =
        node ? CopyTextOfNode(KindOfNode(node), node->text(0), KindOfRecord(tree_.FindConnectionOfNode(node))) : QString();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

void ObjectBrowserCommands::N_SetFontDBObjectClick()
{
    QTreeWidget& tree = tree_.Tree();
    // An empty result means the dialog was cancelled: the tree and the settings stay as they were.
    const std::optional<QFont> chosen = FontChooser::Current().Choose(&frame_, QStringLiteral("FontDialog_treeview"), tree.font());
    if (!chosen) return;
    tree.setFont(*chosen);
    FontSetting& font = Settings::DbObjectFont;
    font.Present = true;
    font.FaceName = chosen->family();
    // pointSize is -1 for a font sized in pixels; the saved size then keeps its earlier value.
    if (chosen->pointSize() > 0) font.Size = chosen->pointSize();
    font.Style = SettingStyleOf(*chosen);
    // Without a settings file, or when it cannot be written, the font lasts until the program ends.
    Settings::WriteFontSection(Settings::DbObjectFontSection, font);
}

void ObjectBrowserCommands::GenerateSql(SqlGenerationCommand command)
{
    TFMain* w = frame_.ActiveQueryWindow();
    if (!w) return;
    QTreeWidgetItem* node = tree_.Tree().currentItem();
    const BrowserNodeKind kind = KindOfNode(node);
    // A negative distance means the command does not apply to this kind; 0 makes the node the
    // object, and any other distance takes its grandparent.
    const int distance = ObjectNodeDistance(command, kind);
    if (distance < 0) return;
    QTreeWidgetItem* object = distance == 0 ? node : node->parent()->parent();
    const connection_rec* rec = tree_.FindConnectionOfNode(object);
    // Here the message is captioned with the query window's title, while a drop uses the frame's.
    if (rec && rec->Key != w->ConnectionKey) {
        ConnectionMismatch(w->windowTitle());
        return;
    }
    BrowserSqlNode sqlNode;
    sqlNode.Kind = kind;
    sqlNode.ObjectText = object->text(0);
    // Column names come from the object's first child's children, so a table whose details were
    // never read yields none.
    if (kind == BrowserNodeKind::TableObject && object->childCount() > 0) {
        const QTreeWidgetItem* columns = object->child(0);
        for (int i = 0; i < columns->childCount(); ++i) sqlNode.ObjectColumnTexts.append(columns->child(i)->text(0));
    }
    if (kind == BrowserNodeKind::Column) sqlNode.ColumnText = node->text(0);
    sqlNode.DbmsKind = KindOfRecord(rec);
    // Schema and name go in only where the node carries a NameRole value.
    if (object->data(0, ObjectBrowserNodes::NameRole).isValid())
        sqlNode.ObjectParts = SchemaAndName{object->data(0, ObjectBrowserNodes::SchemaRole).toString(),
                                            object->data(0, ObjectBrowserNodes::NameRole).toString()};
    if (rec) {
        sqlNode.Quoting.Quote = rec->IdentifierQuote;
        const TDbmsKind colouring = ColouringKind(rec->DbmsKind);
        // The lambda captures the colouring kind by value; a category of 0 or more counts as a
        // keyword.
        sqlNode.Quoting.IsKeyword = [colouring](const QString& word) { return GetKeywordCategory(word, colouring) >= 0; };
    }
    const GeneratedSql sql = GenerateBrowserSql(command, sqlNode, QString::fromStdString(w->StatementSeparator));
    // Empty SQL, or an editor the script loader refuses to change, leaves everything as it was.
    if (sql.Text.isEmpty() || SqlScriptLoader::RefusesEdit(*w)) return;
    AddLine(*w->RichEdit_sql, sql.Text);
    // Grid output also scrolls the editor to the caret before the grid display command; any other
    // display takes the text display command.
    if (sql.Display == GeneratedDisplay::Grid) {
        w->RichEdit_sql->ensureCursorVisible();
        frame_.menu_run_display_gridClick();
    } else {
        frame_.menu_run_display_txtClick();
    }
}
