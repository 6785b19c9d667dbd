/*
 * Reuses the installation page's progress display for a removal. FormCreate builds the
 * InstallationRemoval object, counts its steps and takes the installed and link folders from its
 * record, so it must run before any other member here that reads removal_. Unstall first refuses
 * when only the system's record holds an installation. Otherwise it takes the record lock, rereads
 * the record and removes with one progress step per item. It then releases the lock, reports what
 * stayed, thanks the user and ends the program.
 */
#include "Tfrm_unstall.h"

#include "InstallProgress.h"
#include "InstallerGlobals.h"
#include "PageSwitch.h"
#include "RecordLock.h"
#include "TfrmStep2B.h"
#include "WizardTermination.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace InstallerGlobals;

Tfrm_unstall* frm_unstall = nullptr;

Tfrm_unstall::Tfrm_unstall(QWidget* parent) : TfrmStep6(parent)
{
    Label2->setText(QStringLiteral("安装程序正在卸载Tarnvale"));
    btn_back->setEnabled(true);
    btn_back->show();
    btn_cancel->setEnabled(true);
    btn_cancel->show();
    btn_next->setText(QStringLiteral("&Unstall"));
}

Tfrm_unstall::~Tfrm_unstall() = default;

int Tfrm_unstall::CountRemovalItems()
{
    // Each call replaces removal_ with one built from the current environment, dropping whatever
    // an earlier object had read.
    removal_ = std::make_unique<InstallationRemoval>(Environment);
    return removal_->CountRemovalItems();
}

QStringList Tfrm_unstall::RemoveInstalledFiles(RecordLock* lock)
{
    // The callback runs once per removed item; it goes through the overridden UpdateProgress, so
    // the bar is measured against RemovalItemTotal and not the installation total.
    return removal_->RemoveInstalledFiles(
        [this] {
            ++ItemsDone;
            UpdateProgress();
        },
        lock);
}

QString Tfrm_unstall::InstallationOfOtherRights() const
{
    // No other installation is reported in three cases: this account has its own record, no system
    // folder is known, or the system folder is this process's own, in which case both reads would
    // be the same record.
    if (removal_->Record().Present || Environment.SystemRegistryFolder.isEmpty() ||
        Environment.SystemRegistryFolder == Environment.RegistryFolder)
        return {};
    const InstallationRecord::Contents system = InstallationRecord(RegistryStore(Environment.SystemRegistryFolder)).Read();
    if (!system.Present) return {};
    // A system record without a path still counts: the text then names the hive file, so an
    // installation that is there never comes back as empty.
    if (!system.Path.isEmpty()) return system.Path;
    return QStringLiteral("安装记录 %1 中记载的位置")
        .arg(RegistryStore(Environment.SystemRegistryFolder).HiveFile(InstallationRecord::Hive));
}

void Tfrm_unstall::FormCreate()
{
    setWindowTitle(QStringLiteral("卸载    Tarnvale ") + ProductVersion);
    RemovalItemTotal = CountRemovalItems();
    // Zero width, so the blue box starts as an empty bar over the white one.
    Edit_progress->setGeometry(edit_1->x(), edit_1->y(), 0, edit_1->height());
    RemovalProgressPrefix = InstallProgress::PrefixOf(Edit_progress->text());
    InstallFolder = removal_->Record().Path;
    LinkFolder = removal_->Record().LinkDir;
}

void Tfrm_unstall::UpdateProgress() { ShowProgress(RemovalItemTotal, RemovalProgressPrefix); }

void Tfrm_unstall::btn_nextClick()
{
    // The system's installation is not this account's to remove: saying nothing is installed would
    // be wrong.
    if (const QString elsewhere = InstallationOfOtherRights(); !elsewhere.isEmpty()) {
        Message(QStringLiteral("Tarnvale 安装在 %1，这次安装是以系统管理员（root）的权限进行的，卸载也需要同样的权限。"
                               "\n\n请以 root 身份运行安装程序进行卸载。")
                    .arg(elsewhere),
                WizardTitle, Prompter::Icon::Exclamation, Prompter::Ok);
        btn_next->setEnabled(false);
        WizardTermination::Request();
        return;
    }
    // The record is this removal's until it ends, and is read again under that hold: another wizard
    // may have installed or removed since the page was shown.
    RecordLock lock(Environment.Registry());
    // Busy leaves the page as it is with Unstall still enabled, so the user can try again once the
    // other wizard lets go.
    if (lock.Take(RecordLockWaitMs, false) == RecordLock::Outcome::Busy) {
        Message(RecordBusyText, WizardTitle, Prompter::Icon::Exclamation, Prompter::Ok);
        return;
    }
    // When another wizard changed the record, the total and both folders are refreshed before the
    // bar starts; otherwise the steps would be counted against the old record.
    if (removal_->ReadAgain()) {
        Message(QStringLiteral("安装记录在本页打开之后已被另一个安装程序改变，卸载将按照安装记录现在的内容进行。"), WizardTitle,
                Prompter::Icon::Information, Prompter::Ok);
        RemovalItemTotal = removal_->CountRemovalItems();
        InstallFolder = removal_->Record().Path;
        LinkFolder = removal_->Record().LinkDir;
    }
    StartProgress();
    const QStringList stayed = RemoveInstalledFiles(&lock);
    // Released before any dialog, so the record is not held while the user reads the messages.
    lock.Release();
    if (!stayed.isEmpty()) {
        QString text = QStringLiteral("下列文件或文件夹没有删除：\n\n") + stayed.join(u'\n');
        if (removal_->LeftUnproven())
            text += QStringLiteral("\n\n安装记录中没有记载其中一些文件的大小和校验值（记录是较早的安装程序写的，或被改动过），"
                                   "无法确认它们是安装程序写入的，所以没有删除；如果它们确实是 Tarnvale 的文件，请手动删除。");
        // Checked after the release: a record still present means the remaining entries were kept,
        // so a later removal can retry them.
        if (InstallationRecord(Environment.Registry()).Exists())
            text += QStringLiteral("\n\n安装记录中仍保留着这些文件和文件夹，排除原因后再次卸载即可将它们删除。");
        Message(text, WizardTitle, Prompter::Icon::Information, Prompter::Ok);
    }
    Message(QStringLiteral("非常感谢您使用Tarnvale！"), WizardTitle, Prompter::Icon::Information, Prompter::Ok);
    btn_next->setEnabled(false);
    WizardTermination::Request();
}

void Tfrm_unstall::btn_backClick() { SwitchPage(this, frmStep2B); }

void Tfrm_unstall::btn_cancelClick()
{
    // Unstall is disabled only once the removal ended or was refused, so cancelling then ends the
    // program without asking.
    if (!btn_next->isEnabled()) {
        WizardTermination::Request();
        return;
    }
    AskToQuit(QStringLiteral("退出 Tarnvale 卸载？"));
}
