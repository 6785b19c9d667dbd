/*
 * Runs the installation page. FormCreate fixes the item total. The Install click takes the record
 * lock, makes sure the record names the installation folder, then runs InstallationRun with this
 * page as its observer, so each finished item advances a two-box progress bar. Failures end in one
 * message listing what could not be installed and what was, with the page left open; success
 * thanks the user and asks the wizard to end.
 */
#include "TfrmStep6.h"

#include "CaptionRule.h"
#include "FolderLevels.h"
#include "InstallProgress.h"
#include "InstallationRecord.h"
#include "InstallerGlobals.h"
#include "RecordLock.h"
#include "SystemText.h"
#include "WizardTermination.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QThread>

using namespace InstallerGlobals;

TfrmStep6* frmStep6 = nullptr;

namespace {

// Both boxes share one geometry: the blue one lies over the white one and its width is the bar.
// Colours are set for the disabled group too because the boxes stay disabled; they stay hidden
// until StartProgress.
QLineEdit* ProgressBox(QWidget* parent, const char* name, const QColor& background, const QColor& text)
{
    auto* box = new QLineEdit(InstallProgress::InitialText(), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(32, 179, 529, 28);
    QFont font(QStringLiteral("MS Sans Serif"), 12);
    font.setBold(true);
    box->setFont(font);
    QPalette palette = box->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Text, text);
    }
    box->setPalette(palette);
    box->setEnabled(false);
    box->hide();
    return box;
}

} // namespace

TfrmStep6::TfrmStep6(QWidget* parent) : TfrmParent2(parent)
{
    setWindowTitle(QStringLiteral("Tarnvale安装向导（第七步）"));
    Label2 = new QLabel(QStringLiteral("安装程序正在进行Tarnvale的安装"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(32, 88, 521, std::max(13, Label2->sizeHint().height()));
    edit_1 = ProgressBox(this, "edit_1", Qt::white, Qt::black);
    Edit_progress = ProgressBox(this, "Edit_progress", Qt::blue, Qt::white);
    btn_next->setText(QStringLiteral("&Install"));
    btn_back->hide();
    btn_back->setEnabled(false);
    btn_cancel->setText(QStringLiteral("&Exit"));
    btn_cancel->hide();
    btn_cancel->setEnabled(false);

    connect(btn_next, &QPushButton::clicked, this, [this] { btn_nextClick(); });
    connect(btn_back, &QPushButton::clicked, this, [this] { btn_backClick(); });
    connect(btn_cancel, &QPushButton::clicked, this, [this] { btn_cancelClick(); });
}

void TfrmStep6::FormCreate()
{
    btn_cancel->setEnabled(false);
    setWindowTitle(InsertVersionIntoCaption(windowTitle()));
    // The total comes from the source folder's contents once, when the page is created.
    InstallItemTotal = InstallationRun::CountInstallItems(SourceFolder);
    // The bar starts at width zero on top of edit_1.
    Edit_progress->setGeometry(edit_1->x(), edit_1->y(), 0, edit_1->height());
    ProgressPrefix = InstallProgress::PrefixOf(Edit_progress->text());
    // Where the shortcut goes must be known before anything is installed.
    if (Environment.ApplicationsFolder.isEmpty())
        Message(QStringLiteral("无法获得注册表信息，请联系软件提供商！"), windowTitle(), Prompter::Icon::Exclamation,
                Prompter::Ok);
}

void TfrmStep6::ShowProgress(int total, const QString& prefix)
{
    Edit_progress->setText(InstallProgress::Text(prefix, ItemsDone, total));
    edit_1->setText(Edit_progress->text());
    Edit_progress->resize(InstallProgress::BarWidth(edit_1->width(), ItemsDone, total), edit_1->height());
    // Painted at once: the run happens inside the click handler, so no turn of the event loop
    // would paint the boxes before it ends.
    edit_1->repaint();
    Edit_progress->repaint();
}

void TfrmStep6::UpdateProgress() { ShowProgress(InstallItemTotal, ProgressPrefix); }

void TfrmStep6::StartProgress()
{
    ItemsDone = 0;
    edit_1->show();
    Edit_progress->show();
    UpdateProgress();
}

void TfrmStep6::Step()
{
    ++ItemsDone;
    UpdateProgress();
    // Each item pauses 10 ms, about 0.12 s for a 12-item installation.
    QThread::msleep(10);
}

void TfrmStep6::ItemDone() { Step(); }

void TfrmStep6::FilesMissing() { Message(FilesMissingText, WizardTitle, Prompter::Icon::Exclamation, Prompter::Ok); }

void TfrmStep6::LinkFolderNotRecorded()
{
    Message(RegistryFailedText, WizardTitle, Prompter::Icon::Exclamation, Prompter::Ok);
}

namespace {

// The installation folder as the folder page's label showed it: without the slash appended since.
QString LabelFolder(const QString& folder)
{
    // Example: "/opt/T/" becomes "/opt/T", while "/" stays "/"; the record's path is compared in
    // this form.
    return folder.size() > 1 && folder.endsWith(u'/') ? folder.chopped(1) : folder;
}

// What was put in place, folder by folder, for the user who cannot be thanked for a whole installation.
QString InstalledWhere(const QStringList& files)
{
    QMap<QString, QStringList> byFolder;
    // order keeps folders as first met, since QMap alone would list them sorted. Example: /a/x,
    // /b/y, /a/z give "/a：x、z" and then "/b：y".
    QStringList order;
    for (const QString& file : files) {
        const QFileInfo info(file);
        if (!byFolder.contains(info.path())) order.append(info.path());
        byFolder[info.path()].append(info.fileName());
    }
    QStringList lines;
    for (const QString& folder : order) lines << folder + QStringLiteral("：") + byFolder.value(folder).join(QStringLiteral("、"));
    return lines.join(u'\n');
}

} // namespace

bool TfrmStep6::RecordHoldsInstallation(const QStringList& registryLevels)
{
    const QString path = LabelFolder(InstallFolder);
    InstallationRecord record(Environment.Registry());
    const InstallationRecord::Contents contents = record.Read();
    // A record already naming this folder is kept; only names that differ are written again.
    if (contents.Present && contents.Path == path) {
        // The user page could not write them then: the names typed there are kept now.
        if (contents.User != UserName || contents.Company != CompanyName) record.WriteUser(UserName, CompanyName);
        return true;
    }
    // The folder page could not write the record: once more, with the folder made anew.
    QStringList created = registryLevels;
    QString error;
    QStringList made;
    if (!CreateFolderLevels(path, &made, &error)) {
        Message(QStringLiteral("不能创建目录") + path + QStringLiteral("（") + error + QStringLiteral("），没有复制任何文件。"),
                WizardTitle, Prompter::Icon::Error, Prompter::Ok);
        return false;
    }
    created += made;
    // The registry's folder levels made by the lock go into the record together with those of the
    // installation folder.
    if (record.Replace(ProductVersion, path, created, &error)) {
        // User and company are read by nothing: without them the installation can still be removed.
        record.WriteUser(UserName, CompanyName);
        return true;
    }
    // Only the levels made in this call are removed; the registry levels are left to the caller.
    RemoveEmptyFolders(made);
    Message(RegistryFailedText + QStringLiteral("\n\n无法写入安装记录（%1）。卸载时只会删除安装记录中列出的文件，"
                                                "因此没有复制任何文件。请排除故障后再点击 Install。")
                                     .arg(SystemText::InChinese(error)),
            WizardTitle, Prompter::Icon::Exclamation, Prompter::Ok);
    return false;
}

void TfrmStep6::btn_nextClick()
{
    // InstallationRun joins names straight onto this folder, so it needs the slash; LabelFolder
    // strips it again for the record.
    InstallFolder = WithTrailingSlash(InstallFolder);
    // The record is this installation's until it ends: no removal can take it away meanwhile.
    RecordLock lock(Environment.Registry());
    // makeFolder true: a missing registry folder is made so a lock file can exist; NoLockFile does
    // not stop the installation.
    if (lock.Take(RecordLockWaitMs, true) == RecordLock::Outcome::Busy) {
        Message(RecordBusyText, WizardTitle, Prompter::Icon::Exclamation, Prompter::Ok);
        return;
    }
    // Nothing is copied that the removal could not find through the record.
    if (!RecordHoldsInstallation(lock.CreatedLevels())) {
        // Release deletes the lock file first, which lets the registry levels it lived in be
        // removed as empty folders.
        lock.Release();
        RemoveEmptyFolders(lock.CreatedLevels());
        return;
    }
    StartProgress();
    InstallationRun run(Environment, SourceFolder, InstallFolder);
    const QList<InstallationRun::Failure> failures = run.Run(*this);
    if (!failures.isEmpty()) {
        QStringList lines;
        for (const InstallationRun::Failure& failure : failures) lines << failure.What + QStringLiteral("：") + failure.Reason;
        QString text = QStringLiteral("Tarnvale 没有安装完整，下列文件未能安装：\n\n") + lines.join(u'\n');
        // The files already placed are recorded, so the message lists them as ones the removal
        // will delete.
        if (!run.Installed().isEmpty())
            text += QStringLiteral("\n\n已经安装的文件（卸载时会删除）：\n") + InstalledWhere(run.Installed());
        Message(text, WizardTitle, Prompter::Icon::Exclamation, Prompter::Ok);
        // The page stays with Install enabled for another try; the lock is let go as the object
        // goes.
        return;
    }
    Message(QStringLiteral("非常感谢您使用 Tarnvale！"), WizardTitle, Prompter::Icon::Information, Prompter::Ok);
    btn_next->setEnabled(false);
    WizardTermination::Request();
}
