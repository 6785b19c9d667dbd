/*
 * Runs the connection dialog: it lists the ODBC data sources when shown, and OK makes a test login
 * on its own thread that reads the DBMS name and logs out again. While the test runs, the entries
 * and OK are disabled, and Cancel, Escape or the close box give the attempt up instead of closing.
 * A good login fills the connection fields and ConnectionKey and closes with mrOk; a failed one
 * shows the attempt's message and clears the fields. Enter moves from data source to user to
 * password, then presses OK.
 */
#include "Tfrm_connect.h"

#include "ConnectionAttempt.h"
#include "ConnectionKey.h"
#include "DataSources.h"
#include "ImageLists.h"
#include "ODBCDiagnostics.h"
#include "ODBCIntf.h"
#include "ProgramGlobals.h"
#include "Prompter.h"
#include "QueryWindowConnection.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

namespace {

QFrame* Separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Both the main Return key and the keypad Enter count.
bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// The hourglass for the time of one test login.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { Restore(); }
    // Pops the override cursor at most once: after an explicit Restore the destructor does
    // nothing, so it never pops a cursor set elsewhere.
    void Restore()
    {
        if (active_) QApplication::restoreOverrideCursor();
        active_ = false;
    }

private:
    bool active_ = true;
};

} // namespace

Tfrm_connect::Tfrm_connect(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_connect"));
    setWindowTitle(QStringLiteral("连接数据库"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    BuildControls();
    FormCreate();
}

Tfrm_connect::~Tfrm_connect()
{
    FormDestroy();
    // An environment kept after a failed listing is the dialog's own: it goes with the dialog.
    if (hEnv != SQL_NULL_HENV) ODBCIntf::SQLFreeEnv(hEnv);
    hEnv = SQL_NULL_HENV;
}

void Tfrm_connect::BuildControls()
{
    ComboBox_odbc = new QComboBox(this);
    ComboBox_odbc->setObjectName(QStringLiteral("ComboBox_odbc"));
    ComboBox_odbc->setEditable(true);
    // The box is editable so a data source not in the list can be typed; NoInsert keeps typed text
    // out of the list.
    ComboBox_odbc->setInsertPolicy(QComboBox::NoInsert);
    ComboBox_odbc->setMinimumWidth(220);
    Edit_user = new QLineEdit(this);
    Edit_user->setObjectName(QStringLiteral("Edit_user"));
    Edit_pwd = new QLineEdit(this);
    Edit_pwd->setObjectName(QStringLiteral("Edit_pwd"));
    Edit_pwd->setEchoMode(QLineEdit::Password);
    btnOK = new QPushButton(QStringLiteral("确定"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter belongs to the edits (their key handlers) and to the focused button, never to a
    // default button.
    for (QPushButton* b : {btnOK, btnCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        // The filter lets Enter on a focused button click it, because a button that is neither
        // default nor auto-default leaves Enter unused.
        b->installEventFilter(this);
    }

    auto* fields = new QGridLayout;
    auto* odbcLabel = new QLabel(QStringLiteral("ODBC数据源:"), this);
    auto* userLabel = new QLabel(QStringLiteral("用户名(U)："), this);
    auto* pwdLabel = new QLabel(QStringLiteral("口令(P)："), this);
    odbcLabel->setBuddy(ComboBox_odbc);
    userLabel->setBuddy(Edit_user);
    pwdLabel->setBuddy(Edit_pwd);
    fields->addWidget(odbcLabel, 0, 0);
    fields->addWidget(ComboBox_odbc, 0, 1);
    fields->addWidget(userLabel, 1, 0);
    fields->addWidget(Edit_user, 1, 1);
    fields->addWidget(pwdLabel, 2, 0);
    fields->addWidget(Edit_pwd, 2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(ImageLists::ConnectDialogPicture().pixmap(48, 48));
    auto* body = new QHBoxLayout;
    body->addWidget(picture, 0, Qt::AlignTop);
    body->addSpacing(8);
    body->addLayout(fields, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Separator(this));
    layout->addLayout(body);
    layout->addWidget(Separator(this));
    Label_connecting = new QLabel(this);
    Label_connecting->setObjectName(QStringLiteral("Label_connecting"));
    Label_connecting->hide();
    layout->addWidget(Label_connecting);
    layout->addLayout(buttons);

    setTabOrder(ComboBox_odbc, Edit_user);
    setTabOrder(Edit_user, Edit_pwd);
    setTabOrder(Edit_pwd, btnOK);
    setTabOrder(btnOK, btnCancel);

    ComboBox_odbc->installEventFilter(this);
    // An editable combo box gets its typing in its line edit, so the filter goes on both to catch
    // Enter.
    if (ComboBox_odbc->lineEdit()) ComboBox_odbc->lineEdit()->installEventFilter(this);
    Edit_user->installEventFilter(this);
    Edit_pwd->installEventFilter(this);
    connect(btnOK, &QPushButton::clicked, this, &Tfrm_connect::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &Tfrm_connect::btnCancelClick);
}

void Tfrm_connect::FormCreate()
{
    // Without the ODBC library or an environment the dialog can neither list nor log in, so its
    // buttons are disabled; it can still be closed through reject.
    if (ODBCIntf::LoadODBC(ODBCIntf::DefaultLibraryName) && ODBCIntf::SQLAllocEnv(&hEnv) == SQL_SUCCESS) return;
    hEnv = SQL_NULL_HENV;
    DisableButtons();
}

void Tfrm_connect::DisableButtons()
{
    // Only the dialog's direct child buttons, which are OK and Cancel.
    for (QPushButton* b : findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly)) b->setEnabled(false);
}

void Tfrm_connect::FormDestroy() {}

void Tfrm_connect::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show the program causes, such as exec, reloads the list; a spontaneous show from the
    // window system does not.
    if (!event->spontaneous()) FormShow();
}

void Tfrm_connect::FormShow()
{
    // The list is rebuilt on each show and left with no current item. On success the listing's
    // environment is freed at once; after an error it is kept, and ReleaseTestHandles or the
    // destructor frees it.
    ComboBox_odbc->clear();
    StringList names;
    std::string error;
    U_pub::ListDataSources(hEnv, names, error);
    if (error.empty()) {
        for (const std::string& name : names) ComboBox_odbc->addItem(QString::fromStdString(name));
        ComboBox_odbc->setCurrentIndex(-1);
        if (ODBCIntf::LoadODBC(ODBCIntf::DefaultLibraryName) && hEnv != SQL_NULL_HENV) {
            ODBCIntf::SQLFreeEnv(hEnv);
            hEnv = SQL_NULL_HENV;
        }
    } else {
        Prompter::Current().Message(QString::fromStdString(error), windowTitle(), Prompter::Icon::Exclamation,
                                    Prompter::Ok);
    }
}

// Disconnects and frees the test connection, then frees the environment; each handle is set to
// null, so a second call frees nothing.
void Tfrm_connect::ReleaseTestHandles()
{
    if (hDbc != SQL_NULL_HDBC) {
        ODBCIntf::SQLDisconnect(hDbc);
        ODBCIntf::SQLFreeConnect(hDbc);
        hDbc = SQL_NULL_HDBC;
    }
    if (hEnv != SQL_NULL_HENV) {
        ODBCIntf::SQLFreeEnv(hEnv);
        hEnv = SQL_NULL_HENV;
    }
}

// Cancel alone stays enabled while connecting, so the user can give up; the label names the data
// source being tried.
void Tfrm_connect::ShowConnecting(bool connecting)
{
    for (QWidget* entry : {static_cast<QWidget*>(ComboBox_odbc), static_cast<QWidget*>(Edit_user),
                           static_cast<QWidget*>(Edit_pwd), static_cast<QWidget*>(btnOK)})
        entry->setEnabled(!connecting);
    Label_connecting->setText(connecting ? QStringLiteral("正在连接数据源“%1”……（按“取消”放弃）").arg(NewConnectionDSN)
                                         : QString());
    Label_connecting->setVisible(connecting);
}

void Tfrm_connect::btnOKClick()
{
    // One test login at a time: Enter in the password box while one connects starts none.
    if (attempt_) return;
    // The hourglass's destructor restores the cursor on every return, the early ones included.
    WaitCursor hourglass;
    NewConnectionUser = Edit_user->text();
    NewConnectionPassword = Edit_pwd->text();
    // The data source the user sees in the box, typed or chosen, is the one the login proves.
    NewConnectionDSN = ComboBox_odbc->currentText();

    // Without the ODBC library nothing is tried and the dialog stays open.
    if (!ODBCIntf::LoadODBC(ODBCIntf::DefaultLibraryName)) return;
    // An environment still kept from the listing goes first; the test login makes its own.
    ReleaseTestHandles();

    // The login connects, reads the DBMS name and disconnects on its own thread: a driver that
    // waits for a silent server or a locked file never holds up the dialog.
    auto dbmsName = std::make_shared<std::string>();
    ConnectionAttempt attempt(NewConnectionDSN, NewConnectionUser, NewConnectionPassword,
                              [dbmsName](SQLHENV& env, SQLHDBC& dbc) {
                                  std::string error;
                                  bool flag = false;
                                  U_pub::GetDBMSName(dbc, error, flag, *dbmsName);
                                  QueryWindowConnection::Close(env, dbc);
                              });
    // attempt_ points at this local attempt only while Wait runs; btnCancelClick uses it then to
    // give the attempt up, and the check at the top refuses a second attempt.
    attempt_ = &attempt;
    ShowConnecting(true);
    const ConnectionAttempt::Result result = attempt.Wait();
    attempt_ = nullptr;
    ShowConnecting(false);

    switch (result.Status) {
    case ConnectionAttempt::Outcome::Connected:
        hourglass.Restore();
        // The DBMS name becomes NewConnectionKey, and ConnectionKey combines it with the data
        // source, user and password.
        NewConnectionKey = QString::fromStdString(*dbmsName);
        ConnectionKey = ConnectionKey::Build(NewConnectionKey, NewConnectionDSN, NewConnectionUser, NewConnectionPassword);
        done(mrOk);
        return;
    case ConnectionAttempt::Outcome::GivenUp:
        // The user's own way out: the entries stay as typed for another try.
        Edit_pwd->setFocus();
        return;
    case ConnectionAttempt::Outcome::Failed:
    case ConnectionAttempt::Outcome::TimedOut:
        break;
    }
    // On failure or time-out the attempt's message is shown and all four connection fields are
    // cleared, while the boxes keep their text.
    Prompter::Current().Message(result.Message, windowTitle(), Prompter::Icon::Exclamation, Prompter::Ok);
    NewConnectionKey.clear();
    NewConnectionUser.clear();
    NewConnectionPassword.clear();
    NewConnectionDSN.clear();
    hourglass.Restore();
}

// During a test login Cancel only gives it up and the dialog stays open; otherwise the dialog
// closes with mrCancel.
void Tfrm_connect::btnCancelClick()
{
    if (attempt_) {
        attempt_->GiveUp();
        return;
    }
    done(mrCancel);
}

// Escape and the title-bar close take the same path, so during a login they give it up instead of
// closing.
void Tfrm_connect::reject() { btnCancelClick(); }

void Tfrm_connect::ComboBox_odbcKeyDown(int key)
{
    if (IsEnter(key)) Edit_user->setFocus();
}

void Tfrm_connect::Edit_userKeyDown(int key)
{
    if (IsEnter(key)) Edit_pwd->setFocus();
}

void Tfrm_connect::Edit_pwdKeyDown(int key)
{
    // Enter in the password box tries the login, as OK does.
    if (IsEnter(key)) btnOKClick();
}

// Acts on Enter only: in the data source box or its line edit it moves to the user box, in the
// user box to the password box, in the password box it starts the login, and on a button it clicks
// that button; each of these is consumed. Other keys and other watched objects go to the base
// filter.
bool Tfrm_connect::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (IsEnter(key)) {
            if (watched == ComboBox_odbc || (ComboBox_odbc->lineEdit() && watched == ComboBox_odbc->lineEdit()))
                ComboBox_odbcKeyDown(key);
            else if (watched == Edit_user)
                Edit_userKeyDown(key);
            else if (watched == Edit_pwd)
                Edit_pwdKeyDown(key);
            else if (watched == btnOK || watched == btnCancel)
                static_cast<QPushButton*>(watched)->click();
            else
                return QDialog::eventFilter(watched, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
