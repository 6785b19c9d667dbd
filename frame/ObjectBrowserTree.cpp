/*
 * Drives the object browser tree: it configures the tree widget and reacts to each expansion by
 * loading, on a separate connection, whatever the expanded node needs. A root (level 0) loads the
 * connection's whole catalog into the connection_rec lists. A category node (level 1) turns one of
 * those lists into object nodes. An object node (level 2) gets folders of columns, indexes or
 * parameters, some read live from the driver. The Filled and CatalogLoaded flags on the record and
 * each node's child count decide whether a node's data is already present. Refresh empties the
 * current root and loads it again.
 */
#include "ObjectBrowserTree.h"

#include "BrowserNodeKind.h"
#include "CatalogItem.h"
#include "CatalogReaders.h"
#include "ConnectionList.h"
#include "ObjectBrowserImages.h"
#include "ObjectBrowserItemDelegate.h"
#include "ODBCIntf.h"
#include "ObjectBrowserNodes.h"
#include "PrivateCatalogConnection.h"
#include "Prompter.h"
#include "connection_rec.h"

#include <QApplication>
#include <QFont>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <sqlext.h>

#include <array>
#include <memory>
#include <string>

namespace {

namespace Images = ObjectBrowserImages;
using ObjectBrowserNodes::ImageRole;
using ObjectBrowserNodes::SelectedImageRole;

// The hourglass for the length of a load; the pointer before it comes back afterwards.
struct WaitCursor {
    // Copying is deleted so that each set of the cursor is matched by exactly one restore.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// One row of the table that links a category caption to the record's list, that list's Filled
// flag, and the image its object nodes get. The members are pointers-to-members so that one loop
// can serve all six categories.
struct Category {
    const QString& Caption;
    std::unique_ptr<StringList> connection_rec::*List;
    bool connection_rec::*Filled;
    int ObjectImage;
};

const std::array<Category, 6>& Categories()
{
    static const std::array<Category, 6> categories{{
        {BrowserCaption::SystemTables, &connection_rec::SystemTables, &connection_rec::SystemTablesFilled, Images::Table},
        {BrowserCaption::Tables, &connection_rec::Tables, &connection_rec::TablesFilled, Images::Table},
        {BrowserCaption::Views, &connection_rec::Views, &connection_rec::ViewsFilled, Images::View},
        {BrowserCaption::Aliases, &connection_rec::Aliases, &connection_rec::AliasesFilled, Images::OtherTable},
        {BrowserCaption::TemporaryTables, &connection_rec::TemporaryTables, &connection_rec::TemporaryTablesFilled,
         Images::OtherTable},
        {BrowserCaption::Procedures, &connection_rec::Procedures, &connection_rec::ProceduresFilled, Images::Procedure},
    }};
    return categories;
}

// Linear search over the six rows by node text; returns null for a caption that is not in the
// table.
const Category* CategoryOf(const QString& caption)
{
    for (const Category& c : Categories())
        if (c.Caption == caption) return &c;
    return nullptr;
}

// Counts parents: a root is 0, a category 1, an object 2, and its folders 3 or deeper.
int LevelOf(const QTreeWidgetItem* node)
{
    int level = 0;
    for (const QTreeWidgetItem* p = node->parent(); p; p = p->parent()) ++level;
    return level;
}

// The node keeps its icons as image indices under the two item-data roles, not as a QIcon.
QTreeWidgetItem* NewNode(const QString& text, int image, int selectedImage)
{
    auto* item = new QTreeWidgetItem(QStringList(text));
    item->setData(0, ImageRole, image);
    item->setData(0, SelectedImageRole, selectedImage);
    return item;
}

QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, int image, int selectedImage)
{
    QTreeWidgetItem* item = NewNode(text, image, selectedImage);
    parent->addChild(item);
    return item;
}

// Each category gets an expand indicator while it still has no children, so the user can expand it
// and trigger its fill.
void AddCategoryNodes(QTreeWidgetItem* root)
{
    for (const QString& caption : BrowserCategoryCaptions())
        AddNode(root, caption, ObjectBrowserNodes::CategoryImage, ObjectBrowserNodes::CategorySelectedImage)
            ->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

// The details of one object straight from the record's list, without turning every item of it
// into a QString: an item belongs when its text before its first "||" is the object's text.
QStringList DetailsOfObjectItem(const StringList* items, const std::string& object)
{
    // An item matches only when the object text is followed at once by the separator, and no
    // separator comes earlier. With separator "||" and object "dbo.T", the item "dbo.T||ID (int)"
    // yields "ID (int)". The items "dbo.T2||X" and "dbo.||T||X" are skipped. A null list yields no
    // details.
    QStringList details;
    if (!items) return details;
    const std::string separator = U_pub::CatalogItemSeparator;
    const std::size_t n = object.size();
    for (const std::string& item : *items) {
        if (item.size() < n + separator.size() || item.compare(0, n, object) != 0 ||
            item.compare(n, separator.size(), separator) != 0 || item.find(separator) != n)
            continue;
        details.append(QString::fromStdString(item.substr(n + separator.size())));
    }
    return details;
}

// The column name that the key marks compare: the text before the first " (".
QString KeyNameOfColumnText(const QString& text)
{
    // For example, "ID (int)" gives "ID". A text without " (" is returned whole.
    const qsizetype p = text.indexOf(QStringLiteral(" ("));
    return p < 0 ? text : text.left(p);
}

QStringList ToQStringList(const StringList& list)
{
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(list.size()));
    for (const std::string& s : list) texts.append(QString::fromStdString(s));
    return texts;
}

} // namespace

// The QObject parent is the tree, so this object is destroyed together with the widget.
ObjectBrowserTree::ObjectBrowserTree(QTreeWidget& tree, const ConnectionList& connections)
    : QObject(&tree), tree_(tree), connections_(connections)
{
    tree_.setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_.setIndentation(19);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    tree_.setFont(font);
    tree_.setIconSize(QSize(16, 16));
    // Every node has one line of one font: the view need not measure thousands of them.
    tree_.setUniformRowHeights(true);
    tree_.setItemDelegate(new ObjectBrowserItemDelegate(&tree_));
    // Any expansion, by the user or in code, goes through ExpandTreeNode.
    connect(&tree_, &QTreeWidget::itemExpanded, this, &ObjectBrowserTree::TreeView_dbObjectExpanded);
}

connection_rec* ObjectBrowserTree::FindConnectionOfNode(QTreeWidgetItem* node) const
{
    // Returns null when the root's record is no longer in the connection list, so a pointer left
    // on a node is never used once its record is gone.
    connection_rec* rec = ObjectBrowserNodes::RecordOfRoot(ObjectBrowserNodes::RootOf(node));
    return connections_.Contains(rec) ? rec : nullptr;
}

void ObjectBrowserTree::ShowError(const QString& error)
{
    Prompter::Current().Message(error, tree_.window()->windowTitle(), Prompter::Icon::Exclamation, Prompter::Ok);
}

void ObjectBrowserTree::TreeView_dbObjectExpanding(QTreeWidgetItem* node)
{
    // The hourglass stays on while the load and any error box are shown.
    const WaitCursor wait;
    QString error;
    if (!ExpandTreeNode(node, false, error)) ShowError(error);
}

void ObjectBrowserTree::TreeView_dbObjectExpanded(QTreeWidgetItem* node) { TreeView_dbObjectExpanding(node); }

bool ObjectBrowserTree::ExpandTreeNode(QTreeWidgetItem* node, bool refresh, QString& error)
{
    // Every error path that follows fills error before returning false. A null node or an unknown
    // record returns false with error left empty.
    connection_rec* rec = node ? FindConnectionOfNode(node) : nullptr;
    if (!rec) return false;
    switch (LevelOf(node)) {
    case 0:
        // A catalog that is already loaded is reused unless refresh is set. Refresh is what forces
        // a second load.
        if (rec->CatalogLoaded && !refresh) return true;
        if (!LoadCatalog(*rec, error)) {
            // Hides every category's expand indicator, so that empty categories cannot be opened
            // after a failed load.
            for (int i = 0; i < node->childCount(); ++i)
                node->child(i)->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
            return false;
        }
        rec->CatalogLoaded = true;
        // Clears every category's Filled flag so that each category rebuilds its object nodes from
        // the new lists the next time it expands.
        for (const Category& c : Categories()) rec->*c.Filled = false;
        // A load that failed before took the buttons; this one gives them back.
        for (int i = 0; i < node->childCount(); ++i)
            if (node->child(i)->childCount() == 0)
                node->child(i)->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        return true;
    case 1:
        // Fills the category only while it has no children. A category filled earlier keeps its
        // nodes until Refresh removes them.
        if (node->childCount() == 0) FillCategoryNode(node, *rec);
        return true;
    case 2:
        if (node->childCount() > 0) return true;
        // When the details cannot be read, the object loses its indicator and becomes the current
        // item, which makes clear which node failed.
        if (!FillObjectDetails(node, *rec, error)) {
            node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
            tree_.setCurrentItem(node);
            return false;
        }
        return true;
    default:
        return true;
    }
}

bool ObjectBrowserTree::LoadCatalog(connection_rec& rec, QString& error)
{
    // Reads through a connection of its own, which is closed again before the record is touched.
    PrivateCatalogConnection connection;
    if (!connection.Open(rec, error, tree_.viewport())) return false;
    const SQLHDBC dbc = connection.Handle();

    // All lists are built locally and moved into the record only on success, so a failed load
    // leaves the previously loaded catalog as it was.
    auto systemTables = std::make_unique<StringList>(), tables = std::make_unique<StringList>(),
         views = std::make_unique<StringList>(), aliases = std::make_unique<StringList>(),
         otherTables = std::make_unique<StringList>(), temporaryTables = std::make_unique<StringList>(),
         tableColumns = std::make_unique<StringList>(), procedures = std::make_unique<StringList>(),
         procedureColumns = std::make_unique<StringList>();

    // Only the table listing decides the load: when it fails nothing was read that could stand for
    // the connection's catalog. The other readers keep what they read before a failure (one broken
    // view must not hide every table), and a call the driver does not offer gives an empty list.
    std::string failure;
    // The database the connection is in: a driver that lists every database's objects by bare name
    // (MariaDB's) would show objects that no statement of this connection reaches.
    const std::string catalog = U_pub::CurrentCatalog(dbc);
    U_pub::ObjectItemParts parts;
    if (connection.Offers(SQL_API_SQLTABLES))
        U_pub::ListTables(dbc, *systemTables, *tables, *views, *aliases, *otherTables, *temporaryTables, failure,
                          catalog, &parts);
    // Columns and procedures are read only after a successful table listing. Their errors are kept
    // apart and count only in the empty case handled below.
    if (failure.empty()) {
        std::string columnsError, proceduresError, parametersError;
        if (connection.Offers(SQL_API_SQLCOLUMNS))
            U_pub::ListTableColumns(rec.DbmsKind, dbc, *tableColumns, columnsError, catalog);
        if (connection.Offers(SQL_API_SQLPROCEDURES))
            U_pub::ListProcedures(dbc, *procedures, proceduresError, catalog, &parts);
        if (connection.Offers(SQL_API_SQLPROCEDURECOLUMNS))
            U_pub::ListProcedureColumns(dbc, *procedureColumns, parametersError, catalog);
        // A listing that found nothing while the next calls fail did fail: the SQLite driver lists
        // a file that is no database as an empty catalog.
        const bool nothingListed = systemTables->empty() && tables->empty() && views->empty() && aliases->empty() &&
                                   otherTables->empty() && temporaryTables->empty();
        // Takes the first non-empty error. For example, with columnsError empty and
        // proceduresError "x", failure becomes "x". If all three are empty, an empty listing
        // stands as a success.
        if (nothingListed)
            for (const std::string* e : {&columnsError, &proceduresError, &parametersError})
                if (failure.empty()) failure = *e;
    }
    char quote[8] = {};
    SQLSMALLINT quoteLength = 0;
    // If the query fails, the quote is cleared so that IdentifierQuote becomes an empty string.
    if (!ODBCIntf::SQLSucceeded(ODBCIntf::SQLGetInfo(dbc, SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &quoteLength),
                                false))
        quote[0] = 0;
    // Forces a terminator in the last byte, so at most seven characters reach QString::fromUtf8
    // whatever the driver wrote.
    quote[sizeof quote - 1] = 0;
    connection.Close();
    if (!failure.empty()) {
        error = QString::fromStdString(failure);
        return false;
    }
    rec.ObjectParts = std::move(parts);
    rec.IdentifierQuote = QString::fromUtf8(quote);
    rec.SystemTables = std::move(systemTables);
    rec.Tables = std::move(tables);
    rec.Views = std::move(views);
    rec.Aliases = std::move(aliases);
    rec.OtherTables = std::move(otherTables);
    rec.TemporaryTables = std::move(temporaryTables);
    rec.TableColumns = std::move(tableColumns);
    rec.Procedures = std::move(procedures);
    rec.ProcedureColumns = std::move(procedureColumns);
    return true;
}

// Returns false only for a null node or a node that is not at level 1. An unknown caption, or a
// category that is already filled, returns true without changes.
bool ObjectBrowserTree::FillCategoryNode(QTreeWidgetItem* node, connection_rec& rec)
{
    if (!node || LevelOf(node) != 1) return false;
    const Category* category = CategoryOf(node->text(0));
    if (!category || rec.*category->Filled) return true;
    const StringList* list = (rec.*category->List).get();
    // A missing or empty list leaves the category without an indicator, and it is still marked
    // Filled.
    if (list && !list->empty()) {
        QList<QTreeWidgetItem*> objects;
        objects.reserve(static_cast<qsizetype>(list->size()));
        for (const std::string& item : *list) {
            QTreeWidgetItem* object = NewNode(QString::fromStdString(item), category->ObjectImage, category->ObjectImage);
            object->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
            // When the catalog reported the object's schema and name separately, they are stored
            // on the node for FillObjectDetails, which prefers them over splitting the text.
            if (const auto at = rec.ObjectParts.find(item); at != rec.ObjectParts.end()) {
                object->setData(0, ObjectBrowserNodes::SchemaRole, QString::fromStdString(at->second.first));
                object->setData(0, ObjectBrowserNodes::NameRole, QString::fromStdString(at->second.second));
            }
            objects.append(object);
        }
        // One insertion for the whole list keeps a category of thousands quick.
        node->addChildren(objects);
    } else {
        node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
    }
    rec.*category->Filled = true;
    return true;
}

// Opens its own connection because keys and indexes are read live. Column and parameter texts come
// from the lists the catalog load already stored.
bool ObjectBrowserTree::FillObjectDetails(QTreeWidgetItem* node, connection_rec& rec, QString& error)
{
    PrivateCatalogConnection connection;
    if (!connection.Open(rec, error, tree_.viewport())) return false;
    const SQLHDBC dbc = connection.Handle();
    const QString caption = node->parent() ? node->parent()->text(0) : QString();
    const QString objectText = node->text(0);
    const std::string object = objectText.toStdString();
    if (node->childCount() > 0) return true;

    // Tables of every kind except views get a Columns folder with key marks and an Indexes folder.
    if (IsTableCategoryCaption(caption) && caption != BrowserCaption::Views) {
        QTreeWidgetItem* columns = AddNode(node, BrowserCaption::Columns, Images::ClosedFolder, Images::OpenFolder);
        // The schema and name as the catalog gave them: a name may hold a dot of its own.
        ObjectLocation at = SplitObjectItem(objectText);
        if (node->data(0, ObjectBrowserNodes::NameRole).isValid())
            at = ObjectLocation{QString(), node->data(0, ObjectBrowserNodes::SchemaRole).toString(),
                                node->data(0, ObjectBrowserNodes::NameRole).toString()};
        const std::string catalog = at.Catalog.toStdString(), schema = at.Schema.toStdString(),
                          table = at.Table.toStdString();
        StringList keys;
        std::string ignored;
        // Failures to read keys or indexes are not reported: the columns are still listed, only
        // without key marks or indexes.
        U_pub::ListPrimaryKeyColumns(dbc, catalog, schema, table, keys, ignored);
        QSet<QString> keyNames;
        // Key names are case-folded on both sides. For example, a key "id" marks the column "ID
        // (int)", since KeyNameOfColumnText gives "ID".
        for (const std::string& key : keys) keyNames.insert(QString::fromStdString(key).toCaseFolded());
        for (const QString& text : DetailsOfObjectItem(rec.TableColumns.get(), object)) {
            const int image =
                keyNames.contains(KeyNameOfColumnText(text).toCaseFolded()) ? Images::KeyColumn : Images::Column;
            AddNode(columns, text, image, image);
        }
        QTreeWidgetItem* indexes = AddNode(node, BrowserCaption::Indexes, Images::ClosedFolder, Images::ClosedFolder);
        StringList indexItems;
        U_pub::ListIndexColumns(dbc, catalog, schema, table, indexItems, ignored);
        // GroupIndexItems turns the flat index rows into one node per index, each with its columns
        // under it.
        for (const IndexNodeTexts& index : GroupIndexItems(ToQStringList(indexItems))) {
            QTreeWidgetItem* indexNode = AddNode(indexes, index.Name, Images::Index, Images::Index);
            for (const QString& column : index.Columns) AddNode(indexNode, column, Images::IndexColumn, Images::IndexColumn);
        }
    } else if (caption == BrowserCaption::Views) {
        QTreeWidgetItem* columns = AddNode(node, BrowserCaption::Columns, Images::ClosedFolder, Images::OpenFolder);
        for (const QString& text : DetailsOfObjectItem(rec.TableColumns.get(), object))
            AddNode(columns, text, Images::Column, Images::Column);
    } else if (caption == BrowserCaption::Procedures) {
        QTreeWidgetItem* parameters =
            AddNode(node, BrowserCaption::Parameters, Images::ClosedFolder, Images::OpenFolder);
        for (const QString& text : DetailsOfObjectItem(rec.ProcedureColumns.get(), object))
            AddNode(parameters, text, Images::Parameter, Images::Parameter);
    }
    // Objects of any other category get no children, yet this still counts as success.
    return true;
}

void ObjectBrowserTree::Refresh()
{
    const WaitCursor wait;
    // Works on the root of the current item. With no current item, nothing happens.
    QTreeWidgetItem* root = ObjectBrowserNodes::RootOf(tree_.currentItem());
    if (!root) return;
    // Deletes every old category node and its subtree, then builds fresh category nodes, so that
    // each category refills from the reloaded lists.
    qDeleteAll(root->takeChildren());
    root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    AddCategoryNodes(root);
    QString error;
    if (!ExpandTreeNode(root, true, error)) ShowError(error);
}
