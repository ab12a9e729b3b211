/*
 * Sorts the program's arguments into a window start or a run without a window, and carries out the
 * latter. HasCommandLine asks WindowStartArguments, and what that does not take is meant for
 * RunRenderCommand. There the arguments are parsed alone first, for help, version, lessons and the
 * recipe's name; then they are parsed again with the recipe's options, if there are some, and
 * checked into a request for a batch or a single run. WriteAnnotation is a later step, for the
 * results a run has left uncommitted.
 */
#include "cli/RenderCommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <exception>
#include <optional>

#include "cli/BatchCommand.h"
#include "cli/LessonsCommand.h"
#include "cli/RenderOptions.h"
#include "cli/RenderRun.h"
#include "core/display/Annotated.h"
#include "core/display/Calibration.h"
#include "core/display/Normalisation.h"
#include "core/files/FileNameArgument.h"
#include "core/files/PictureSave.h"
#include "core/files/RenderFiles.h"
#include "core/files/RecipeFile.h"
#include "core/run/DemoErrors.h"
#include "core/run/RunNames.h"

namespace {

const QString cAnnotatedFile = QStringLiteral("annotated.png");

void PrintLine(const QString& text)
{
    // The text goes in through %s and is not the format itself, so a percent sign in a file name
    // is printed as it stands.
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

void PrintLines(const QStringList& lines)
{
    for (const QString& line : lines) PrintLine(line);
}

int UsageError(const QString& text)
{
    PrintLine(ProgramLine(text + QStringLiteral(" (see --help)")));
    return 2;
}

// The paragraphs, each wrapped at the words to lines of at most 79 characters,
// a blank line between them.
QString Wrapped(const QStringList& paragraphs)
{
    // The width counts the joining space: a line of 70 characters takes a word of 8 (70 + 1 + 8 =
    // 79), while one of 9 starts the next line. A word longer than the width is not broken but
    // gets a line to itself.
    constexpr int cWidth = 79;
    QStringList lines;
    for (const QString& paragraph : paragraphs) {
        if (!lines.isEmpty()) lines << QString();  // a blank line between paragraphs
        QString line;
        for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts)) {
            if (!line.isEmpty() && line.size() + 1 + word.size() > cWidth) {
                lines << line;
                line.clear();
            }
            line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
        lines << line;
    }
    return lines.join(u'\n');
}

QString Description()
{
    return Wrapped(
        {QStringLiteral("FFT demonstration. Without arguments it opens its window; `FFT_Demo_KEP FILE` opens it on "
                        "that picture, with any of --reorder, --invfft, --log, --db, --hide-phase, --show, --colormap, "
                        "--normalise and --pixel-size "
                        "before or after the file. With --render it runs one demo as the window would and writes DIR/input.pgm, "
                        "DIR/output.pgm (the image bytes) and DIR/input.png, DIR/output.png (the images as shown). "
                        "Exit code 1 when the demo fails or a file cannot be written, with the window's error "
                        "message on stderr; 2 for bad arguments."),
         QStringLiteral("The results take their names together, all or none; a result replaces a link of that name, "
                        "never what it points at, and never a file the run reads."),
         QStringLiteral("Which demo takes what: pulse and square take --size (the size text) and --window; photo "
                        "takes --photo, --window and --pad; signal takes --signal, --size (the length), --window, "
                        "--pad and, for a photo term, --photo. Every demo takes the other options.")});
}

// Takes the place of Qt's own message handler: critical and fatal messages still reach stderr,
// without their context, and debug, info and warning messages are dropped. Qt ends the program
// itself after a fatal one.
void DropQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

// The options a recipe's option gives way to when the command line names
// it: its own, and those it excludes (a filter another filter, a display
// mapping another).
QStringList Overridden(const QString& given)
{
    // Naming one option of a group drops the whole group from the recipe. With --mask on the
    // command line a recipe's filter goes, and its edge too, since an edge without a filter would
    // be refused.
    static const QList<QStringList> cGroups{
        {QStringLiteral("filter"), QStringLiteral("edge"), QStringLiteral("mask"), QStringLiteral("find-noise")},
        {QStringLiteral("log"), QStringLiteral("db"), QStringLiteral("db-floor")},
        {QStringLiteral("pixel-size"), QStringLiteral("rate")}};
    // These two only refine another option, so they replace just themselves: --edge gauss on the
    // command line keeps the recipe's filter and changes its edge.
    if (given == QLatin1String("edge") || given == QLatin1String("db-floor")) return {given};
    for (const QStringList& group : cGroups)
        if (group.contains(given)) return group;
    return {given};
}

// The arguments with the recipe's options before the command line's,
// leaving out those the command line overrides. Another demo on the command
// line leaves out the recipe's source (its picture, signal and size).
QByteArrayList WithRecipe(const TRecipe& recipe, const QCommandLineParser& given, const TArguments& arguments)
{
    QStringList overridden;
    // Only names a recipe can hold are looked up, so --out and the like override nothing here.
    // Each of these names must be an option of the parser, as isSet knows no others.
    for (const TRecipeKey& key : cRecipeKeys)
        if (given.isSet(QLatin1String(key.name))) overridden << Overridden(QLatin1String(key.name));
    // The recipe's source options fit its own demo and could be refused with another: a recipe for
    // a photo run with --render pulse would otherwise bring a --photo that the pulse does not
    // take. The same demo named again drops none of them.
    for (const TRecipeOption& option : recipe.options)
        if (option.name == QLatin1String("render") && given.isSet(QStringLiteral("render")) &&
            given.value(QStringLiteral("render")) != option.value)
            overridden << QStringLiteral("photo") << QStringLiteral("scale-to") << QStringLiteral("signal")
                       << QStringLiteral("size") << QStringLiteral("pad");
    std::vector<TRecipeOption> kept;
    for (const TRecipeOption& option : recipe.options)
        if (!overridden.contains(option.name)) kept.push_back(option);
    // The program's name stays first, because both the parser and RawValue skip the first
    // argument. The command line's own arguments come last, where a repeated option's value wins.
    return QByteArrayList{arguments.Bytes().front()} + RecipeArgumentBytes(kept) + arguments.Bytes().mid(1);
}

}  // namespace

void KeepQtWarningsQuiet()
{
    qInstallMessageHandler(DropQtMessage);
}

int WriteAnnotation(TPendingAnnotation& annotation)
{
    try {
        // Drawing and writing come before CommitAll, so an exception from either leaves the other
        // results uncommitted as well. Both the demo and the files of the annotation must be
        // there, since they are used unchecked.
        WritePngTo(annotation.files->Open(cAnnotatedFile), AnnotatedPicture(*annotation.demo, annotation.output));
        annotation.files->CommitAll();
    } catch (const std::exception& error) {
        PrintLines(ErrorLines(error));
        return 1;
    }
    return 0;
}

QString PictureArgument(int argc, char* argv[])
{
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') return {};
    return FileNameFromArgument(QByteArray(argv[1]));
}

// Uses a parser of its own that knows only the view options, so that an option of the render
// command fails the parse and gives no window start. Every value is checked before the result is
// filled in.
std::optional<TWindowStart> WindowStartArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    const QCommandLineOption reorder(QStringLiteral("reorder")), invFFT(QStringLiteral("invfft")),
        log(QStringLiteral("log")), decibel(QStringLiteral("db")), hidePhase(QStringLiteral("hide-phase"));
    // The defaults let the checks below read the value whether or not the option was given.
    // --normalise and --pixel-size have none, as their absence must stay visible.
    const QCommandLineOption show(QStringLiteral("show"), {}, QStringLiteral("KIND"), QStringLiteral("module"));
    const QCommandLineOption colourMap(QStringLiteral("colormap"), {}, QStringLiteral("NAME"), QStringLiteral("grey"));
    const QCommandLineOption normalise(QStringLiteral("normalise"), {}, QStringLiteral("HOW"));
    const QCommandLineOption pixelSize(QStringLiteral("pixel-size"), {}, QStringLiteral("SIZE"));
    parser.addOptions({reorder, invFFT, log, decibel, hidePhase, show, colourMap, normalise, pixelSize});
    // parse only reports a failure, where process would print a message and end the program; the
    // caller needs the chance to go on to RunRenderCommand.
    if (!parser.parse(arguments) || parser.positionalArguments().size() != 1) return std::nullopt;
    const QString positional = parser.positionalArguments().front();
    const std::optional<TColourMap> colours = ColourMapNamed(parser.value(colourMap));
    // Unknown names are turned away here, so the kind and the colour map can be dereferenced
    // further down.
    if (positional.isEmpty() || !OutputKindNamed(parser.value(show)) || !colours) return std::nullopt;
    if (parser.isSet(log) && parser.isSet(decibel)) return std::nullopt;
    TWindowStart start;
    if (parser.isSet(normalise)) {
        start.normalisation = NormalisationNamed(parser.value(normalise));
        if (!start.normalisation) return std::nullopt;
    }
    if (parser.isSet(pixelSize)) try {
            // Text that is no pixel size throws; it counts as arguments the window does not take,
            // and the message is left to RunRenderCommand.
            start.calibration = CalibrationFromText(parser.value(pixelSize));
        } catch (const EConvertError&) {
            return std::nullopt;
        }
    // The file by its argument's own bytes (a name need not be UTF-8): the
    // argument of that text that is no option's value.
    const auto takesValue = [](const QString& argument) {
        for (const char* option : {"--show", "--colormap", "--normalise", "--pixel-size"})
            if (argument == QLatin1String(option)) return true;
        return false;
    };
    // The parser gives the positional argument only as decoded text, so its place in argv is
    // searched for. In `--show phase phase` the first \"phase\" follows --show and is skipped as
    // its value; the second is the file.
    for (int i = 1; i < argc && start.picture.isEmpty(); ++i)
        if (arguments[i] == positional && !takesValue(arguments[i - 1])) start.picture = FileNameFromArgument(QByteArray(argv[i]));
    if (start.picture.isEmpty()) return std::nullopt;
    start.reorder = parser.isSet(reorder);
    start.invFFT = parser.isSet(invFFT);
    start.log = parser.isSet(log);
    start.decibel = parser.isSet(decibel);
    start.hidePhase = parser.isSet(hidePhase);
    start.kind = *OutputKindNamed(parser.value(show));
    start.colourMap = *colours;
    return start;
}

bool HasCommandLine(int argc, char* argv[])
{
    // A lone file name is a window start too, so it gives false here. An empty argument is not,
    // and goes to RunRenderCommand.
    return argc > 1 && !WindowStartArguments(argc, argv);
}

int RunRenderCommand(int argc, char* argv[], TPendingAnnotation* annotation)
{
    // One set of options serves both parsers below, so the same option objects can be asked of
    // either.
    const TRenderOptions options;
    QCommandLineParser parser;
    // Paragraphs wrapped here, as the parser wraps the options' descriptions.
    parser.setApplicationDescription(Description());
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    options.AddTo(parser);
    const TArguments given(argc, argv);
    // The parse comes before help and version are looked at, so an unknown option beside --help
    // gives the usage error and not the help.
    if (const QString error = ParseRenderArguments(parser, given); !error.isEmpty()) return UsageError(error);
    // showHelp and showVersion end the program and do not return.
    if (parser.isSet(help)) parser.showHelp(0);
    if (parser.isSet(version)) parser.showVersion();
    // Answered before the request is read, which would insist on --render and --out.
    if (parser.isSet(options.lessons))
        return RunLessonsCheck(parser.isSet(options.photo) ? FileNameFromArgument(given.RawValue("--photo"))
                                                           : cTestPhotographFile);

    // A recipe's options come first: those given here override them.
    QString recipeNote;
    std::optional<TArguments> withRecipe;
    if (parser.isSet(options.recipe)) {
        const QString recipeFile = FileNameFromArgument(given.RawValue("--recipe"));
        try {
            if (recipeFile.isEmpty()) return UsageError(QStringLiteral("--recipe needs a file name"));
            // The first parser is passed because it holds only what the user typed, which decides
            // what of the recipe is overridden. A recipe that cannot be read counts as a bad
            // argument, hence code 2 in the handler.
            withRecipe.emplace(WithRecipe(ReadRecipeFile(recipeFile), parser, given));
        } catch (const std::exception& error) {
            PrintLines(ErrorLines(error));
            return 2;
        }
        recipeNote = QStringLiteral(" (with the recipe \"%1\")").arg(WithArgumentNames(recipeFile));
    }
    // From here on the joined arguments count, for raw file names as well as for parsing. The
    // reference is to one of two objects that both last until the function returns.
    const TArguments& arguments = withRecipe ? *withRecipe : given;
    // A fresh parser, since the first one holds the command line alone. It gets no help or version
    // option, as those have already been dealt with.
    QCommandLineParser merged;
    options.AddTo(merged);
    if (const QString error = ParseRenderArguments(merged, arguments); !error.isEmpty())
        return UsageError(error + recipeNote);
    const TParsed<TRenderRequest> request = ReadRenderRequest(merged, options, arguments);
    if (!request.value) return UsageError(request.error + recipeNote);
    // Asked of the first parser, so only a batch typed on the command line starts one; the --photo
    // check likewise leaves a recipe's picture alone.
    if (parser.isSet(options.batch)) {
        // The batch gives each run its picture.
        if (parser.isSet(options.photo))
            return UsageError(QStringLiteral("--photo and --batch exclude each other: the batch takes every picture "
                                             "of its folder"));
        TBatchRequest batch;
        batch.run = *request.value;
        batch.folder = FileNameFromArgument(given.RawValue("--batch"), true);
        // The run and the folder are filled in first, as this call checks and completes them.
        if (const QString error = ReadBatchOptions(merged, options, batch); !error.isEmpty())
            return UsageError(error + recipeNote);
        return RunBatch(batch);
    }
    // Reached only without --batch, where a number of pictures at once would have no meaning.
    for (const QCommandLineOption& option : {options.jobs})
        if (parser.isSet(option)) return UsageError(QStringLiteral("--%1 needs --batch").arg(option.names().first()));
    const TRunOutcome outcome = RunRenderRequest(*request.value, annotation);
    // The run's lines are printed whatever the exit code is, so a successful run can report too.
    PrintLines(outcome.lines);
    return outcome.exitCode;
}
