// The object browser tree over real SQLite and PostgreSQL catalogs: loading level by level,
// Refresh, failed loads, and the look-up of a node's connection record from its root item.
#include "ObjectBrowserFixture.h"
#include "ObjectBrowserTree.h"

#include <QFile>

#include <fstream>

namespace {

// These are the six category captions under each connection root, in tree order; tests compare a
// root's children against this list.
const QStringList CategoryCaptions{"系统表", "用户表", "视图", "别名", "临时表", "存贮过程/函数"};

// Shorthand that turns the fixture's std::string names into a QString for comparison with item
// texts.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Each test runs once per entry of BrowserDrivers. It starts on a freshly made fixture schema,
// with one query window open and rec set to that window's connection record, found by its key.
class BrowserTreeTest : public BrowserFrameTest, public testing::WithParamInterface<BrowserDriver> {
protected:
    void SetUp() override
    {
        BrowserFrameTest::SetUp();
        CreateFixtureSchema(GetParam());
        window = Open(GetParam());
        // A failed ASSERT in SetUp stops the test body, so the tests never run with a null window
        // or rec.
        ASSERT_NE(window, nullptr);
        rec = frame->Connections.FindConnectionByKey(window->ConnectionKey);
        ASSERT_NE(rec, nullptr);
    }
    // This wraps ObjectText's rendering of a fixture name for the current driver, so one
    // expectation serves both drivers.
    QString Object(const std::string& name) const { return Q(ObjectText(GetParam(), name)); }
    // This compares the driver's Name, the same value that names each instantiated test.
    bool IsPostgreSQL() const { return std::string(GetParam().Name) == "PostgreSQL"; }

    TFMain* window = nullptr;
    connection_rec* rec = nullptr;
};

TEST_P(BrowserTreeTest, LoadsTheFixtureSchemaLevelByLevel)
{
    QTreeWidgetItem* root = Root();
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(rec->CatalogLoaded) << "nothing is read before the first expansion";
    // The first expansion of the root reads the catalog into rec and adds the category items, but
    // does not fill them.
    Expand(root);
    ASSERT_TRUE(rec->CatalogLoaded);
    EXPECT_EQ(ChildTexts(root), CategoryCaptions);
    for (int i = 0; i < root->childCount(); ++i) EXPECT_EQ(root->child(i)->childCount(), 0) << "categories fill later";

    // Tables: sorted without regard to case, each expandable, images 2.
    QTreeWidgetItem* tables = Expand(Child(root, "用户表"));
    EXPECT_EQ(ChildTexts(tables), (QStringList{Object("dated"), Object("orders"), Object("plain")}));
    for (int i = 0; i < tables->childCount(); ++i) {
        EXPECT_EQ(Image(tables->child(i)), 2);
        EXPECT_EQ(SelectedImage(tables->child(i)), 2);
        EXPECT_TRUE(HasExpandButton(tables->child(i)));
    }
    // Expanding the tables category sets TablesFilled on the record.
    EXPECT_TRUE(rec->TablesFilled);
    QTreeWidgetItem* views = Expand(Child(root, "视图"));
    EXPECT_EQ(ChildTexts(views), QStringList{Object("v_orders")});
    EXPECT_EQ(Image(views->child(0)), 10);
    QTreeWidgetItem* aliases = Expand(Child(root, "别名"));
    EXPECT_EQ(aliases->childCount(), 0);
    EXPECT_FALSE(HasExpandButton(aliases)) << "an empty category loses its expand button";

    // A keyed table: "列" with the key marked, then "索引" with its index and index columns.
    QTreeWidgetItem* orders = Expand(Child(tables, Object("orders")));
    ASSERT_EQ(ChildTexts(orders), (QStringList{"列", "索引"}));
    QTreeWidgetItem* columns = orders->child(0);
    EXPECT_EQ(Image(columns), 1);
    EXPECT_EQ(SelectedImage(columns), 4);
    // Each column text is the column name, then the driver's own type name and nullability in
    // parentheses. The type names differ per driver, so the expected list is chosen by driver.
    const QStringList expectedColumns =
        IsPostgreSQL() ? QStringList{"id (int4, Not Null)", "name (varchar(120), Not Null)", "price (numeric(10,2), Null)"}
                       : QStringList{"id (INTEGER, Null)", "name (VARCHAR(30), Not Null)",
                                     "price (DECIMAL(10,2), Null)"};
    EXPECT_EQ(ChildTexts(columns), expectedColumns);
    // The first column of orders expects image 16 and the other two expect 17. The loop stops at
    // three, so a longer list fails the text check above without indexing past this vector.
    const std::vector<int> columnImages{16, 17, 17};
    for (int i = 0; i < columns->childCount() && i < 3; ++i) {
        EXPECT_EQ(Image(columns->child(i)), columnImages[i]) << i;
        EXPECT_EQ(SelectedImage(columns->child(i)), columnImages[i]) << i;
    }
    QTreeWidgetItem* indexes = orders->child(1);
    EXPECT_EQ(Image(indexes), 1);
    EXPECT_EQ(SelectedImage(indexes), 1);
    // On failure, the message joins the found index names with "|" so the log shows what was there
    // instead.
    QTreeWidgetItem* index = Child(indexes, "ix_orders_name");
    ASSERT_NE(index, nullptr) << ChildTexts(indexes).join('|').toStdString();
    EXPECT_EQ(Image(index), 20);
    // An index column text is its position, two spaces, the column name, a comma and its sort
    // order.
    EXPECT_EQ(ChildTexts(index), (QStringList{"1  name, ASC", "2  price, ASC"}));
    EXPECT_EQ(Image(index->child(0)), 14);
    EXPECT_EQ(indexes->childCount(), 2) << "the index and the key's own index";

    // A table without indexes: an empty "索引".
    QTreeWidgetItem* plain = Expand(Child(tables, Object("plain")));
    ASSERT_EQ(ChildTexts(plain), (QStringList{"列", "索引"}));
    EXPECT_EQ(plain->child(1)->childCount(), 0);
    // The first column of plain expects image 17, not the 16 given to the first column of orders.
    EXPECT_EQ(Image(plain->child(0)->child(0)), 17);

    // A view: "列" only, no key marks.
    QTreeWidgetItem* view = Expand(views->child(0));
    ASSERT_EQ(ChildTexts(view), QStringList{"列"});
    EXPECT_EQ(view->child(0)->childCount(), 2);
    for (int i = 0; i < view->child(0)->childCount(); ++i) EXPECT_EQ(Image(view->child(0)->child(i)), 17);

    // The test expects one function under PostgreSQL; for any other driver the category ends up
    // empty and loses its expand button.
    QTreeWidgetItem* procedures = Expand(Child(root, "存贮过程/函数"));
    if (IsPostgreSQL()) {
        QTreeWidgetItem* function = Child(procedures, "shop.add_one");
        ASSERT_NE(function, nullptr) << ChildTexts(procedures).join('|').toStdString();
        EXPECT_EQ(Image(function), 21);
        Expand(function);
        ASSERT_EQ(ChildTexts(function), QStringList{"参数"});
        // The driver reports the function's result as a parameter of its own.
        EXPECT_EQ(ChildTexts(function->child(0)), (QStringList{"0  (RETURN_VALUE int4, Null)", "1 x (IN int4, Null)"}));
        // The IN parameter expects image 22; the image of the return value is not checked.
        EXPECT_EQ(Image(function->child(0)->child(1)), 22);
    } else {
        EXPECT_EQ(procedures->childCount(), 0);
        EXPECT_FALSE(HasExpandButton(procedures));
    }

    // Collapsing and expanding the root again reads nothing: a table made since does not show.
    TestConnection(GetParam().Dsn()).Exec("CREATE TABLE " + ObjectText(GetParam(), "added") + " (x INTEGER)");
    Tree().collapseItem(root);
    Expand(root);
    EXPECT_EQ(ChildTexts(tables).size(), 3);
    // The test also checks rec->Tables, so neither the tree nor the cached list picked up the new
    // table.
    EXPECT_EQ(std::count(rec->Tables->begin(), rec->Tables->end(), ObjectText(GetParam(), "added")), 0);
    // No message box may appear anywhere in the test.
    EXPECT_TRUE(prompter.Prompts.empty());
}

TEST_P(BrowserTreeTest, RefreshFromADeepNodeRebuildsTheConnectionAndReadsTheNewTable)
{
    QTreeWidgetItem* column = Path(Root(), {"用户表", Object("orders"), "列"})->child(0);
    ASSERT_NE(column, nullptr);
    TestConnection(GetParam().Dsn()).Exec("CREATE TABLE " + ObjectText(GetParam(), "added") + " (x INTEGER)");

    // The current item is a column three levels below the root; the refresh action still rebuilds
    // the whole connection from there.
    Tree().setCurrentItem(column);
    frame->N_refreshDBObject->trigger();
    Settle();
    QTreeWidgetItem* root = Root();
    ASSERT_EQ(ChildTexts(root), CategoryCaptions);
    // After the refresh, every category is back to its first state: no children, collapsed, still
    // expandable, with images 1 and 4.
    for (int i = 0; i < root->childCount(); ++i) {
        QTreeWidgetItem* category = root->child(i);
        EXPECT_EQ(category->childCount(), 0);
        EXPECT_FALSE(category->isExpanded());
        EXPECT_TRUE(HasExpandButton(category));
        EXPECT_EQ(Image(category), 1);
        EXPECT_EQ(SelectedImage(category), 4);
    }
    // The refresh reads the catalog itself, so CatalogLoaded is already true, while TablesFilled
    // waits for the next expansion of a category.
    EXPECT_TRUE(rec->CatalogLoaded);
    EXPECT_FALSE(rec->TablesFilled) << "the new load clears the filled marks";
    // The new table sorts first among the four.
    EXPECT_EQ(ChildTexts(Expand(Child(root, "用户表"))),
              (QStringList{Object("added"), Object("dated"), Object("orders"), Object("plain")}));
    EXPECT_TRUE(prompter.Prompts.empty());
}

TEST_P(BrowserTreeTest, AFailedConnectionAtTheRootTakesTheButtonsAndALaterLoadGivesThemBack)
{
    const QString dsn = rec->DSN;
    // The record is pointed at a data source name the driver should not find, so the catalog load
    // fails when it connects.
    rec->DSN = "TarnvaleNoSuchSource";
    Expand(Root());
    // Exactly one message is expected, captioned with the frame's title, with the exclamation icon
    // and only an OK button.
    ASSERT_EQ(prompter.Prompts.size(), 1u);
    EXPECT_TRUE(prompter.Prompts[0].Text.contains("Data source name not found")) << prompter.Prompts[0].Text.toStdString();
    EXPECT_EQ(prompter.Prompts[0].Caption, frame->windowTitle());
    EXPECT_EQ(prompter.Prompts[0].Icon, Prompter::Icon::Exclamation);
    EXPECT_EQ(prompter.Prompts[0].Buttons, Prompter::Ok);
    // The failure leaves the record without a catalog flag or table list, and every category loses
    // its expand button.
    EXPECT_FALSE(rec->CatalogLoaded);
    EXPECT_EQ(rec->Tables, nullptr);
    for (int i = 0; i < Root()->childCount(); ++i) EXPECT_FALSE(HasExpandButton(Root()->child(i)));

    // With the name restored, collapsing and expanding the root tries again. No new message
    // appears and the categories get their buttons back.
    rec->DSN = dsn;
    Tree().collapseItem(Root());
    Expand(Root());
    EXPECT_EQ(prompter.Prompts.size(), 1u);
    EXPECT_TRUE(rec->CatalogLoaded);
    for (int i = 0; i < Root()->childCount(); ++i) EXPECT_TRUE(HasExpandButton(Root()->child(i)));
    EXPECT_EQ(Expand(Child(Root(), "用户表"))->childCount(), 3);
}

TEST_P(BrowserTreeTest, AFailedObjectLoadTakesTheObjectsButtonAndSelectsIt)
{
    QTreeWidgetItem* tables = Path(Root(), {"用户表"});
    QTreeWidgetItem* orders = Child(tables, Object("orders"));
    // Path has already opened the root and the tables category, so the bad name only takes effect
    // when a table's details are loaded.
    rec->DSN = "TarnvaleNoSuchSource";
    Expand(orders);
    ASSERT_EQ(prompter.Prompts.size(), 1u);
    EXPECT_TRUE(prompter.Prompts[0].Text.contains("Data source name not found"));
    EXPECT_EQ(orders->childCount(), 0);
    EXPECT_FALSE(HasExpandButton(orders));
    // The table whose load failed loses its expand button and becomes the current item.
    EXPECT_EQ(Tree().currentItem(), orders);
}

// Each instance is named after the driver, so results read for example
// "Drivers/BrowserTreeTest.LoadsTheFixtureSchemaLevelByLevel/PostgreSQL".
INSTANTIATE_TEST_SUITE_P(Drivers, BrowserTreeTest, testing::ValuesIn(BrowserDrivers),
                         [](const testing::TestParamInfo<BrowserDriver>& info) { return std::string(info.param.Name); });

// A data source of this test process's own, added to its DSN file.
void AddDataSource(const std::string& name, const std::string& database)
{
    // Appending keeps the data sources already in the file, and the leading newline keeps the new
    // section off the end of the last line.
    std::ofstream f(TestDsn::DsnFile(), std::ios::app);
    f << "\n[" << name << "]\nDriver=SQLite3\nDatabase=" << database << "\nTimeout=5000\n";
}

TEST_F(BrowserFrameTest, ACatalogWhoseCallsFailIsNotTakenForLoaded)
{
    // The driver connects to any file; its catalog calls fail on one that is no database.
    const std::string file = TestDsn::ScratchDir() + "/not-a-database.db";
    {
        // The file holds 512 copies of a 20-character phrase, 10240 bytes of text.
        std::ofstream garbage(file, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < 512; ++i) garbage << "not a database file ";
    }
    AddDataSource("TarnvaleBrowserBroken", file);
    TFMain* w = Open("TarnvaleBrowserBroken", "SQLite");
    ASSERT_NE(w, nullptr);
    // Head is taken as this window's record, since it is the only connection the test opened.
    connection_rec* rec = frame->Connections.Head();
    Expand(Root());
    ASSERT_EQ(prompter.Prompts.size(), 1u);
    // The driver's own error text must reach the message unchanged.
    EXPECT_TRUE(prompter.Prompts[0].Text.contains("not a database")) << prompter.Prompts[0].Text.toStdString();
    EXPECT_FALSE(rec->CatalogLoaded);
    EXPECT_EQ(rec->TableColumns, nullptr) << "a failed load leaves the record as it was";
    for (int i = 0; i < Root()->childCount(); ++i) EXPECT_FALSE(HasExpandButton(Root()->child(i)));

    // The file becomes a database: the next expansion loads, and the categories open again.
    QFile::remove(QString::fromStdString(file));
    // With the text file removed, this connection makes a real database at the same path, which
    // the data source still names.
    TestConnection("TarnvaleBrowserBroken").Exec("CREATE TABLE t (a INTEGER)");
    Tree().collapseItem(Root());
    Expand(Root());
    // The count is still one, so the successful reload raised no message.
    EXPECT_EQ(prompter.Prompts.size(), 1u);
    EXPECT_TRUE(rec->CatalogLoaded);
    for (int i = 0; i < Root()->childCount(); ++i) EXPECT_TRUE(HasExpandButton(Root()->child(i)));
    EXPECT_EQ(ChildTexts(Expand(Child(Root(), "用户表"))), QStringList{"t"});
}

TEST_F(BrowserFrameTest, ABrokenViewHidesNothingElseOfTheCatalog)
{
    // The view's table is gone: reading the view's columns fails, the table listing does not.
    const std::string file = TestDsn::ScratchDir() + "/broken-view.db";
    // Removing any file left over from an earlier run gives each run an empty database.
    QFile::remove(QString::fromStdString(file));
    AddDataSource("TarnvaleBrowserBrokenView", file);
    {
        TestConnection db("TarnvaleBrowserBrokenView");
        ASSERT_TRUE(db.Ok());
        // DROP TABLE runs last, after both views exist, so v_broken is left over a missing table
        // while v_kept and its table stay readable.
        for (const char* sql : {"CREATE TABLE gone (a INTEGER)", "CREATE VIEW v_broken AS SELECT a FROM gone",
                                "CREATE TABLE kept (k INTEGER PRIMARY KEY, name VARCHAR(10))",
                                "CREATE VIEW v_kept AS SELECT k FROM kept", "DROP TABLE gone"})
            ASSERT_TRUE(db.Exec(sql)) << sql;
    }
    TFMain* w = Open("TarnvaleBrowserBrokenView", "SQLite");
    ASSERT_NE(w, nullptr);
    connection_rec* rec = frame->Connections.Head();

    // This runs after the first load and again after Refresh, and the trace label names which one
    // failed. It checks that no message appeared, that both views are listed including the broken
    // one, and that the kept table still opens to its index folder.
    auto expectCatalogShown = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(prompter.Prompts.empty()) << (prompter.Prompts.empty() ? "" : prompter.Prompts[0].Text.toStdString());
        EXPECT_TRUE(rec->CatalogLoaded);
        EXPECT_EQ(ChildTexts(Expand(Child(Root(), "用户表"))), QStringList{"kept"});
        EXPECT_EQ(ChildTexts(Expand(Child(Root(), "视图"))), (QStringList{"v_broken", "v_kept"}));
        EXPECT_NE(Path(Root(), {"用户表", "kept", "索引"}), nullptr) << "the table's details open";
    };
    Expand(Root());
    expectCatalogShown("first load");

    // Refresh loads the same partial catalog again, without a message.
    Tree().setCurrentItem(Root());
    // The refresh slot is called directly with the root current, rather than through the action as
    // the other refresh test does.
    frame->N_refreshDBObjectClick();
    Settle();
    expectCatalogShown("after Refresh");
}

// MariaDB's driver lists every database's objects by bare name: the tree shows the database the
// connection is in, and a table's details are its own, not those of its namesake elsewhere.
TEST_F(BrowserFrameTest, MariaDBShowsTheObjectsOfTheConnectedDatabase)
{
    {
        // The test creates accounts in the connected database, plus a namesake accounts with other
        // columns and a table elsewhere in a second database. Objects from the wrong database
        // would then show up.
        TestConnection db(TestDsn::MariaDsn());
        ASSERT_TRUE(db.Ok());
        for (const char* sql : {"DROP TABLE IF EXISTS accounts", "CREATE TABLE accounts (id INT PRIMARY KEY, name VARCHAR(10))",
                                "CREATE INDEX ix_name ON accounts (name)", "CREATE DATABASE IF NOT EXISTS tv_other_tree",
                                "DROP TABLE IF EXISTS tv_other_tree.accounts",
                                "CREATE TABLE tv_other_tree.accounts (other_id INT, other_text VARCHAR(10))",
                                "DROP TABLE IF EXISTS tv_other_tree.elsewhere", "CREATE TABLE tv_other_tree.elsewhere (a INT)"})
            ASSERT_TRUE(db.Exec(sql)) << sql;
    }
    TFMain* w = Open(TestDsn::MariaDsn(), "MariaDB");
    ASSERT_NE(w, nullptr);
    // A MariaDB connection is given the MySQL kind.
    EXPECT_EQ(w->DbmsKind, DbmsKind::MySql);
    // Only the connected database's accounts is listed; elsewhere and the namesake are left out.
    EXPECT_EQ(ChildTexts(Expand(Child(Expand(Root()), "用户表"))), QStringList{"accounts"});
    QTreeWidgetItem* columns = Path(Root(), {"用户表", "accounts", "列"});
    ASSERT_NE(columns, nullptr);
    // Two columns, the first starting with "id ", rule out the namesake, whose columns are
    // other_id and other_text.
    EXPECT_EQ(columns->childCount(), 2);
    EXPECT_TRUE(ChildTexts(columns).first().startsWith("id ")) << ChildTexts(columns).join('|').toStdString();
    EXPECT_EQ(Image(columns->child(0)), 16) << "the key column is marked";
    QTreeWidgetItem* indexes = Path(Root(), {"用户表", "accounts", "索引"});
    ASSERT_NE(indexes, nullptr);
    EXPECT_TRUE(ChildTexts(indexes).contains("ix_name")) << ChildTexts(indexes).join('|').toStdString();
}

// A PostgreSQL table whose name holds a dot: its keys and indexes are those of the table itself.
TEST_F(BrowserFrameTest, ATableNameWithADotKeepsItsSchemaApart)
{
    {
        TestConnection db(TestDsn::PgDsn());
        ASSERT_TRUE(db.Ok());
        // Dropping any schema x means no real table y in a schema x can answer for the dotted
        // table in public.
        for (const char* sql : {"DROP TABLE IF EXISTS public.\"x.y\"", "DROP SCHEMA IF EXISTS x CASCADE",
                                "CREATE TABLE public.\"x.y\" (k INTEGER PRIMARY KEY, v VARCHAR(10))",
                                "CREATE INDEX ix_dotted ON public.\"x.y\" (v)"})
            ASSERT_TRUE(db.Exec(sql)) << sql;
    }
    TFMain* w = Open(QString::fromLatin1(TestDsn::PgDsn()), "PostgreSQL");
    ASSERT_NE(w, nullptr);
    // The node text joins schema and table with a dot, so "public.x.y" holds two dots.
    QTreeWidgetItem* columns = Path(Root(), {"用户表", "public.x.y", "列"});
    ASSERT_NE(columns, nullptr);
    ASSERT_GT(columns->childCount(), 0);
    EXPECT_EQ(Image(columns->child(0)), 16) << "the key column is marked";
    QTreeWidgetItem* indexes = Path(Root(), {"用户表", "public.x.y", "索引"});
    ASSERT_NE(indexes, nullptr);
    EXPECT_TRUE(ChildTexts(indexes).contains("ix_dotted")) << ChildTexts(indexes).join('|').toStdString();
}

TEST_F(BrowserFrameTest, NodesFindTheirRecordThroughTheirRootItem)
{
    // A data source whose name holds "(", and two records with one data source and user.
    TestConnection(TestDsn::SQLiteDsn()).Exec("CREATE TABLE IF NOT EXISTS lookup_t (a INTEGER)");
    // The new source names test.db in the scratch directory, and lookup_t is expected under it.
    AddDataSource("TarnvaleBrowser(paren)", TestDsn::ScratchDir() + "/test.db");
    ASSERT_NE(Open("TarnvaleBrowser(paren)", "SQLite"), nullptr);
    const QString pg = QString::fromLatin1(TestDsn::PgDsn());
    // The same source and user with two passwords give two keys, so there are two records and two
    // roots. Their texts are equal because the node text holds no password.
    ASSERT_NE(Open(pg, "PostgreSQL", "postgres", "first"), nullptr);
    ASSERT_NE(Open(pg, "PostgreSQL", "postgres", "second"), nullptr);
    ASSERT_EQ(frame->Connections.Count(), 3);
    connection_rec* paren = frame->Connections.Head();
    connection_rec* first = paren->Next;
    connection_rec* second = first->Next;
    ASSERT_EQ(Tree().topLevelItemCount(), 3);
    // The root text is the source name followed by the empty user in parentheses, so it holds two
    // opening parentheses.
    EXPECT_EQ(Root(0)->text(0), "TarnvaleBrowser(paren)()");
    EXPECT_EQ(Root(1)->text(0), Root(2)->text(0));

    // Each root, and its fourth category item, must lead to the record it was opened with, through
    // both the frame and BrowserTree. Roots 1 and 2 have the same text, so the lookup cannot rely
    // on text.
    for (auto [root, rec] : {std::pair{Root(0), paren}, std::pair{Root(1), first}, std::pair{Root(2), second}}) {
        EXPECT_EQ(frame->FindConnectionOfNode(root), rec);
        EXPECT_EQ(frame->BrowserTree->FindConnectionOfNode(root->child(3)), rec);
    }
    // The second root of one text loads its own record, not the older one.
    Expand(Root(2));
    EXPECT_TRUE(second->CatalogLoaded);
    EXPECT_FALSE(first->CatalogLoaded);
    QTreeWidgetItem* table = Child(Path(Root(0), {"用户表"}), "lookup_t");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(paren->CatalogLoaded);
    // The first child of the expanded table is a folder two levels below a category, and the
    // lookup from it still reaches paren.
    EXPECT_EQ(frame->FindConnectionOfNode(Expand(table)->child(0)), paren);
    EXPECT_TRUE(prompter.Prompts.empty());
}

} // namespace
