/*
 * Builds the texts of the save dialog's refusal and replace question. It shows the file chooser
 * again and again until a path is accepted or the dialog is cancelled.
 */
#include "SaveFileChoice.h"

#include "FileReplacement.h"
#include "Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace SaveFileChoice {

QString ReplaceQuestion(const QString& path)
{
    return QDir::toNativeSeparators(path) + QStringLiteral(" 已存在。\n要替换它吗？");
}

QString NotRegularFileRefusal(const QString& path)
{
    return QDir::toNativeSeparators(path) + QStringLiteral(" ") + FileReplacement::NotRegularFileReason(path) +
           QStringLiteral("，不能替换。\n请另选一个文件名。");
}

Result Choose(FileChooser::Request request, const Completion& complete)
{
    // The chooser always saves, whatever kind the caller passed.
    request.Kind = FileChooser::Mode::Save;
    for (;;) {
        const FileChooser::Answer answer = FileChooser::Current().Choose(request);
        // A cancel or an empty path gives the default Result, with Accepted false.
        if (!answer.Accepted || answer.Path.isEmpty()) return {};
        // The completion runs first, so the completed path is the one checked, asked about and
        // returned.
        const QString path = complete ? complete(answer.Path, answer.FilterIndex) : answer.Path;
        const QFileInfo info(path);
        // What is not a regular file is refused before any question: a file never takes its place.
        if (!FileReplacement::NotRegularFileReason(path).isEmpty()) {
            Prompter::Current().Message(NotRegularFileRefusal(path), request.Title, Prompter::Icon::Error,
                                        Prompter::Ok);
        } else if (!info.exists() ||
                   Prompter::Current().Message(ReplaceQuestion(path), request.Title, Prompter::Icon::Exclamation,
                                               Prompter::Yes | Prompter::No) == Prompter::Yes) {
            return {true, path, answer.FilterIndex};
        }
        // Asked again where the user was, with the name chosen.
        request.Folder = info.absolutePath();
        request.FileName = info.fileName();
        request.FilterIndex = answer.FilterIndex;
    }
}

} // namespace SaveFileChoice
