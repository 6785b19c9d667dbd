/*
 * Keeps the frame's Windows menu in step with its MDI query windows, and opens new query windows.
 * Each query window gets a menu action and a registry line at the same index, with one separator
 * line before the first. The registry is searched by the window's handle, and the index found is
 * then used on the menu's actions, so every append, removal and rename must touch both lists
 * alike. Opening a window connects it first, then places it, names it, registers it in the menu
 * and attaches its connection to the object browser. After the last window closes, only commands
 * usable without a connection stay enabled.
 */
#include "TFMain_mul.h"

#include "CommandImage.h"
#include "ConnectingWait.h"
#include "DbmsKindOf.h"
#include "DefaultWindowSize.h"
#include "ObjectBrowserNodes.h"
#include "QueryWindowConnection.h"
#include "ProgramGlobals.h"
#include "ProgramIcon.h"
#include "Prompter.h"
#include "QueryWindowGeometry.h"
#include "QueryWindowNaming.h"
#include "SettingFont.h"
#include "SqlScriptFile.h"
#include "Settings.h"
#include "StatusPanelBar.h"
#include "TFMain.h"
#include "Tfrm_connect.h"
#include "WindowMenuEntry.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>
#include <QTreeWidget>

// Gives the menu action at the registry's index, or null for any index out of range, including a
// negative search result from WindowMenuEntry::Find, so callers can pass a search result straight
// in.
QAction* TFMain_mul::WindowMenuItem(int index) const
{
    const QList<QAction*> items = N_windows->actions();
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

void TFMain_mul::SetWindowItemChecked(QAction* item, bool checked)
{
    // Only the checked item is checkable: an unchecked one would show an empty check box.
    item->setCheckable(checked);
    item->setChecked(checked);
}

// Clears the check of every checked item but the one at index; an index of -1 clears them all.
void TFMain_mul::UncheckWindowItemsExcept(int index)
{
    const QList<QAction*> items = N_windows->actions();
    for (int i = 0; i < items.size(); ++i)
        if (i != index && items[i]->isChecked()) SetWindowItemChecked(items[i], false);
}

// Adds only the registry line; the caller appends the matching menu action, as RegisterQueryWindow
// does just before, so both land at the same index.
void TFMain_mul::AddWindowMenuEntry(QueryWindowHandle handle, const QString& caption)
{
    WindowMenuRegistry << WindowMenuEntry::Line(handle, caption);
}

// A handle not in the registry changes nothing. Deleting the action also takes it off the menu,
// and the registry line at the same index goes with it, so later lines and actions stay paired.
void TFMain_mul::RemoveWindowMenuEntry(QueryWindowHandle handle)
{
    const int index = WindowMenuEntry::Find(WindowMenuRegistry, handle);
    if (index < 0) return;
    WindowMenuRegistry.removeAt(index);
    delete WindowMenuItem(index);
}

// Removes the first separator action on the menu and, when the registry reaches that far, the
// registry line at the same index, which AppendWindowMenuSeparator filled with "-".
void TFMain_mul::RemoveWindowMenuSeparator()
{
    const QList<QAction*> items = N_windows->actions();
    for (int i = 0; i < items.size(); ++i) {
        if (items[i]->isSeparator()) {
            delete items[i];
            if (i < WindowMenuRegistry.size()) WindowMenuRegistry.removeAt(i);
            return;
        }
    }
}

// Rewrites both the registry line, which pairs the handle with the caption, and the menu item's
// text; an unknown handle changes nothing.
void TFMain_mul::RenameWindowMenuEntry(QueryWindowHandle handle, const QString& caption)
{
    const int index = WindowMenuEntry::Find(WindowMenuRegistry, handle);
    if (index < 0) return;
    WindowMenuRegistry[index] = WindowMenuEntry::Line(handle, caption);
    if (QAction* item = WindowMenuItem(index)) item->setText(caption);
}

// Records the current number of menu actions in WindowMenuCount, then checks this window's item
// and unchecks the others, so the item for this window is the only checked one.
void TFMain_mul::CheckWindowMenuEntry(QueryWindowHandle handle, const QString& caption)
{
    WindowMenuCount = static_cast<std::int32_t>(N_windows->actions().size());
    const int index = WindowMenuEntry::Find(WindowMenuRegistry, handle);
    if (index < 0) return;
    WindowMenuRegistry[index] = WindowMenuEntry::Line(handle, caption);
    if (QAction* item = WindowMenuItem(index)) SetWindowItemChecked(item, true);
    UncheckWindowItemsExcept(index);
}

void TFMain_mul::MarkWindowBusy(QueryWindowHandle handle)
{
    // An unknown handle gives a negative index, which WindowMenuItem turns into null, so no mark
    // is set.
    if (QAction* item = WindowMenuItem(WindowMenuEntry::Find(WindowMenuRegistry, handle))) {
        CommandImage::Set(item, CommandImage::Running);
    }
}

void TFMain_mul::MarkWindowIdle(QueryWindowHandle handle)
{
    // Same lookup as MarkWindowBusy; the None image replaces the running one.
    if (QAction* item = WindowMenuItem(WindowMenuEntry::Find(WindowMenuRegistry, handle))) {
        CommandImage::Set(item, CommandImage::None);
    }
}

// Runs when a window item is triggered: the action's place on the menu picks the registry line,
// and the handle text in that line is compared with each sub-window's handle written as a decimal
// number; a matching sub-window is activated and raised.
void TFMain_mul::N_windowsClick(QObject* sender)
{
    const QList<QAction*> items = N_windows->actions();
    WindowMenuCount = static_cast<std::int32_t>(items.size());
    auto* item = qobject_cast<QAction*>(sender);
    // A sender that is not an action, or an action not on this menu, gives -1 and the click is
    // ignored.
    const int index = item ? static_cast<int>(items.indexOf(item)) : -1;
    if (index < 0) return;
    SetWindowItemChecked(item, true);
    if (index < WindowMenuRegistry.size()) {
        const QString handle = WindowMenuEntry::HandleText(WindowMenuRegistry[index]);
        for (QMdiSubWindow* sub : MdiArea->subWindowList()) {
            auto* w = qobject_cast<TFMain*>(sub->widget());
            if (w && QString::number(w->Handle()) == handle) {
                MdiArea->setActiveSubWindow(sub);
                sub->raise();
            }
        }
    }
    UncheckWindowItemsExcept(index);
}

void TFMain_mul::AppendWindowMenuSeparator()
{
    // A plain line: a separator's caption would show beside it.
    N_windows->addSeparator();
    // The "-" line keeps the registry's indexes aligned with the menu's actions, separator
    // included.
    WindowMenuRegistry << QStringLiteral("-");
}

QAction* TFMain_mul::AppendWindowMenuItem(const QString& caption)
{
    auto* item = new QAction(caption, N_windows);
    N_windows->addAction(item);
    // The lambda captures the action, so N_windowsClick receives the very item that was triggered.
    connect(item, &QAction::triggered, this, [this, item] { N_windowsClick(item); });
    return item;
}

// The connection's context is the query window, so it ends when that window is destroyed.
void TFMain_mul::WatchWindowState(QMdiSubWindow* sub, TFMain* window)
{
    // Maximising, minimising and restoring are the window's system commands.
    connect(sub, &QMdiSubWindow::windowStateChanged, window,
            [window](Qt::WindowStates before, Qt::WindowStates now) {
                constexpr Qt::WindowStates sizeStates = Qt::WindowMaximized | Qt::WindowMinimized;
                // Only the maximised and minimised bits matter, so a change of focus alone sends
                // no command. For example, Maximized|Active to Active restores, and Active to
                // Maximized|Active maximises.
                if ((before & sizeStates) == (now & sizeStates)) return;
                if (now & Qt::WindowMaximized)
                    window->WMSysCommand(TFMain::SC_MAXIMIZE);
                else if (now & Qt::WindowMinimized)
                    window->WMSysCommand(TFMain::SC_MINIMIZE);
                else
                    window->WMSysCommand(TFMain::SC_RESTORE);
            });
}

// Shows the window before registering it, so the menu takes the title it has by then; returns the
// window's MDI sub-window.
QMdiSubWindow* TFMain_mul::AddQueryWindow(TFMain* window)
{
    ShowQueryWindow(window);
    RegisterQueryWindow(window);
    return SubWindowOf(window);
}

void TFMain_mul::RemoveQueryWindow(TFMain* window)
{
    // A count of one means the closing window is the last, so the separator that
    // RegisterQueryWindow put before the first entry goes too.
    if (QueryWindowCount() == 1) RemoveWindowMenuSeparator();
    RemoveWindowMenuEntry(window->Handle());
}

// Enables only the actions named in the set, at every depth of the menu bar and the two popup
// menus, and disables all others; on the toolbar only the about button stays enabled. apply calls
// itself for each action that has a submenu.
void TFMain_mul::SetDisconnectedMenuState()
{
    static const QSet<QString> usable{
        QStringLiteral("menu_file"),       QStringLiteral("mainmenu_file_connect"),
        QStringLiteral("menu_file_exit"),  QStringLiteral("mainmenu_eidt"),
        QStringLiteral("menu_query"),      QStringLiteral("mainmenu_tools2"),
        QStringLiteral("mainmenu_tools2_ODBC_Admin"), QStringLiteral("N_windows"),
        QStringLiteral("menu_about"),      QStringLiteral("mainmenu_about_about")};
    std::function<void(const QList<QAction*>&)> apply = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            a->setEnabled(usable.contains(a->objectName()));
            if (a->menu()) apply(a->menu()->actions());
        }
    };
    apply(menuBar()->actions());
    apply(PopupMenu_styleDisplay->actions());
    apply(PopupMenuRefresh->actions());
    for (QAction* a : ToolBar2->actions()) a->setEnabled(a == ToolButton_about);
}

void TFMain_mul::WM_QUERYWINDOWCLOSING()
{
    // Only the last query window's close leaves the frame without a connection.
    if (QueryWindowCount() != 1) return;
    SetDisconnectedMenuState();
    HideObjectPanel();
}

// ---- opening query windows ----

void TFMain_mul::ConnectThroughDialog()
{
    // frm_connect points at the dialog only while it is open; the dialog is deleted and the
    // pointer cleared after exec returns, whatever the result.
    auto* dialog = new Tfrm_connect(this);
    frm_connect = dialog;
    const int result = dialog->exec();
    // The dialog's entries go to the NewConnection fields, which OpenQueryWindow reads when
    // fromDialog is true; the counter gives the number in the new window's title.
    if (result == Tfrm_connect::mrOk) {
        NewConnectionKey = dialog->ConnectionKey;
        NewConnectionUser = dialog->Edit_user->text();
        NewConnectionPassword = dialog->Edit_pwd->text();
        NewConnectionDSN = dialog->ComboBox_odbc->currentText();
        ++WindowCounter;
        OpenQueryWindow(QueryWindowNaming::QueryWindowTitle(WindowCounter), true);
        // The object panel is shown or hidden as the setting says, whether or not the window
        // opened.
        if (Settings::DBObjectsShow)
            menu_tools_dbobject_showClick();
        else
            menu_tools_dbobject_hideClick();
    }
    delete dialog;
    frm_connect = nullptr;
}

void TFMain_mul::mainmenu_file_connectClick() { ConnectThroughDialog(); }

// A new window on the active window's connection: its key, user, password and DSN pass through the
// NewQuery fields, which OpenQueryWindow reads when fromDialog is false. Without an active window
// nothing opens and the counter is not advanced.
void TFMain_mul::ToolButton_newsqlClick()
{
    TFMain* active = ActiveQueryWindow();
    if (!active) return;
    ++WindowCounter;
    NewQueryKey = active->ConnectionKey;
    NewQueryUser = active->User;
    NewQueryPassword = active->Password;
    NewQueryDSN = active->DSN;
    OpenQueryWindow(QueryWindowNaming::QueryWindowTitle(WindowCounter), false);
}

// Connects w with its own DSN, user and password while ConnectingWait waits over the MDI area. On
// failure only the message and the given-up flag are filled, each only when its pointer is not
// null, and the window's handles are left alone; on success the handles, the commit mode from the
// settings and the statement separator are set.
bool TFMain_mul::ConnectQueryWindow(TFMain& w, QString* message, bool* givenUp)
{
    ConnectionAttempt attempt(w.DSN, w.User, w.Password);
    const ConnectionAttempt::Result r = ConnectingWait::Wait(attempt, MdiArea, w.DSN);
    if (r.Status != ConnectionAttempt::Outcome::Connected) {
        if (message) *message = r.Message;
        if (givenUp) *givenUp = r.Status == ConnectionAttempt::Outcome::GivenUp;
        return false;
    }
    w.hEnv = r.Env;
    w.hDbc = r.Dbc;
    QueryWindowConnection::ApplyCommitMode(w, w.hDbc, Settings::AutoCommit);
    w.StatementSeparator = Settings::StatementSeparator.toStdString();
    return true;
}

void TFMain_mul::ShowQueryWindow(TFMain* window)
{
    QMdiSubWindow* sub = MdiArea->addSubWindow(window);
    // The program's own icon, not the toolkit's.
    window->setWindowIcon(ProgramIcon());
    sub->setWindowIcon(ProgramIcon());
    WatchWindowState(sub, window);
    // The designed size, as far as the MDI area holds it (the toolkit would give its minimum), at
    // the next cascade place inside the area.
    const QSize area = MdiArea->viewport()->size();
    // Each dimension is capped at the viewport's: a designed 800x600 in a 1000x500 area gives
    // 800x500.
    const QSize size = QueryWindowGeometry::DesignedSize.boundedTo(area);
    // A count of one means this is the only window, so the cascade starts over at its first place.
    if (QueryWindowCount() == 1) cascadeIndex_ = 0;
    // The title-bar height of this sub-window's style is passed as the cascade step.
    const int step = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    const QRect place(QueryWindowGeometry::CascadePosition(cascadeIndex_++, size, area, step), size);
    sub->setGeometry(place);
    sub->show();
    MdiArea->setActiveSubWindow(sub);
    // Beside a maximised window the toolkit maximises the new one while showing it, which leaves it
    // marked maximised at its restored place, without a title bar: it is maximised again here, to
    // fill the area, and restores to its cascade place.
    if (sub->isMaximized() && sub->geometry() != MdiArea->viewport()->rect()) {
        sub->showNormal();
        sub->setGeometry(place);
        sub->showMaximized();
    }
}

// Separator first when this is the only window, then the menu action and its registry line,
// appended in that order so both take the same index, then the new item is checked.
void TFMain_mul::RegisterQueryWindow(TFMain* window)
{
    const QString caption = window->windowTitle();
    if (QueryWindowCount() == 1) AppendWindowMenuSeparator();
    AppendWindowMenuItem(caption);
    AddWindowMenuEntry(window->Handle(), caption);
    CheckWindowMenuEntry(window->Handle(), caption);
}

void TFMain_mul::RestoreMenusAfterFailedOpen()
{
    // The windows still open keep their commands; only a frame without any falls back.
    if (QueryWindows().isEmpty()) SetDisconnectedMenuState();
}

// The show and hide items follow the object-browser item, and the two arrange items follow the
// cascade item, all of which were just enabled.
void TFMain_mul::EnableConnectedFrameItems()
{
    for (QAction* a : {mainmenu_eidt_selectall, mainmenu_query_transmanager, menu_tools_dbobject, mainmenu_tools2_config,
                       N_escade})
        a->setEnabled(true);
    menu_tools_dbobject_show->setEnabled(menu_tools_dbobject->isEnabled());
    menu_tools_dbobject_hide->setEnabled(menu_tools_dbobject->isEnabled());
    N_arrangeIconHer->setEnabled(N_escade->isEnabled());
    N_arrangeIconVer->setEnabled(N_escade->isEnabled());
}

// fromDialog picks the NewConnection fields, filled by ConnectThroughDialog, or the NewQuery
// fields, filled by ToolButton_newsqlClick.
void TFMain_mul::OpenQueryWindow(const QString& title, bool fromDialog)
{
    auto* window = new TFMain(this);
    window->ConnectionKey = fromDialog ? NewConnectionKey : NewQueryKey;
    window->User = fromDialog ? NewConnectionUser : NewQueryUser;
    window->Password = fromDialog ? NewConnectionPassword : NewQueryPassword;
    window->DSN = fromDialog ? NewConnectionDSN : NewQueryDSN;

    // The window connects before it is shown: a failed connection leaves no window and no handle.
    QString message;
    bool givenUp = false;
    if (!ConnectQueryWindow(*window, &message, &givenUp)) {
        // The caption is read before the window is deleted, to title the message.
        const QString caption = window->windowTitle();
        delete window;
        // An attempt the user gave up needs no word.
        if (!givenUp)
            Prompter::Current().Message(message, caption, Prompter::Icon::Exclamation, Prompter::Ok);
        RestoreMenusAfterFailedOpen();
        return;
    }

    ShowQueryWindow(window);
    // Only the first window, with the object panel shown and AutoSizeFirstChild set, is resized,
    // and only when the screen is known and DefaultFirstWindowSize gives a size for it.
    if (QueryWindowCount() == 1 && Settings::DBObjectsShow && AutoSizeFirstChild) {
        const QScreen* screen = this->screen();
        if (screen)
            if (const std::optional<QSize> size = DefaultFirstWindowSize(screen->size()))
                if (QMdiSubWindow* sub = SubWindowOf(window)) sub->resize(*size);
    }
    window->DbmsKind = DbmsKindOf(window->ConnectionKey);
    // The window number and the caption both come from the title that the caller built from
    // WindowCounter; the caption adds the DSN and the user.
    window->WindowNumber = QueryWindowNaming::WindowNumberOf(title);
    window->setWindowTitle(QueryWindowNaming::QueryWindowCaption(window->DSN, window->User, title));

    // Panel 0 shows the state, 1 the run time, 2 the row count, 3 the data source and 4 the user;
    // panels 1 and 2 get only their labels here.
    window->StatusBar1->SetPanelAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    window->StatusBar1->SetPanelText(0, QStringLiteral("Ready"));
    window->StatusBar1->SetPanelText(4, QStringLiteral("当前用户：") + window->User);
    window->StatusBar1->SetPanelText(3, QStringLiteral("数据源：") + window->DSN);
    window->StatusBar1->SetPanelText(2, QStringLiteral("返回结果行数："));
    window->StatusBar1->SetPanelText(1, QStringLiteral("执行所需时间："));

    // Registered only after the caption is set, so the menu item reads the same as the window.
    RegisterQueryWindow(window);

    window->ShowCommitMode();
    window->StatusBar2->SetPanelText(
        2, QStringLiteral("SQL之间的分隔符：") + QString::fromStdString(window->StatementSeparator));

    // A script named like the window's title in the current folder comes up in its editor, read as
    // the open command reads scripts; one that cannot be read leaves the editor empty.
    if (QFileInfo::exists(title))
        if (const SqlScriptFile::ReadResult script = SqlScriptFile::Read(title); script.Ok)
            ShowScript(*window, title, script);

    window->SyncFrameToolbar();
    EnableConnectedFrameItems();

    // Attach tells whether this connection still needs nodes in the object tree; only then are
    // they added.
    const ConnectionList::AttachResult attached =
        Connections.Attach(window->ConnectionKey, window->DbmsKind, window->User, window->Password, window->DSN);
    if (attached.NodesNeeded) ObjectBrowserNodes::AddConnectionNodes(*TreeView_dbObject, *attached.Record);
    if (Settings::DbObjectFont.Present)
        TreeView_dbObject->setFont(SettingFont(Settings::DbObjectFont, TreeView_dbObject->font()));

    // The window's ConnectionReleased signal reaches ReleaseConnectionOf on the frame.
    connect(window, &TFMain::ConnectionReleased, this, &TFMain_mul::ReleaseConnectionOf);
}
