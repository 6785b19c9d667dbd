/*
 * Tests SaveFileChoice::Choose with a scripted file chooser and a recording prompter in place of
 * real dialogs. In these tests each queued Accept or Cancel answers one showing of the save
 * dialog, and each entry in prompter.Answers answers one question. The completion function is
 * applied to the chosen name before it is checked on disk. Cases cover a new name taken without a
 * question, an existing name replaced only after Yes, No then Cancel, and names standing on
 * something other than a regular file.
 */
#include "NotRegularFiles.h"
#include "RecordingPrompter.h"
#include "SaveFileChoice.h"
#include "ScriptedFileChooser.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The filter index is ignored: new becomes new.csv, and kept.csv stays as it is.
QString AddCsv(const QString& name, int) { return name.endsWith(".csv") ? name : name + ".csv"; }

class SaveFileChoiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // kept.csv is created empty so that the completed name of kept exists on disk.
        existing = dir.path() + "/kept.csv";
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        request.Name = "SaveDialog_test";
        request.Title = "保存";
    }

    QTemporaryDir dir;
    QString existing;
    FileChooser::Request request;
    // Choose is given neither object, yet the tests read their records, so these fixture members
    // serve as the prompter and chooser while the fixture lives.
    RecordingPrompter prompter;
    ScriptedFileChooser files;
};

TEST_F(SaveFileChoiceTest, ANewNameIsTakenWithoutAQuestionAndCompleted)
{
    files.Accept(dir.path() + "/new", 1);
    const SaveFileChoice::Result result = SaveFileChoice::Choose(request, AddCsv);
    EXPECT_TRUE(result.Accepted);
    EXPECT_EQ(result.Path, dir.path() + "/new.csv");
    EXPECT_EQ(result.FilterIndex, 1);
    EXPECT_TRUE(prompter.Prompts.empty());
    ASSERT_EQ(files.Requests.size(), 1u);
    EXPECT_EQ(files.Requests[0].Kind, FileChooser::Mode::Save);
}

TEST_F(SaveFileChoiceTest, AnExistingCompletedNameIsReplacedOnlyAfterYes)
{
    // "kept" completes to the existing kept.csv: that name is the one asked about.
    prompter.Answers = {Prompter::No, Prompter::Yes};
    // The first answer completes to kept.csv and is declined with No; the dialog returns and the
    // second answer is accepted with Yes.
    files.Accept(dir.path() + "/kept", 0);
    files.Accept(dir.path() + "/kept.csv", 0);
    const SaveFileChoice::Result result = SaveFileChoice::Choose(request, AddCsv);
    EXPECT_TRUE(result.Accepted);
    EXPECT_EQ(result.Path, existing);
    ASSERT_EQ(prompter.Prompts.size(), 2u);
    EXPECT_EQ(prompter.Prompts[0].Text, existing + " 已存在。\n要替换它吗？");
    EXPECT_EQ(prompter.Prompts[0].Caption, "保存");
    EXPECT_EQ(prompter.Prompts[0].Icon, Prompter::Icon::Exclamation);
    EXPECT_EQ(prompter.Prompts[0].Buttons, Prompter::Yes | Prompter::No);
    // After No the dialog comes back where the user was, with the name chosen.
    ASSERT_EQ(files.Requests.size(), 2u);
    EXPECT_EQ(files.Requests[1].Folder, dir.path());
    EXPECT_EQ(files.Requests[1].FileName, "kept.csv");
}

TEST_F(SaveFileChoiceTest, NoThenCancelChoosesNothing)
{
    prompter.Answers = {Prompter::No};
    // The existing name is declined with No, then the dialog shown again is cancelled, so no path
    // comes back.
    files.Accept(existing);
    files.Cancel();
    const SaveFileChoice::Result result = SaveFileChoice::Choose(request);
    EXPECT_FALSE(result.Accepted);
    EXPECT_TRUE(result.Path.isEmpty());
    EXPECT_EQ(files.Requests.size(), 2u);
}

// A pipe, a socket, a folder or a device is never replaced by a file: the name is refused, with
// no question about replacing it, and the dialog comes back for another.
TEST_F(SaveFileChoiceTest, WhatIsNotARegularFileIsRefusedWithoutAQuestion)
{
    for (const NotRegularFiles::Kind& kind : NotRegularFiles::Kinds) {
        SCOPED_TRACE(kind.Name);
        // Blanks in the kind name become hyphens, so a named pipe gives named-pipe.csv.
        const QString path = dir.path() + "/" + QString::fromUtf8(kind.Name).replace(' ', '-') + ".csv";
        ASSERT_TRUE(kind.Make(path));
        const unsigned type = NotRegularFiles::TypeOf(path);
        prompter.Prompts.clear();
        files.Requests.clear();
        // Yes, were a replace question asked.
        prompter.Answers = {Prompter::Yes};
        // The chosen name lacks .csv, so AddCsv must complete it to the special file's name before
        // the check; filter index 2 must come back on the next showing.
        files.Accept(path.chopped(4), 2);
        files.Cancel();
        const SaveFileChoice::Result result = SaveFileChoice::Choose(request, AddCsv);
        EXPECT_FALSE(result.Accepted);
        ASSERT_EQ(prompter.Prompts.size(), 1u);
        // Exactly one prompt, an error with OK alone, shows that no replace question was asked
        // despite the queued Yes.
        EXPECT_EQ(prompter.Prompts[0].Text, SaveFileChoice::NotRegularFileRefusal(path));
        EXPECT_TRUE(prompter.Prompts[0].Text.startsWith(path + " 不是普通文件，而是一个"));
        EXPECT_EQ(prompter.Prompts[0].Caption, "保存");
        EXPECT_EQ(prompter.Prompts[0].Icon, Prompter::Icon::Error);
        EXPECT_EQ(prompter.Prompts[0].Buttons, Prompter::Ok);
        ASSERT_EQ(files.Requests.size(), 2u);
        EXPECT_EQ(files.Requests[1].Folder, dir.path());
        EXPECT_EQ(files.Requests[1].FileName, QFileInfo(path).fileName());
        EXPECT_EQ(files.Requests[1].FilterIndex, 2);
        EXPECT_EQ(NotRegularFiles::TypeOf(path), type);
    }
}

} // namespace
