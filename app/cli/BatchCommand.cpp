/*
 * Runs one render request over each picture of a folder, several at a time, and reports progress
 * and failures on stderr. ReadBatchOptions comes first: it checks the request, fills in the number
 * of jobs and returns an error text, or an empty string when the batch can start. RunBatch then
 * lists the pictures and lets its threads draw indices from a shared counter, each picture getting
 * its own copy of the request and its own result folder. The outcomes are gathered by index and
 * summed up once the threads have been joined.
 */
#include "cli/BatchCommand.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <sched.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "cli/RenderRun.h"
#include "core/files/BatchFolder.h"
#include "core/files/FileNameArgument.h"

namespace {

constexpr int cMaxJobs = 256;
const QString cRecipeFileName = QStringLiteral("recipe.json");

void Print(const QString& text)
{
    std::fputs(qPrintable(text), stderr);
    std::fflush(stderr);
}

// The reason a run gives, on one line, without the program's name.
QString Reason(const TRunOutcome& outcome)
{
    const QString prefix = QCoreApplication::applicationName() + QStringLiteral(": ");
    QStringList parts;
    for (QString line : outcome.lines) {
        if (line.startsWith(prefix)) line = line.mid(prefix.size());
        parts << line;
    }
    return parts.join(u' ');
}

// The leading carriage return redraws the bar over the previous one. Integer division rounds down:
// 3 of 7 gives 3 * 30 / 7 = 12 marks and 18 dots. A total of 0 counts as full, which avoids
// dividing by zero.
QString Bar(int done, int total)
{
    constexpr int cWidth = 30;
    const int filled = total == 0 ? cWidth : done * cWidth / total;
    return QStringLiteral("\r[%1%2] %3/%4").arg(QString(filled, u'#'), QString(cWidth - filled, u'.')).arg(done).arg(total);
}

}  // namespace

// Counts the processors this process may run on, so a restricted affinity mask lowers the result.
// The fallback may report 0 when the count is unknown, hence the minimum of 1.
int UsableCores()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

QString ReadBatchOptions(const QCommandLineParser& parser, const TRenderOptions& options, TBatchRequest& batch)
{
    const TRunSettings& settings = batch.run.settings;
    if (settings.source != TSignalSource::Picture && settings.source != TSignalSource::TestPhotograph)
        return QStringLiteral("--batch needs --render photo: it runs on pictures");
    if (parser.value(options.batch).isEmpty()) return QStringLiteral("--batch needs a folder name");
    if (batch.run.folder.isEmpty()) return QStringLiteral("--batch needs --out, the folder for the results");
    if (batch.run.annotate)
        return QStringLiteral("--annotate does not apply to --batch: render a picture alone for its annotated.png");
    if (!batch.run.saveRecipe.isEmpty())
        return QStringLiteral("--save-recipe does not apply to --batch: each picture's folder gets its recipe.json");
    // Without --jobs the field keeps its value; RunBatch takes 0 or less to mean one job per
    // usable core.
    if (parser.isSet(options.jobs)) {
        bool isNumber = false;
        batch.jobs = parser.value(options.jobs).toInt(&isNumber);
        if (!isNumber || batch.jobs < 1 || batch.jobs > cMaxJobs)
            return QStringLiteral("--jobs needs a whole number from 1 to %1, not \"%2\"")
                .arg(cMaxJobs)
                .arg(parser.value(options.jobs));
    }
    const QFileInfo folder(batch.folder);
    const QString shown = WithArgumentNames(folder.absoluteFilePath());
    if (!folder.isDir()) return QStringLiteral("--batch: \"%1\" is no folder").arg(shown);
    if (FolderIsWithin(batch.run.folder, batch.folder))
        return QStringLiteral("the --out folder \"%1\" is inside the --batch folder \"%2\": choose one outside it")
            .arg(WithArgumentNames(QFileInfo(batch.run.folder).absoluteFilePath()), shown);
    // RunBatch lists the folder again and would report success for an empty one, so that case is
    // refused here.
    if (BatchPictures(batch.folder).empty())
        return QStringLiteral("--batch: the folder \"%1\" holds no pictures (files named .png, .jpg, .bmp, .pgm, ...)")
            .arg(shown);
    return {};
}

int RunBatch(const TBatchRequest& batch)
{
    const std::vector<TBatchPicture> pictures = BatchPictures(batch.folder);
    const int total = static_cast<int>(pictures.size());
    const int jobs = std::min(batch.jobs > 0 ? batch.jobs : UsableCores(), total);
    const bool terminal = isatty(fileno(stderr)) != 0;
    // Sized before the threads start and never resized, so each thread can write its own element
    // without a lock.
    std::vector<TRunOutcome> outcomes(pictures.size());
    std::atomic<int> next{0};
    std::mutex printing;
    int done = 0;
    if (terminal) Print(Bar(0, total));
    const auto work = [&] {
        // The atomic increment hands out each index once. Every thread stops at its first index
        // past the end: with 3 pictures and 2 threads the counter finishes at 5.
        for (int i = next++; i < total; i = next++) {
            TRenderRequest run = batch.run;
            run.settings.source = TSignalSource::Picture;
            run.settings.file = pictures[i].file;
            run.folder = QDir(batch.run.folder).filePath(pictures[i].name);
            run.saveRecipe = QDir(run.folder).filePath(cRecipeFileName);
            outcomes[i] = RunRenderRequest(run);
            // Taken only after the render, so pictures run in parallel; held to the end of the
            // pass, it guards the count and keeps one picture's lines together.
            const std::lock_guard lock(printing);
            ++done;
            if (terminal) {
                Print(Bar(done, total));
                continue;
            }
            const QString name = QFileInfo(pictures[i].file).fileName();
            Print(ProgramLine(QStringLiteral("[%1/%2] %3: %4\n")
                                  .arg(done)
                                  .arg(total)
                                  .arg(name, outcomes[i].exitCode == 0 ? QStringLiteral("done") : QStringLiteral("failed"))));
            for (const QString& line : outcomes[i].lines) Print(QStringLiteral("  %1\n").arg(line));
        }
    };
    std::vector<std::thread> threads;
    // Starts at 1 because the calling thread works too: 4 jobs mean 3 extra threads.
    for (int j = 1; j < jobs; ++j) threads.emplace_back(work);
    work();
    // The outcomes may be read only after every thread has ended.
    for (std::thread& thread : threads) thread.join();
    if (terminal) Print(QStringLiteral("\n"));

    // Going by index lists failures in the order of the pictures, not in the order they finished.
    QStringList failures;
    for (int i = 0; i < total; ++i)
        if (outcomes[i].exitCode != 0)
            failures << QStringLiteral("  %1: %2").arg(QFileInfo(pictures[i].file).fileName(), Reason(outcomes[i]));
    const QString folder = WithArgumentNames(QFileInfo(batch.run.folder).absoluteFilePath());
    if (failures.isEmpty()) {
        Print(ProgramLine(QStringLiteral("%1 pictures, every one written to \"%2\"\n").arg(total).arg(folder)));
        return 0;
    }
    Print(ProgramLine(QStringLiteral("%1 of %2 pictures failed, the others written to \"%3\":\n")
                          .arg(failures.size())
                          .arg(total)
                          .arg(folder)));
    Print(failures.join(u'\n') + u'\n');
    return 1;
}
