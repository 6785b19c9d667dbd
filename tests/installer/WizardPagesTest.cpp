// The wizard's pages under the offscreen platform: the sequence forward and back with the
// buttons' states and captions, the folder choice and its checks, the messages, the installation
// page's progress and the removal page.
#include "InstallProgress.h"
#include "ImmutableFolder.h"
#include "InstallationRemoval.h"
#include "RegistryStore.h"
#include "SystemText.h"
#include "WizardTestSupport.h"

#include <QApplication>
#include <QAbstractButton>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <memory>

#include <unistd.h>

using namespace InstallerTest;

namespace {

// The same fourteen-blank gap that the caption rule inserts.
const QString Fourteen(14, u' ');

// The expected window caption for a step: the versioned name, the gap, and the step's words in
// full-width parentheses.
QString Caption(const char* step) { return "Tarnvale 6.04" + Fourteen + "安装向导（" + QString::fromUtf8(step) + "）"; }

// Expected visibility and enabled state of one button.
struct ButtonState {
    bool Visible, Enabled;
};

// Checks the back, next and cancel buttons of any page passed as TfrmParent against the expected
// states.
void ExpectButtons(TfrmParent* page, ButtonState back, ButtonState next, ButtonState cancel)
{
    EXPECT_EQ(page->btn_back->isVisible(), back.Visible);
    EXPECT_EQ(page->btn_back->isEnabled(), back.Enabled);
    EXPECT_EQ(page->btn_next->isVisible(), next.Visible);
    EXPECT_EQ(page->btn_next->isEnabled(), next.Enabled);
    EXPECT_EQ(page->btn_cancel->isVisible(), cancel.Visible);
    EXPECT_EQ(page->btn_cancel->isEnabled(), cancel.Enabled);
}

// Four shorthands: shown and enabled, shown but disabled, hidden and disabled, and hidden but
// enabled.
constexpr ButtonState On{true, true};
constexpr ButtonState Off{true, false};
constexpr ButtonState Hidden{false, false};
constexpr ButtonState HiddenOn{false, true};

// The widget that Tab moves to from widget.
QWidget* NextTabStop(QWidget* widget)
{
    // Walks the focus chain until it comes back to the starting widget. Visibility is judged
    // against the window rather than the screen. If no widget qualifies, the loop ends and the
    // function returns nullptr.
    for (QWidget* next = widget->nextInFocusChain(); next != widget; next = next->nextInFocusChain())
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(widget->window()) && next->isEnabled()) return next;
    return nullptr;
}

// The heading's point size and weight, and the largest size anywhere else in the box.
void ExpectWelcomeText(QTextEdit* edit)
{
    // The heading is found by its text; ASSERT stops this helper if the heading is absent.
    const QTextCursor heading = edit->document()->find(TfrmStep1::Heading);
    ASSERT_FALSE(heading.isNull());
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // A fragment counts as part of the heading when it starts inside the found range.
            // Heading fragments must be 12 pt and bold, and all others 9 pt and not bold.
            const bool inHeading = f.position() >= heading.selectionStart() && f.position() < heading.selectionEnd();
            SCOPED_TRACE(f.text().toStdString());
            EXPECT_EQ(f.charFormat().fontPointSize(), inHeading ? 12 : 9);
            EXPECT_EQ(f.charFormat().fontWeight() >= QFont::Bold, inHeading);
        }
    // After the text is set, no part of it may be left selected.
    EXPECT_FALSE(edit->textCursor().hasSelection());
}

TEST_F(WizardTest, TheWelcomePageShowsItsTextAndLeadsToTheAgreement)
{
    Start();
    EXPECT_EQ(Shown(), frmStep1);
    EXPECT_EQ(frmStep1->windowTitle(), Caption("第一步"));
    // The page has a fixed size, and the Next button a fixed geometry.
    EXPECT_EQ(frmStep1->size(), QSize(589, 397));
    ExpectButtons(frmStep1, Off, On, On);
    // '&' marks a mnemonic letter; Next has none.
    EXPECT_EQ(frmStep1->btn_back->text(), "< &Back");
    EXPECT_EQ(frmStep1->btn_next->text(), "Next >");
    EXPECT_EQ(frmStep1->btn_cancel->text(), "&Cancel");
    EXPECT_EQ(frmStep1->btn_next->geometry(), QRect(408, 360, 75, 25));
    EXPECT_FALSE(frmStep1->RichEdit1->isEnabled());
    EXPECT_EQ(frmStep1->RichEdit1->toPlainText().split('\n').size(), 9);
    EXPECT_EQ(frmStep1->RichEdit1->toPlainText().split('\n')[3], QString(11, u' ') + TfrmStep1::Heading);
    ExpectWelcomeText(frmStep1->RichEdit1);
    // Start stores the source folder globally, with a trailing slash.
    EXPECT_EQ(InstallerGlobals::SourceFolder, places.Environment.SourceFolder + "/");

    Click(frmStep1->btn_next);
    EXPECT_EQ(Shown(), frmStep2);
    Click(frmStep2->btn_back);
    EXPECT_EQ(Shown(), frmStep1);
    // The heading's formatting must survive leaving the page and coming back.
    ExpectWelcomeText(frmStep1->RichEdit1);
}

TEST_F(WizardTest, TheAgreementMustBeAcceptedAndOncePassedTheWelcomePageIsNotReachedAgain)
{
    Start();
    Click(frmStep1->btn_next);
    EXPECT_EQ(frmStep2->windowTitle(), Caption("第二步"));
    ExpectButtons(frmStep2, On, Off, On);
    // "Do not agree" is selected at first, which keeps Next disabled.
    EXPECT_TRUE(frmStep2->RadioButton_unagree->isChecked());
    EXPECT_FALSE(frmStep2->RadioButton_agree->isChecked());
    const QString agreement = frmStep2->Memo1->toPlainText();
    // The agreement text starts with thirty-three blanks and the title, and it must contain each
    // numbered section and the rights-holder line.
    EXPECT_TRUE(agreement.startsWith(QString(33, u' ') + "软件许可协议"));
    for (const char* section : {"一、知识产权", "二、使用许可的范围", "三、使用条件", "四、责任与免责声明", "五、其他条款", "权利人："})
        EXPECT_TRUE(agreement.contains(QString::fromUtf8(section))) << section;
    EXPECT_EQ(frmStep2->Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);

    // Next follows the agreement choice both ways.
    Click(frmStep2->RadioButton_agree);
    EXPECT_TRUE(frmStep2->btn_next->isEnabled());
    Click(frmStep2->RadioButton_unagree);
    EXPECT_FALSE(frmStep2->btn_next->isEnabled());
    Click(frmStep2->RadioButton_agree);
    Click(frmStep2->btn_next);
    EXPECT_EQ(Shown(), frmStep2B);
    EXPECT_EQ(frmStep2B->windowTitle(), Caption("第三步"));
    // On the choice page, cancel is hidden but enabled, and install is selected by default.
    ExpectButtons(frmStep2B, On, On, HiddenOn);
    EXPECT_TRUE(frmStep2B->rb_Instal->isChecked());
    EXPECT_FALSE(frmStep2B->rb_unstall->isChecked());

    // Going back shows the same agreement window with its choice kept. Back is now disabled there,
    // so the welcome page cannot be reached again.
    TfrmStep2* agreementPage = frmStep2;
    Click(frmStep2B->btn_back);
    EXPECT_EQ(Shown(), frmStep2);
    EXPECT_EQ(frmStep2, agreementPage) << "the same window";
    EXPECT_TRUE(frmStep2->RadioButton_agree->isChecked());
    ExpectButtons(frmStep2, Off, On, On);
}

TEST_F(WizardTest, TheChoiceLeadsToTheFolderPageOrTheRemovalPageAndBack)
{
    ToChoicePage();
    // The two radio buttons exclude each other; each choice leads to its own page, and back
    // returns to the choice.
    Click(frmStep2B->rb_unstall);
    EXPECT_FALSE(frmStep2B->rb_Instal->isChecked());
    Click(frmStep2B->btn_next);
    EXPECT_EQ(Shown(), frm_unstall);
    Click(frm_unstall->btn_back);
    EXPECT_EQ(Shown(), frmStep2B);
    Click(frmStep2B->rb_Instal);
    EXPECT_FALSE(frmStep2B->rb_unstall->isChecked());
    Click(frmStep2B->btn_next);
    EXPECT_EQ(Shown(), frmStep5);
    EXPECT_EQ(frmStep5->windowTitle(), Caption("第四步"));
    ExpectButtons(frmStep5, On, On, On);
    EXPECT_EQ(frmStep5->GroupBox1->title(), "安装位置");
    // The label starts with the environment's default install folder.
    EXPECT_EQ(frmStep5->Label_installDir->text(), places.Environment.DefaultInstallFolder);
}

TEST_F(WizardTest, AChosenFolderIsShownAndStaysWhenThePageIsVisitedAgain)
{
    ToFolderPage();
    // Makes the next folder request end without a choice.
    chooser.Cancel();
    Click(frmStep5->BtnBrowDir);
    ASSERT_EQ(chooser.Requests.size(), 1u);
    EXPECT_EQ(chooser.Requests[0].Title, "请选择操作目录");
    EXPECT_EQ(chooser.Requests[0].Kind, FileChooser::Mode::Folder);
    // The default folder does not exist yet, so the dialog opens at the nearest existing folder
    // above it: the root of the test places.
    EXPECT_EQ(chooser.Requests[0].Folder, places.Root()) << "the nearest folder that exists";
    EXPECT_EQ(frmStep5->Label_installDir->text(), places.Environment.DefaultInstallFolder) << "no choice, no change";

    const QString chosen = places.Root() + QStringLiteral("/my apps/Tarnvale");
    // A chosen folder given with a trailing slash is shown without it.
    chooser.Accept(chosen + "/");
    Click(frmStep5->BtnBrowDir);
    EXPECT_EQ(frmStep5->Label_installDir->text(), chosen);
    // Leaving the page and coming back shows the same page object, still holding the chosen
    // folder.
    TfrmStep5* folderPage = frmStep5;
    Click(frmStep5->btn_back);
    Click(frmStep2B->btn_next);
    EXPECT_EQ(frmStep5, folderPage);
    EXPECT_EQ(frmStep5->Label_installDir->text(), chosen);
}

TEST_F(WizardTest, GoingOnFromTheFolderPageMakesTheFolderAndTheRecord)
{
    ToFolderPage();
    // Next creates the install folder with every missing parent, writes the record and moves on
    // without any prompt.
    Click(frmStep5->btn_next);
    EXPECT_EQ(Shown(), frmStep4);
    EXPECT_TRUE(prompter.Prompts.empty());
    EXPECT_TRUE(QFileInfo(places.Environment.DefaultInstallFolder).isDir());
    // Once the record is written, back and cancel on the folder page are disabled.
    EXPECT_FALSE(frmStep5->btn_back->isEnabled());
    EXPECT_FALSE(frmStep5->btn_cancel->isEnabled());
    const InstallationRecord::Contents record = places.Record().Read();
    EXPECT_EQ(record.Version, "6.04");
    EXPECT_EQ(record.Path, places.Environment.DefaultInstallFolder) << "as the label shows it";
    // The record lists the registry folder and then each folder the step made, from the outermost
    // one down to the install folder.
    EXPECT_EQ(record.Folders, (QStringList{places.Environment.RegistryFolder, places.Root() + "/Program Files", places.Root() + "/Program Files/Corvane",
                                            places.Root() + "/Program Files/Corvane/Tarnvale",
                                            places.Environment.DefaultInstallFolder}));
    // The global install folder is kept with a trailing slash.
    EXPECT_EQ(InstallerGlobals::InstallFolder, places.Environment.DefaultInstallFolder + "/");

    EXPECT_EQ(frmStep4->windowTitle(), Caption("第六步"));
    // On the user page, back and cancel are hidden.
    ExpectButtons(frmStep4, Hidden, On, Hidden);
    EXPECT_EQ(frmStep4->Label2->text(), "姓名：");
    EXPECT_EQ(frmStep4->Label3->text(), "单位名称：");
    EXPECT_EQ(frmStep4->Edit_user->geometry(), QRect(51, 150, 489, 21));
    // Tab moves from the name field to the company field and then to Next.
    EXPECT_EQ(NextTabStop(frmStep4->Edit_user), frmStep4->Edit_company);
    EXPECT_EQ(NextTabStop(frmStep4->Edit_company), frmStep4->btn_next);
}

TEST_F(WizardTest, TheUserPageWritesUserAndCompanyEvenWhenTheCompanyIsEmpty)
{
    ToUserPage();
    frmStep4->Edit_user->insert(QStringLiteral("张伟"));
    EXPECT_TRUE(frmStep4->btn_next->isEnabled());
    Click(frmStep4->btn_next);
    EXPECT_EQ(Shown(), frmStep6);
    const InstallationRecord::Contents record = places.Record().Read();
    EXPECT_EQ(record.User, "张伟");
    // An empty company is still written, as an empty string.
    EXPECT_EQ(record.Company, "");
    EXPECT_EQ(InstallerGlobals::UserName, "张伟");
    EXPECT_TRUE(prompter.Prompts.empty());
}

TEST_F(WizardTest, AnEarlierInstallationInTheFolderIsPointedOutAndYesStaysOnThePage)
{
    // An installed program and a record of version 6.03 stand for an earlier installation.
    QDir().mkpath(places.Environment.DefaultInstallFolder);
    Write(places.Installed(QStringLiteral("Tarnvale")), "installed before", 0755);
    ASSERT_TRUE(places.Record().Replace(QStringLiteral("6.03"), QStringLiteral("/earlier"), {}));
    ToFolderPage();
    // Yes follows the message's advice to remove the earlier installation first, so the wizard
    // stays on the folder page and the record keeps 6.03.
    prompter.Answers = {Prompter::Yes};
    Click(frmStep5->btn_next);
    ASSERT_EQ(prompter.Prompts.size(), 1u);
    EXPECT_EQ(prompter.Prompts[0].Text, "前期已经过 Tarnvale，建议先进行卸载！\n\n点击  'Y' 卸载 ， 继续安装请点击 'N'");
    EXPECT_EQ(prompter.Prompts[0].Caption, "Tarnvale安装向导");
    EXPECT_EQ(prompter.Prompts[0].Icon, Prompter::Icon::Information);
    EXPECT_EQ(prompter.Prompts[0].Buttons, Prompter::Yes | Prompter::No);
    EXPECT_EQ(Shown(), frmStep5);
    ExpectButtons(frmStep5, On, On, On);
    EXPECT_EQ(places.Record().Read().Version, "6.03") << "the record is untouched";

    // The question is asked again on the next click. No then goes on and rewrites the record with
    // 6.04.
    prompter.Answers = {Prompter::No};
    Click(frmStep5->btn_next);
    EXPECT_EQ(prompter.Prompts.size(), 2u);
    EXPECT_EQ(Shown(), frmStep4);
    EXPECT_EQ(places.Record().Read().Version, "6.04");
}

TEST_F(WizardTest, TheEarlierInstallationQuestionInItsRealBoxTakesNoEscOrCloseBoxAsAnAnswer)
{
    QDir().mkpath(places.Environment.DefaultInstallFolder);
    Write(places.Installed(QStringLiteral("Tarnvale")), "installed before", 0755);
    ASSERT_TRUE(places.Record().Replace(QStringLiteral("6.03"), QStringLiteral("/earlier"), {}));
    ToFolderPage();
    // With nullptr installed, questions appear in real message boxes.
    Prompter::Install(nullptr);
    bool upAfterEscAndClose = false;
    // Clicking Next blocks inside the box's own event loop, so a 20 ms timer polls for the modal
    // box and answers it from inside that loop.
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        answer.stop();
        // Neither Escape nor a close event may count as an answer: the box must still be visible
        // after both.
        QTest::keyClick(box, Qt::Key_Escape);
        QCloseEvent close;
        QCoreApplication::sendEvent(box, &close);
        // Lets the queued events run before visibility is checked.
        Settle();
        upAfterEscAndClose = box->isVisible();
        // No, the answer that continues, closes the box.
        box->button(QMessageBox::No)->click();
    });
    answer.start();
    Click(frmStep5->btn_next);
    // Puts the recording prompter back for the rest of the test.
    Prompter::Install(&prompter);
    EXPECT_TRUE(upAfterEscAndClose);
    EXPECT_EQ(Shown(), frmStep4) << "No goes on with the installation";
}

TEST_F(WizardTest, AFolderThatCannotBeMadeIsReportedAndTheWizardStays)
{
    // A plain file where a parent folder should be makes the install folder impossible to create.
    Write(places.Root() + QStringLiteral("/blocked"), "a file");
    ToFolderPage();
    chooser.Accept(places.Root() + QStringLiteral("/blocked/Tarnvale"));
    Click(frmStep5->BtnBrowDir);
    Click(frmStep5->btn_next);
    ASSERT_EQ(prompter.Prompts.size(), 1u);
    EXPECT_EQ(prompter.Prompts[0].Text, "不能创建目录" + places.Root() + "/blocked/Tarnvale");
    EXPECT_EQ(prompter.Prompts[0].Icon, Prompter::Icon::Error);
    EXPECT_EQ(Shown(), frmStep5);
    ExpectButtons(frmStep5, On, On, On);
    EXPECT_FALSE(places.Record().Exists());
    // The failure leaves the global install folder set to the chosen path, without a trailing
    // slash.
    EXPECT_EQ(InstallerGlobals::InstallFolder, places.Root() + "/blocked/Tarnvale");
}

TEST_F(WizardTest, ARecordThatCannotBeWrittenIsReportedAndNothingIsCopiedUntilItCanBe)
{
    const QSet<QString> before = places.Tree();
    const QString writable = places.Environment.RegistryFolder;
    // Points the registry at a folder that cannot be created, so writing the record fails.
    places.Environment.RegistryFolder = places.Medium(QStringLiteral("Install")) + QStringLiteral("/registry");
    ToFolderPage();
    // The first failure message carries the folder page's caption.
    const QString folderCaption = frmStep5->windowTitle();
    Click(frmStep5->btn_next);
    ASSERT_EQ(prompter.Prompts.size(), 1u);
    EXPECT_EQ(prompter.Prompts[0].Text, "注册失败，请联系软件提供商！");
    EXPECT_EQ(prompter.Prompts[0].Caption, folderCaption);
    EXPECT_EQ(prompter.Prompts[0].Icon, Prompter::Icon::Exclamation);
    EXPECT_EQ(prompter.Prompts[0].Buttons, Prompter::Ok);
    // The wizard still goes on to the user page, and the folders made for the installation are
    // removed again.
    EXPECT_EQ(Shown(), frmStep4);
    EXPECT_EQ(places.Tree(), before) << "the folders made for the installation went again with the record";
    frmStep4->Edit_user->insert(QStringLiteral("张伟"));
    Click(frmStep4->btn_next);
    ASSERT_EQ(prompter.Prompts.size(), 2u);
    EXPECT_EQ(prompter.Prompts[1].Text, "注册失败，请联系软件提供商！");
    // The same failure on the user page carries the wizard's own caption, and the wizard still
    // moves on.
    EXPECT_EQ(prompter.Prompts[1].Caption, "Tarnvale安装向导");
    EXPECT_EQ(Shown(), frmStep6);

    // The record still cannot be written: the user is told before anything is copied, and not thanked.
    Click(frmStep6->btn_next);
    QStringList texts = PromptTexts();
    ASSERT_EQ(texts.size(), 3) << texts.join('\n').toStdString();
    // Install reports that the record could not be written, gives the reason in full-width
    // parentheses, and says that nothing was copied.
    EXPECT_TRUE(texts[2].startsWith("注册失败，请联系软件提供商！\n\n无法写入安装记录（")) << texts[2].toStdString();
    EXPECT_TRUE(texts[2].contains("）。卸载时只会删除安装记录中列出的文件，因此没有复制任何文件。")) << texts[2].toStdString();
    // The text between the first full-width opening parenthesis and the next closing one must be
    // the reason: the registry folder could not be created.
    EXPECT_EQ(texts[2].section(u'（', 1).section(u'）', 0, 0), "不能创建文件夹 " + places.Environment.RegistryFolder)
        << "the reason in Chinese";
    // The progress box stays hidden, termination is not requested and Install stays enabled, so
    // the step can be retried.
    EXPECT_FALSE(frmStep6->edit_1->isVisible()) << "no installation started";
    EXPECT_FALSE(WizardTermination::Requested());
    EXPECT_TRUE(frmStep6->btn_next->isEnabled()) << "Install can be pressed again";
    EXPECT_EQ(places.Tree(), before) << "nothing copied, no folder made";

    // Once the registry can be written, Install writes the record and installs what the removal finds.
    places.Environment.RegistryFolder = writable;
    InstallerGlobals::Environment.RegistryFolder = writable;
    Click(frmStep6->btn_next);
    texts = PromptTexts();
    ASSERT_EQ(texts.size(), 4) << texts.join('\n').toStdString();
    EXPECT_EQ(texts[3], "非常感谢您使用 Tarnvale！");
    const InstallationRecord::Contents record = places.Record().Read();
    EXPECT_EQ(record.Path, places.Environment.DefaultInstallFolder);
    EXPECT_EQ(record.User, "张伟");
    // After the successful Install, removal must report nothing left over, and the tree returns to
    // its starting state.
    EXPECT_TRUE(InstallationRemoval(places.Environment).RemoveInstalledFiles([] {}).isEmpty());
    EXPECT_EQ(places.Tree(), before);
}

TEST_F(WizardTest, AFolderTheRecordCannotHoldOrTheRemovalWouldNotEmptyIsRefusedOnTheFolderPage)
{
    struct Case {
        const char* Name;
        QString Folder;
        QString Reason;
    };
    const QString home = places.Environment.HomeFolder;
    // The three refusal reasons: blanks at either end or a line break, a home or system folder or
    // one above them, and the root or a path that is not absolute.
    const QString blanks = QStringLiteral("目录名称的两端有空白或含有换行");
    const QString kept = QStringLiteral("是主目录、系统目录或它们的上级目录");
    const Case cases[] = {
        {"a blank at the end", places.Root() + QStringLiteral("/Tarnvale "), blanks},
        {"an ideographic blank at the end", places.Root() + QStringLiteral("/Tarnvale\u3000"), blanks},
        {"a line break", places.Root() + QStringLiteral("/Tarn\nvale"), blanks},
        {"the home folder", home, kept},
        {"the home folder spelt with a slash", home + QStringLiteral("/"), kept},
        {"a folder above the home folder", places.Root(), kept},
        {"a system folder", QStringLiteral("/usr/bin"), kept},
        {"the root", QStringLiteral("/"), QStringLiteral("不是绝对路径，或是根目录")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QSet<QString> before = places.Tree();
        ToFolderPage();
        chooser.Accept(c.Folder);
        Click(frmStep5->BtnBrowDir);
        // The label is also set to the exact text, because a chosen path comes back normalised (a
        // trailing slash is dropped, as seen above).
        frmStep5->Label_installDir->setText(c.Folder);
        // Clears the prompts left from reaching the page, so only the refusal is counted.
        prompter.Prompts.clear();
        Click(frmStep5->btn_next);
        ASSERT_EQ(prompter.Prompts.size(), 1u);
        // One word for a folder throughout the page's message.
        EXPECT_EQ(prompter.Prompts[0].Text, "不能安装到“" + c.Folder + "”：" + c.Reason + "。\n\n请点击“浏览”另选一个目录。");
        EXPECT_EQ(prompter.Prompts[0].Icon, Prompter::Icon::Exclamation);
        EXPECT_EQ(Shown(), frmStep5);
        ExpectButtons(frmStep5, On, On, On);
        EXPECT_FALSE(places.Record().Exists());
        // Nothing may have been created for a refused folder.
        EXPECT_EQ(places.Tree(), before) << "nothing made";
    }
}

// One page to cancel on: its name, how to reach it, how to cancel there, and the question
// expected.
struct CancelCase {
    const char* Page;
    std::function<TfrmParent*(WizardTest&)> Reach;
    std::function<void(TfrmParent*)> Cancel;
    const char* Question;
};

TEST_F(WizardTest, CancelAsksAndOnlyOkEndsTheProgram)
{
    // Presses the visible cancel button of a page.
    auto click = [](TfrmParent* page) { Click(page->btn_cancel); };
    // The choice and user pages hide their cancel button, so their cancel slot is called directly.
    // The question names install and removal before the choice, install on the folder and user
    // pages, and removal on the removal page.
    const CancelCase cases[] = {
        {"welcome", [](WizardTest& t) -> TfrmParent* { t.Start(); return frmStep1; }, click, "退出 Tarnvale 的安装/卸载？"},
        {"agreement", [](WizardTest& t) -> TfrmParent* { t.Start(); Click(frmStep1->btn_next); return frmStep2; }, click,
         "退出 Tarnvale 的安装/卸载？"},
        {"choice (hidden button)", [](WizardTest& t) -> TfrmParent* { t.ToChoicePage(); return frmStep2B; },
         [](TfrmParent*) { frmStep2B->btn_cancelClick(); }, "退出 Tarnvale 的安装/卸载？"},
        {"folder", [](WizardTest& t) -> TfrmParent* { t.ToFolderPage(); return frmStep5; }, click, "退出 Tarnvale 的安装？"},
        {"user (hidden button)", [](WizardTest& t) -> TfrmParent* { t.ToUserPage(); return frmStep4; },
         [](TfrmParent*) { frmStep4->btn_cancelClick(); }, "退出 Tarnvale 的安装？"},
        {"removal", [](WizardTest& t) -> TfrmParent* { t.ToRemovalPage(); return frm_unstall; }, click, "退出 Tarnvale 卸载？"},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.Page);
        TfrmParent* page = c.Reach(*this);
        prompter.Prompts.clear();
        // Cancel in the question keeps the page and ends nothing; Ok requests termination.
        prompter.Answers = {Prompter::Cancel};
        c.Cancel(page);
        ASSERT_EQ(prompter.Prompts.size(), 1u);
        EXPECT_EQ(prompter.Prompts[0].Text, QString::fromUtf8(c.Question));
        EXPECT_EQ(prompter.Prompts[0].Caption, "Tarnvale安装向导");
        EXPECT_EQ(prompter.Prompts[0].Icon, Prompter::Icon::Exclamation);
        EXPECT_EQ(prompter.Prompts[0].Buttons, Prompter::Ok | Prompter::Cancel);
        EXPECT_FALSE(WizardTermination::Requested());
        EXPECT_EQ(Shown(), page);
        prompter.Answers = {Prompter::Ok};
        c.Cancel(page);
        EXPECT_TRUE(WizardTermination::Requested());
    }
}

// The close box requests termination without asking; Start begins the wizard again for the second
// page.
TEST_F(WizardTest, TheCloseBoxOfAnyPageEndsTheProgram)
{
    Start();
    frmStep1->close();
    EXPECT_TRUE(WizardTermination::Requested());
    Start();
    Click(frmStep1->btn_next);
    frmStep2->close();
    EXPECT_TRUE(WizardTermination::Requested());
    EXPECT_TRUE(prompter.Prompts.empty()) << "the close box does not ask";
}

TEST_F(WizardTest, TheInstallationPageInstallsShowsFullProgressThanksAndEnds)
{
    ToInstallPage();
    EXPECT_EQ(Shown(), frmStep6);
    EXPECT_EQ(frmStep6->windowTitle(), Caption("第七步"));
    EXPECT_EQ(frmStep6->Label2->text(), "安装程序正在进行Tarnvale的安装");
    ExpectButtons(frmStep6, Hidden, On, Hidden);
    EXPECT_EQ(frmStep6->btn_next->text(), "&Install");
    EXPECT_EQ(frmStep6->btn_cancel->text(), "&Exit");
    // The progress boxes stay hidden until Install is pressed. The bar box starts at width 0,
    // placed over the percentage box.
    EXPECT_FALSE(frmStep6->edit_1->isVisible());
    EXPECT_FALSE(frmStep6->Edit_progress->isVisible());
    EXPECT_EQ(frmStep6->Edit_progress->width(), 0);
    EXPECT_EQ(frmStep6->Edit_progress->pos(), frmStep6->edit_1->pos());
    // The small medium gives seven items, and the prefix is the initial text's fifty blanks.
    EXPECT_EQ(frmStep6->InstallItemTotal, 7);
    EXPECT_EQ(frmStep6->ProgressPrefix, QString(50, u' '));

    // What the boxes show whenever a message box is up.
    QStringList shownAtMessages;
    // Runs whenever a message is shown. It checks that both boxes show the same text and records
    // the percentage on screen at that moment.
    prompter.OnMessage = [&](const PromptRecord&) {
        EXPECT_EQ(frmStep6->edit_1->text(), frmStep6->Edit_progress->text());
        shownAtMessages << frmStep6->Edit_progress->text().trimmed();
    };
    Click(frmStep6->btn_next);
    ASSERT_EQ(prompter.Prompts.size(), 1u);
    EXPECT_EQ(prompter.Prompts[0].Text, "非常感谢您使用 Tarnvale！");
    EXPECT_EQ(prompter.Prompts[0].Caption, "Tarnvale安装向导");
    EXPECT_EQ(prompter.Prompts[0].Icon, Prompter::Icon::Information);
    // Only one message appears, the thanks, and it is shown at 100%.
    EXPECT_EQ(shownAtMessages, QStringList{"100%"});
    EXPECT_TRUE(frmStep6->edit_1->isVisible());
    // At the end the bar is as wide as the percentage box. Install is disabled and the program
    // ends.
    EXPECT_EQ(frmStep6->Edit_progress->width(), frmStep6->edit_1->width());
    EXPECT_FALSE(frmStep6->btn_next->isEnabled());
    EXPECT_TRUE(WizardTermination::Requested());
    // The program source with its marked extension is installed under the stem name.
    EXPECT_EQ(Read(places.Installed(QStringLiteral("Tarnvale"))), "program");
    // The record's link folder ends with a slash.
    EXPECT_EQ(places.Record().Read().LinkDir, places.LinkFolder() + "/");
}

TEST_F(WizardTest, TheProgressBoxesShowThePercentageAndTheBar)
{
    ToInstallPage();
    struct Case {
        int Done, Total;
        const char* Text;
        int Width;
    };
    // Same arithmetic as InstallProgress with a 529-pixel bar: 2 of 7 gives 28% and 151 pixels,
    // and 4 of 3 is held at 100% and the full width.
    for (const Case& c : {Case{2, 7, "28%", 151}, Case{7, 7, "100%", 529}, Case{0, 3, "0%", 0}, Case{4, 3, "100%", 529}}) {
        frmStep6->InstallItemTotal = c.Total;
        frmStep6->ItemsDone = c.Done;
        frmStep6->UpdateProgress();
        EXPECT_EQ(frmStep6->Edit_progress->text(), QString(50, u' ') + c.Text);
        EXPECT_EQ(frmStep6->edit_1->text(), frmStep6->Edit_progress->text());
        EXPECT_EQ(frmStep6->Edit_progress->width(), c.Width);
    }
}

TEST_F(WizardTest, MissingFilesAreSaidAndAnIncompleteInstallationIsNotThanked)
{
    // Removing the known library and the program leaves six items, since the extra library was
    // never counted.
    QFile::remove(places.Medium(QStringLiteral("libOstrel.so")));
    QFile::remove(places.Medium(QStringLiteral("libExtra.so")));
    QFile::remove(places.Medium(QStringLiteral("Tarnvale.ex_")));
    ToInstallPage();
    EXPECT_EQ(frmStep6->InstallItemTotal, 6);
    Click(frmStep6->btn_next);
    const QStringList texts = PromptTexts();
    ASSERT_EQ(texts.size(), 3) << texts.join('\n').toStdString();
    // Each missing known item is reported once, so two reports appear: one for the library and one
    // for the program.
    EXPECT_EQ(texts[0], "发生重要文件丢失，请联系软件提供商！");
    EXPECT_EQ(texts[1], "发生重要文件丢失，请联系软件提供商！");
    EXPECT_TRUE(texts[2].startsWith("Tarnvale 没有安装完整，下列文件未能安装：\n\n"));
    EXPECT_TRUE(texts[2].contains(places.Environment.SourceFolder + "/Tarnvale.ex_："));
    // No thanks, but what was put where, for the removal to take away.
    EXPECT_TRUE(texts[2].endsWith("\n\n已经安装的文件（卸载时会删除）：\n" + places.Environment.DefaultInstallFolder +
                                  "：SRCREQU_1.DAT、SRCREQU_2.DAT、SRCREQU_3.DAT、Tarnvale.ini、Tarnvale使用手册.doc"))
        << texts[2].toStdString();
    EXPECT_EQ(prompter.Prompts[2].Icon, Prompter::Icon::Exclamation);
    EXPECT_FALSE(WizardTermination::Requested());
    EXPECT_TRUE(frmStep6->btn_next->isEnabled()) << "Install can be pressed again";
    // Five of six items were put in place: 500/6 = 83.3, truncated to 83%.
    EXPECT_EQ(frmStep6->Edit_progress->text().trimmed(), "83%") << "five of six items were put in place";
}

TEST_F(WizardTest, WithoutAnApplicationsFolderTheInstallationPageSaysSoWhenMade)
{
    // Without an applications folder, the installation page warns as soon as it is made, under its
    // own caption.
    places.Environment.ApplicationsFolder.clear();
    ToInstallPage();
    ASSERT_EQ(prompter.Prompts.size(), 1u);
    EXPECT_EQ(prompter.Prompts[0].Text, "无法获得注册表信息，请联系软件提供商！");
    EXPECT_EQ(prompter.Prompts[0].Caption, frmStep6->windowTitle());
    EXPECT_EQ(prompter.Prompts[0].Icon, Prompter::Icon::Exclamation);
}

TEST_F(WizardTest, TheRemovalPageWithoutAnInstallationThanksAndCreatesNoKey)
{
    ToRemovalPage();
    // The removal caption is "卸载", four blanks, then the versioned name.
    EXPECT_EQ(frm_unstall->windowTitle(), "卸载    Tarnvale 6.04");
    EXPECT_EQ(frm_unstall->Label2->text(), "安装程序正在卸载Tarnvale");
    ExpectButtons(frm_unstall, On, On, On);
    EXPECT_EQ(frm_unstall->btn_next->text(), "&Unstall");
    EXPECT_EQ(frm_unstall->btn_cancel->text(), "&Exit");
    // With no installation there is nothing to remove, so the total is zero.
    EXPECT_EQ(frm_unstall->RemovalItemTotal, 0);
    EXPECT_FALSE(frm_unstall->Edit_progress->isVisible());

    Click(frm_unstall->btn_next);
    EXPECT_EQ(PromptTexts(), QStringList{"非常感谢您使用Tarnvale！"});
    EXPECT_EQ(prompter.Prompts[0].Icon, Prompter::Icon::Information);
    EXPECT_EQ(frm_unstall->Edit_progress->text().trimmed(), "100%");
    EXPECT_FALSE(frm_unstall->btn_next->isEnabled());
    EXPECT_TRUE(WizardTermination::Requested());
    // Removing nothing must create neither a record nor a LocalMachine hive file.
    EXPECT_FALSE(places.Record().Exists());
    EXPECT_FALSE(QFile::exists(places.Environment.Registry().HiveFile(RegistryHive::LocalMachine)));

    // After a removal, Exit ends the program without asking.
    WizardTermination::Reset();
    Click(frm_unstall->btn_cancel);
    EXPECT_EQ(prompter.Prompts.size(), 1u) << "after the removal Exit does not ask";
    EXPECT_TRUE(WizardTermination::Requested());
}

TEST_F(WizardTest, InstalledThroughTheWizardThenRemovedThroughItSayingWhatStayed)
{
    const QSet<QString> before = places.Tree();
    ToInstallPage();
    Click(frmStep6->btn_next);
    ASSERT_TRUE(WizardTermination::Requested());
    // A file the installation did not make is placed in the install folder.
    Write(places.Installed(QStringLiteral("my notes.sql")), "select 1");

    prompter.Prompts.clear();
    ToRemovalPage();
    EXPECT_EQ(frm_unstall->RemovalItemTotal, 9);
    // The removal page takes the install folder from the record without a trailing slash, and the
    // link folder with one.
    EXPECT_EQ(InstallerGlobals::InstallFolder, places.Environment.DefaultInstallFolder);
    EXPECT_EQ(InstallerGlobals::LinkFolder, places.LinkFolder() + "/");
    QStringList shownAtMessages;
    prompter.OnMessage = [&](const PromptRecord&) { shownAtMessages << frm_unstall->Edit_progress->text().trimmed(); };
    Click(frm_unstall->btn_next);
    // The folder that still holds the user's file is kept and reported, then thanks follow; both
    // messages appear at 100%.
    EXPECT_EQ(PromptTexts(), (QStringList{"下列文件或文件夹没有删除：\n\n" + places.Environment.DefaultInstallFolder +
                                              "：文件夹中还有其他文件，已保留",
                                          "非常感谢您使用Tarnvale！"}));
    EXPECT_EQ(shownAtMessages, (QStringList{"100%", "100%"}));
    EXPECT_EQ(frm_unstall->Edit_progress->width(), frm_unstall->edit_1->width());

    QFile::remove(places.Installed(QStringLiteral("my notes.sql")));
    const QStringList left = QDir(places.Environment.DefaultInstallFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_TRUE(left.isEmpty()) << left.join(',').toStdString();
    QSet<QString> after = places.Tree();
    // The folders above the user's file stayed with it.
    for (QString folder = places.Environment.DefaultInstallFolder; folder != places.Root(); folder = QFileInfo(folder).path())
        after.remove(folder);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(places.Record().Exists());
}

TEST_F(WizardTest, AnInstallationMadeByRootWhoseRecordHasNoPathIsPointedOutByItsRecord)
{
    // The system registry holds only User = root under the record key, with no path.
    places.Environment.SystemRegistryFolder = places.Root() + QStringLiteral("/system registry");
    const RegistryStore system(places.Environment.SystemRegistryFolder);
    ASSERT_TRUE(system.WriteString(RegistryHive::LocalMachine, InstallationRecord::KeyPath, "User", "root"));
    ToRemovalPage();
    Click(frm_unstall->btn_next);
    const QStringList texts = PromptTexts();
    ASSERT_EQ(texts.size(), 1) << texts.join('\n').toStdString();
    // Without a path, the message points to the hive file that holds the record.
    EXPECT_TRUE(texts[0].startsWith("Tarnvale 安装在 安装记录 " + system.HiveFile(RegistryHive::LocalMachine) + " 中记载的位置，"))
        << texts[0].toStdString();
}

TEST_F(WizardTest, AnInstallationMadeByRootIsPointedOutToAUsersRemovalInsteadOfNothing)
{
    places.Environment.SystemRegistryFolder = places.Root() + QStringLiteral("/system registry");
    const RegistryStore system(places.Environment.SystemRegistryFolder);
    // A complete record written under the system registry stands for an installation made by root.
    ASSERT_TRUE(InstallationRecord(system).Replace(QStringLiteral("6.04"), QStringLiteral("/opt/Corvane/Tarnvale/Enterprise"), {}));
    const QByteArray systemHive = Read(system.HiveFile(RegistryHive::LocalMachine));
    ToRemovalPage();
    Click(frm_unstall->btn_next);
    const QStringList texts = PromptTexts();
    ASSERT_EQ(texts.size(), 1) << texts.join('\n').toStdString();
    EXPECT_TRUE(texts[0].startsWith("Tarnvale 安装在 /opt/Corvane/Tarnvale/Enterprise，")) << texts[0].toStdString();
    // The message names root as the rights the installation was made with.
    EXPECT_TRUE(texts[0].contains("root")) << "the rights it was made with";
    EXPECT_EQ(prompter.Prompts[0].Icon, Prompter::Icon::Exclamation);
    // The system hive's bytes are unchanged, and no user hive is created.
    EXPECT_EQ(Read(system.HiveFile(RegistryHive::LocalMachine)), systemHive) << "the system's record is not touched";
    EXPECT_FALSE(QFile::exists(places.Environment.Registry().HiveFile(RegistryHive::LocalMachine)));
    EXPECT_FALSE(frm_unstall->btn_next->isEnabled());
    EXPECT_TRUE(WizardTermination::Requested());
}

TEST_F(WizardTest, BrowsingForAFolderLeavesNoSettingsOfTheToolkitBehind)
{
    QTemporaryDir config;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // The toolkit's configuration folder is pointed at an empty temporary folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    ToFolderPage();
    // The real folder dialog, closed as soon as it is up.
    FileChooser::Install(nullptr);
    int dialogs = 0;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&dialogs] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            ++dialogs;
            dialog->reject();
        }
    });
    closer.start();
    Click(frmStep5->BtnBrowDir);
    Click(frmStep5->BtnBrowDir);
    closer.stop();
    FileChooser::Install(&chooser);
    // If the variable was unset before, it is unset again rather than set to empty; isNull tells
    // the two apart.
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
    EXPECT_EQ(dialogs, 2);
    // Neither the toolkit's settings file nor anything else may appear there.
    EXPECT_FALSE(QFile::exists(config.path() + QStringLiteral("/QtProject.conf")));
    EXPECT_TRUE(QDir(config.path()).isEmpty()) << QDir(config.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(',').toStdString();
    // Rejected dialogs leave the label unchanged.
    EXPECT_EQ(frmStep5->Label_installDir->text(), places.Environment.DefaultInstallFolder);
}

TEST_F(WizardTest, ARemovalThatLeavesFilesSaysSoAndThatASecondRemovalTakesTheRest)
{
    ToInstallPage();
    Click(frmStep6->btn_next);
    ASSERT_TRUE(WizardTermination::Requested());
    prompter.Prompts.clear();
    {
        // The install folder stays immutable only inside this block. The test is skipped where
        // that cannot be done.
        ImmutableFolder locked(places.Environment.DefaultInstallFolder);
        if (!locked.Ok()) GTEST_SKIP() << "this file system or process cannot make a folder immutable";
        ToRemovalPage();
        Click(frm_unstall->btn_next);
    }
    QStringList texts = PromptTexts();
    ASSERT_EQ(texts.size(), 2) << texts.join('\n').toStdString();
    // The locked program is reported as not permitted and not deleted. The message ends by saying
    // that a later removal will delete what the record still holds.
    EXPECT_TRUE(texts[0].contains(places.Installed(QStringLiteral("Tarnvale")) + "：操作不允许，未删除")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].endsWith("安装记录中仍保留着这些文件和文件夹，排除原因后再次卸载即可将它们删除。"));
    EXPECT_TRUE(places.Record().Exists());

    prompter.Prompts.clear();
    ToRemovalPage();
    // The second removal counts the files that stayed plus the library kept for them, and removes
    // them all.
    EXPECT_EQ(frm_unstall->RemovalItemTotal, 8) << "the files that stayed, and the search library kept for them";
    Click(frm_unstall->btn_next);
    EXPECT_EQ(PromptTexts(), QStringList{"非常感谢您使用Tarnvale！"});
    EXPECT_FALSE(Present(places.Environment.DefaultInstallFolder));
    EXPECT_FALSE(places.Record().Exists());
}

// A second wizard in the same process, on its installation page, installing into folder: the
// record and every place are the first one's, as for two wizards started by one user.
struct SecondWizard {
    explicit SecondWizard(const QString& folder)
    {
        InstallerGlobals::InstallFolder = folder;
        page.FormCreate();
    }
    // Destroyed when the struct goes out of scope.
    TfrmStep6 page;
};

// Clicks first, then pressed while the first message box that brings is up; the texts shown for pressed.
QStringList PressWhileTheFirstMessageIsUp(QAbstractButton* pressed, QAbstractButton* first, RecordingPrompter& prompter)
{
    // OnMessage runs while first's message is up. The done flag lets pressed be clicked only once,
    // not again for messages that pressed itself raises. The texts are those added from index from
    // onward.
    QStringList shown;
    bool done = false;
    prompter.OnMessage = [&](const PromptRecord&) {
        if (done) return;
        done = true;
        const size_t from = prompter.Prompts.size();
        WizardTest::Click(pressed);
        for (size_t i = from; i < prompter.Prompts.size(); ++i) shown << prompter.Prompts[i].Text;
    };
    WizardTest::Click(first);
    // Cleared, so that later messages do not call a lambda holding references to this function's
    // locals.
    prompter.OnMessage = nullptr;
    return shown;
}

TEST_F(WizardTest, ARemovalPageShownBeforeAnotherWizardInstalledRemovesWhatTheRecordSaysNow)
{
    const QSet<QString> before = places.Tree();
    ToInstallPage();
    Click(frmStep6->btn_next);
    ASSERT_TRUE(WizardTermination::Requested());
    ToRemovalPage();
    ASSERT_EQ(frm_unstall->RemovalItemTotal, 9);

    // Meanwhile another wizard installs into another folder and is thanked.
    const QString other = places.Root() + QStringLiteral("/Other Place/Tarnvale");
    prompter.Prompts.clear();
    {
        // The second wizard installs into other while the removal page is already open.
        SecondWizard second(other);
        Click(second.page.btn_next);
    }
    ASSERT_EQ(PromptTexts(), QStringList{"非常感谢您使用 Tarnvale！"});
    ASSERT_EQ(Read(other + QStringLiteral("/Tarnvale")), "program");

    prompter.Prompts.clear();
    Click(frm_unstall->btn_next);
    const QStringList texts = PromptTexts();
    ASSERT_EQ(texts.size(), 2) << texts.join('\n').toStdString();
    // The removal notices that the record changed after the page opened, and removes both
    // installations as the record now lists them.
    EXPECT_EQ(texts[0], "安装记录在本页打开之后已被另一个安装程序改变，卸载将按照安装记录现在的内容进行。");
    EXPECT_EQ(texts[1], "非常感谢您使用Tarnvale！");
    EXPECT_FALSE(Present(other)) << "the other installation is in the record now, and goes with it";
    EXPECT_FALSE(places.Record().Exists());
    EXPECT_EQ(places.Tree(), before) << "nothing of either installation is left, and nothing unrecorded";
}

TEST_F(WizardTest, WhileOneWizardHoldsTheRecordAnotherSaysSoAndChangesNothing)
{
    ToInstallPage();
    Click(frmStep6->btn_next);
    ASSERT_TRUE(WizardTermination::Requested());
    ToRemovalPage();

    // The second wizard's installation holds the record until its last message is answered; the
    // first one's Unstall is pressed while that message is up.
    const QString other = places.Root() + QStringLiteral("/Other Place/Tarnvale");
    prompter.Prompts.clear();
    {
        SecondWizard second(other);
        // The removal pressed while the second install's last message is up is refused with the
        // busy text and removes nothing.
        EXPECT_EQ(PressWhileTheFirstMessageIsUp(frm_unstall->btn_next, second.page.btn_next, prompter),
                  QStringList{InstallerGlobals::RecordBusyText});
        EXPECT_TRUE(frm_unstall->btn_next->isEnabled()) << "the removal can be tried again";
    }
    EXPECT_EQ(Read(other + QStringLiteral("/Tarnvale")), "program");
    EXPECT_EQ(Read(places.Installed(QStringLiteral("Tarnvale"))), "program") << "the first removal removed nothing";
    EXPECT_TRUE(Present(places.Library(QStringLiteral("libOstrel.so"))));
    // The record now holds both install folders.
    EXPECT_EQ(places.Record().Read().Paths, (QStringList{places.Environment.DefaultInstallFolder, other}));

    // The other way round: a removal holds the record while it says that the record changed.
    prompter.Prompts.clear();
    const QString third = places.Root() + QStringLiteral("/Third Place/Tarnvale");
    QStringList shownToTheSecond;
    {
        SecondWizard second(third);
        // The other way round: the install pressed while the removal's first message is up is
        // refused, and the removal then takes both recorded installations.
        shownToTheSecond = PressWhileTheFirstMessageIsUp(second.page.btn_next, frm_unstall->btn_next, prompter);
    }
    EXPECT_EQ(shownToTheSecond, QStringList{InstallerGlobals::RecordBusyText});
    EXPECT_FALSE(Present(third)) << "nothing was installed while the removal held the record";
    EXPECT_FALSE(Present(other));
    EXPECT_FALSE(places.Record().Exists());
}

TEST_F(WizardTest, TheNamesTypedOnTheUserPageAreKeptWhenTheRecordCouldNotTakeThemThen)
{
    const QString writable = places.Environment.RegistryFolder;
    ToUserPage();
    ASSERT_TRUE(places.Record().Exists()) << "the folder page wrote the record";
    // The registry cannot be written while the user page goes on, and is mended before Install.
    InstallerGlobals::Environment.RegistryFolder = places.Medium(QStringLiteral("Install")) + QStringLiteral("/registry");
    frmStep4->Edit_user->insert(QStringLiteral("张伟"));
    frmStep4->Edit_company->insert(QStringLiteral("北京公司"));
    Click(frmStep4->btn_next);
    ASSERT_EQ(PromptTexts(), QStringList{"注册失败，请联系软件提供商！"});
    InstallerGlobals::Environment.RegistryFolder = writable;
    Click(frmStep6->btn_next);
    ASSERT_EQ(PromptTexts().last(), "非常感谢您使用 Tarnvale！");
    const InstallationRecord::Contents record = places.Record().Read();
    // The names typed while the record could not be written are still written once Install
    // succeeds.
    EXPECT_EQ(record.User, "张伟");
    EXPECT_EQ(record.Company, "北京公司");
}

TEST_F(WizardTest, AnInstallationFolderThatCannotBeWrittenIsRefusedWhereItIsChosen)
{
    struct Case {
        const char* Name;
        // An immutable folder gives EPERM; mode 0555 gives EACCES.
        bool Immutable; // else: no write permission
        int Error;
    };
    const Case cases[] = {
        {"a folder nobody may change", true, EPERM},
        {"a folder without write permission", false, EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Root ignores the mode bits, so the permission case is skipped for root.
        if (!c.Immutable && ::geteuid() == 0) continue; // root may write whatever the permission says
        prompter.Prompts.clear();
        const QString folder = places.Root() + QStringLiteral("/read only");
        QDir().mkpath(folder);
        ToFolderPage();
        chooser.Accept(folder);
        Click(frmStep5->BtnBrowDir);
        {
            // The folder is made unwritable only after it has been chosen, so the check runs when
            // Next is pressed.
            std::unique_ptr<ImmutableFolder> locked;
            if (c.Immutable) {
                locked = std::make_unique<ImmutableFolder>(folder);
                if (!locked->Ok()) GTEST_SKIP() << "this file system or process cannot make a folder immutable";
            } else {
                ::chmod(QFile::encodeName(folder).constData(), 0555);
            }
            Click(frmStep5->btn_next);
            ::chmod(QFile::encodeName(folder).constData(), 0755);
        }
        // The message names the folder and the system's text for the error, and no record is
        // written.
        ASSERT_EQ(PromptTexts(), QStringList{"不能安装到“" + folder + "”：不能写入这个目录（" + SystemText::Reason(c.Error) +
                                             "）。\n\n请点击“浏览”另选一个目录。"});
        EXPECT_EQ(Shown(), frmStep5);
        EXPECT_FALSE(places.Record().Exists());
    }
}

} // namespace
