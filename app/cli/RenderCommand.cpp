#include "cli/RenderCommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>

#include "core/display/Annotated.h"
#include "core/display/Calibration.h"
#include "core/display/Normalisation.h"
#include "core/display/PeakReading.h"
#include "core/files/DataExport.h"
#include "core/run/DemoErrors.h"
#include "core/text/ErrorText.h"
#include "core/files/FileNameArgument.h"
#include "core/filters/FilterFiles.h"
#include "core/filters/NoiseFiles.h"
#include "core/files/InputFile.h"
#include "core/files/PictureFile.h"
#include "core/files/PictureSave.h"
#include "core/files/RenderFiles.h"
#include "cli/RenderReadingOptions.h"
#include "cli/RenderSignalOptions.h"

namespace {

const QMap<QString, TSignalSource> cDemos{{QStringLiteral("pulse"), TSignalSource::Pulse},
                                         {QStringLiteral("square"), TSignalSource::Square},
                                         {QStringLiteral("photo"), TSignalSource::TestPhotograph},
                                         {QStringLiteral("signal"), TSignalSource::Signal}};
const QMap<QString, TNoiseRemoval> cNoiseRemovals{{QStringLiteral("subtract"), TNoiseRemoval::Subtract},
                                                  {QStringLiteral("notch"), TNoiseRemoval::Notch}};
const QMap<QString, TOutputKind> cShows{{QStringLiteral("module"), okModule},
                                        {QStringLiteral("modulus"), okModule},
                                        {QStringLiteral("phase"), okPhase},
                                        {QStringLiteral("real"), okReal},
                                        {QStringLiteral("imag"), okImag}};

void PrintLine(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

int UsageError(const QString& text)
{
    PrintLine(QStringLiteral("%1: %2 (see --help)").arg(QCoreApplication::applicationName(), text));
    return 2;
}

// The bytes given for the option, as `--name VALUE` or `--name=VALUE`; the
// last one counts, as with QCommandLineParser.
QByteArray RawValue(int argc, char* argv[], const QByteArray& name)
{
    QByteArray value;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == name && i + 1 < argc)
            value = argv[++i];
        else if (argument.startsWith(name + '='))
            value = argument.mid(name.size() + 1);
    }
    return value;
}

// The option's value as a name that opens the file Qt might not spell.
QString FileValue(int argc, char* argv[], const QByteArray& name, bool folder)
{
    return FileNameFromArgument(RawValue(argc, argv, name), folder);
}

const QString cAnnotatedFile = QStringLiteral("annotated.png");

// The result's name that is the file read (the same file, by its
// identity: through a link, a second name or the same name), or empty.
QString OverwrittenFile(const TFileIdentity& read, const QString& folder, const QStringList& names)
{
    for (const QString& name : names)
        if (NameIsFile(QDir(folder).filePath(name), read)) return name;
    return {};
}

// The paragraphs, each wrapped at the words to lines of at most 79 characters,
// a blank line between them.
QString Wrapped(const QStringList& paragraphs)
{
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

void PrintError(const std::exception& error)
{
    PrintLine(WithArgumentNames(MessageForErrorBox(QString::fromStdString(error.what()))));
    // A fixed message (the test photograph's) says on a line of its own which file and why.
    if (const auto* graphic = dynamic_cast<const EInvalidGraphic*>(&error); graphic && !graphic->Detail().isEmpty())
        PrintLine(QStringLiteral("%1: %2").arg(QCoreApplication::applicationName(), WithArgumentNames(graphic->Detail())));
}

void DropQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace

void KeepQtWarningsQuiet()
{
    qInstallMessageHandler(DropQtMessage);
}

namespace {

// The demos' names, as --render takes them.
QString DemoName(TSignalSource source)
{
    for (auto demo = cDemos.cbegin(); demo != cDemos.cend(); ++demo)
        if (demo.value() == source) return demo.key();
    return QStringLiteral("photo");
}

bool HasPhotoTerm(const TSignalRecipe& recipe)
{
    for (const TSignalTerm& term : recipe.terms)
        if (term.kind == TSignalKind::Photo) return true;
    return false;
}

}  // namespace

QString OptionThatDoesNotApply(const QCommandLineParser& parser, const TRunSettings& settings,
                               const TDemoOptions& demo, const TSignalOptions& signal)
{
    const QString name = DemoName(settings.source);
    const auto refuse = [&](const QCommandLineOption& option, const QString& why) {
        return QStringLiteral("--%1 does not apply to the %2 demo%3").arg(option.names().first(), name, why);
    };
    const bool builtIn = settings.source == TSignalSource::Pulse || settings.source == TSignalSource::Square;
    if (parser.isSet(demo.photo) && builtIn) return refuse(demo.photo, {});
    if (parser.isSet(demo.photo) && settings.source == TSignalSource::Signal && !HasPhotoTerm(settings.signal))
        return refuse(demo.photo, QStringLiteral(": the signal has no photo term"));
    if (parser.isSet(demo.size) && settings.source == TSignalSource::TestPhotograph)
        return refuse(demo.size, QStringLiteral(": a picture is transformed at its own size"));
    // A window weights the pulse and the square too; their length is fixed.
    if (parser.isSet(signal.pad) && builtIn)
        return refuse(signal.pad, QStringLiteral(": its length is fixed, 256"));
    return {};
}

std::vector<QString> FilesTheRunReads(const TRunSettings& settings, const TRenderFilter& filter)
{
    std::vector<QString> files;
    const bool photo = settings.source == TSignalSource::TestPhotograph || settings.source == TSignalSource::Picture ||
                       (settings.source == TSignalSource::Signal && HasPhotoTerm(settings.signal));
    if (photo) files.push_back(settings.file.isEmpty() ? cTestPhotographFile : settings.file);
    if (!filter.maskFile.isEmpty()) files.push_back(filter.maskFile);
    return files;
}

int WriteAnnotation(TPendingAnnotation& annotation)
{
    try {
        WritePngTo(annotation.files->Open(cAnnotatedFile), AnnotatedPicture(*annotation.demo, annotation.output));
        annotation.files->CommitAll();
    } catch (const std::exception& error) {
        PrintError(error);
        return 1;
    }
    return 0;
}

QString PictureArgument(int argc, char* argv[])
{
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') return {};
    return FileNameFromArgument(QByteArray(argv[1]));
}

std::optional<TWindowStart> WindowStartArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    const QCommandLineOption reorder(QStringLiteral("reorder")), invFFT(QStringLiteral("invfft")),
        log(QStringLiteral("log")), decibel(QStringLiteral("db")), hidePhase(QStringLiteral("hide-phase"));
    const QCommandLineOption show(QStringLiteral("show"), {}, QStringLiteral("KIND"), QStringLiteral("module"));
    const QCommandLineOption colourMap(QStringLiteral("colormap"), {}, QStringLiteral("NAME"), QStringLiteral("grey"));
    const QCommandLineOption normalise(QStringLiteral("normalise"), {}, QStringLiteral("HOW"));
    const QCommandLineOption pixelSize(QStringLiteral("pixel-size"), {}, QStringLiteral("SIZE"));
    parser.addOptions({reorder, invFFT, log, decibel, hidePhase, show, colourMap, normalise, pixelSize});
    if (!parser.parse(arguments) || parser.positionalArguments().size() != 1) return std::nullopt;
    const QString positional = parser.positionalArguments().front();
    const std::optional<TColourMap> colours = ColourMapNamed(parser.value(colourMap));
    if (positional.isEmpty() || !cShows.contains(parser.value(show)) || !colours) return std::nullopt;
    if (parser.isSet(log) && parser.isSet(decibel)) return std::nullopt;
    TWindowStart start;
    if (parser.isSet(normalise)) {
        start.normalisation = NormalisationNamed(parser.value(normalise));
        if (!start.normalisation) return std::nullopt;
    }
    if (parser.isSet(pixelSize)) try {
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
    for (int i = 1; i < argc && start.picture.isEmpty(); ++i)
        if (arguments[i] == positional && !takesValue(arguments[i - 1])) start.picture = FileNameFromArgument(QByteArray(argv[i]));
    if (start.picture.isEmpty()) return std::nullopt;
    start.reorder = parser.isSet(reorder);
    start.invFFT = parser.isSet(invFFT);
    start.log = parser.isSet(log);
    start.decibel = parser.isSet(decibel);
    start.hidePhase = parser.isSet(hidePhase);
    start.kind = cShows.value(parser.value(show));
    start.colourMap = *colours;
    return start;
}

bool HasCommandLine(int argc, char* argv[])
{
    return argc > 1 && !WindowStartArguments(argc, argv);
}

int RunRenderCommand(int argc, char* argv[], TPendingAnnotation* annotation)
{
    QCommandLineParser parser;
    // Paragraphs wrapped here, as the parser wraps the options' descriptions.
    parser.setApplicationDescription(Wrapped(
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
                        "--pad and, for a photo term, --photo. Every demo takes the other options.")}));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption render(QStringLiteral("render"),
                                    QStringLiteral("The demo: pulse, square, photo or signal (see --signal)."),
                                    QStringLiteral("DEMO"));
    const QCommandLineOption size(
        QStringLiteral("size"),
        QStringLiteral("Pulse size text (default 8), the square's size too (2 to 255: 2 x (size div 2) + 1 samples); "
                       "with --render signal, the signal's length N (default 256)."),
        QStringLiteral("TEXT"), QStringLiteral("8"));
    const QCommandLineOption reorder(QStringLiteral("reorder"), QStringLiteral("Tick \"Reorder\"."));
    const QCommandLineOption invFFT(QStringLiteral("invfft"), QStringLiteral("Tick \"InvFFT\"."));
    const QCommandLineOption show(QStringLiteral("show"),
                                  QStringLiteral("Output shown: module (or modulus), phase, real or imag (default module)."),
                                  QStringLiteral("KIND"), QStringLiteral("module"));
    const QCommandLineOption photo(
        QStringLiteral("photo"),
        QStringLiteral("A picture of any size and format for the photo demo (or a signal's photo term), as File > Open takes it "
                       "(default: vobix.bmp in the current folder, which must be a 256 x 256 BMP). "
                       "It may not be one of the files written."),
        QStringLiteral("FILE"));
    const QCommandLineOption log(QStringLiteral("log"), QStringLiteral("Show the modulus as log(1 + |X|)."));
    const QCommandLineOption saveData(
        QStringLiteral("save-data"),
        QStringLiteral("Also write DIR/input.npy (the transformed values, float64) "
                       "and DIR/spectrum.npy (their forward spectrum, complex128, "
                       "centred with --reorder), in NumPy's .npy format."));
    const QCommandLineOption annotate(
        QStringLiteral("annotate"),
        QStringLiteral("Also write DIR/annotated.png: both images with their axes and colour bars, as the "
                       "window shows them."));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Folder for the files."),
                                 QStringLiteral("DIR"));
    QStringList colourMapNames;
    for (const TColourMapName& entry : cColourMapNames) colourMapNames << QString::fromLatin1(entry.name);
    const QCommandLineOption colourMap(
        QStringLiteral("colormap"),
        QStringLiteral("Colours of output.png: %1 or %2 (the first is the default). The PGM files stay the grey "
                       "bytes.")
            .arg(colourMapNames.mid(0, colourMapNames.size() - 1).join(QStringLiteral(", ")), colourMapNames.last()),
        QStringLiteral("NAME"), QStringLiteral("grey"));
    const QCommandLineOption hidePhase(QStringLiteral("hide-phase"),
                                       QStringLiteral("Show the phase of values below the threshold mid-grey."));
    const QCommandLineOption phaseThreshold(
        QStringLiteral("phase-threshold"),
        QStringLiteral("With --hide-phase: modulus, relative to the largest, below which (default 1e-6)."),
        QStringLiteral("X"), QStringLiteral("1e-6"));
    const QCommandLineOption filter(
        QStringLiteral("filter"),
        QStringLiteral("Also write DIR/filtered.pgm/.png (the picture with its spectrum filtered) and "
                       "DIR/difference.pgm/.png (what the filter removed, 128 + (input - filtered) / 2); with "
                       "--save-data also filtered.npy and mask.npy. KIND: %1, in cycles per image "
                       "(docs/filters.md).")
            .arg(FilterForms()),
        QStringLiteral("KIND"));
    const QCommandLineOption edge(QStringLiteral("edge"),
                                  QStringLiteral("The filter's edge: hard (default), gauss or butterworth:ORDER."),
                                  QStringLiteral("EDGE"), QStringLiteral("hard"));
    const QCommandLineOption mask(
        QStringLiteral("mask"),
        QStringLiteral("Filter with a mask picture instead: grey, white keeps, black removes, centred as "
                       "the spectrum with --reorder, the size of what is transformed."),
        QStringLiteral("FILE"));
    const QCommandLineOption scaleTo(
        QStringLiteral("scale-to"),
        QStringLiteral("With --photo: a picture whose shorter side is longer than N is scaled down smoothly until it "
                       "is N (2 to %1), instead of refused over %1.")
            .arg(cMaxPictureSide),
        QStringLiteral("N"));
    const QCommandLineOption findNoise(
        QStringLiteral("find-noise"),
        QStringLiteral("Find periodic noise (peaks of the spectrum away from the centre) and remove it: by "
                       "subtracting the fitted sinusoids (HOW subtract, the default when --find-noise comes last or "
                       "before another option) or by notches sized to each peak (notch). Writes DIR/peaks.csv (a "
                       "row per pair: kx,ky,period_px,angle_deg,amplitude,excess_db) and the filtered pictures as "
                       "--filter does (docs/filters.md)."),
        QStringLiteral("HOW"));
    const QCommandLineOption verbose(
        QStringLiteral("verbose"),
        QStringLiteral("Also say on stderr what the run measured: Parseval's identity, the sum of the transformed "
                       "values' squares beside the spectrum's sum of |X|^2 / N^d; and the output's quantity and the range its "
                       "bytes span."));
    parser.addOptions({render, size, reorder, invFFT, show, log, photo, scaleTo, saveData, annotate, out, colourMap,
                       hidePhase, phaseThreshold, filter, edge, mask, findNoise, verbose});
    const TSignalOptions signalOptions;
    parser.addOptions(signalOptions.All());
    const TReadingOptions readingOptions;
    parser.addOptions(readingOptions.All());
    // The arguments as given (QCoreApplication::arguments() decodes argv the
    // same way), so that the command runs in-process with any arguments.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // --find-noise alone means subtract (the options end at --).
    for (qsizetype i = 0; i < arguments.size() && arguments[i] != QLatin1String("--"); ++i)
        if (arguments[i] == QLatin1String("--find-noise") &&
            (i + 1 == arguments.size() || arguments[i + 1].startsWith(u'-')))
            arguments.insert(i + 1, QStringLiteral("subtract"));
    if (!parser.parse(arguments)) {
        QString error = parser.errorText();
        if (error.endsWith(u'.')) error.chop(1);
        return UsageError(error);
    }
    if (parser.isSet(help)) parser.showHelp(0);
    if (parser.isSet(version)) parser.showVersion();

    if (parser.positionalArguments().size() == 2 && !parser.isSet(render))
        return UsageError(QStringLiteral("one picture at a time: \"%1\" is one too many")
                              .arg(parser.positionalArguments().last()));
    if (!parser.positionalArguments().isEmpty())
        return UsageError(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));
    if (!parser.isSet(render)) return UsageError(QStringLiteral("--render is missing"));
    if (!cDemos.contains(parser.value(render)))
        return UsageError(QStringLiteral("unknown demo \"%1\"").arg(parser.value(render)));
    if (!cShows.contains(parser.value(show)))
        return UsageError(QStringLiteral("unknown output kind \"%1\"").arg(parser.value(show)));
    const std::optional<TColourMap> colours = ColourMapNamed(parser.value(colourMap));
    if (!colours)
        return UsageError(QStringLiteral("unknown colour map \"%1\": one of %2")
                              .arg(parser.value(colourMap), colourMapNames.join(QStringLiteral(", "))));
    bool isNumber = false;
    const double threshold = parser.value(phaseThreshold).toDouble(&isNumber);
    if (!isNumber || !(threshold >= 0 && threshold <= 1))
        return UsageError(QStringLiteral("--phase-threshold needs a number from 0 to 1, not \"%1\"")
                              .arg(parser.value(phaseThreshold)));
    if (parser.isSet(phaseThreshold) && !parser.isSet(hidePhase))
        return UsageError(QStringLiteral("--phase-threshold needs --hide-phase"));
    if (!parser.isSet(out)) return UsageError(QStringLiteral("--out is missing"));
    if (parser.value(out).isEmpty()) return UsageError(QStringLiteral("--out needs a folder name"));
    if (parser.isSet(photo) && parser.value(photo).isEmpty())
        return UsageError(QStringLiteral("--photo needs a file name"));
    TRenderFilter filtering;
    if (parser.isSet(filter) && parser.isSet(mask))
        return UsageError(QStringLiteral("--filter and --mask exclude each other: one filter at a time"));
    if (parser.isSet(edge) && !parser.isSet(filter)) return UsageError(QStringLiteral("--edge needs --filter"));
    if (parser.isSet(filter)) {
        try {
            filtering.preset = ParseFilterPreset(parser.value(filter), parser.value(edge));
        } catch (const EFilterTextError& error) {
            return UsageError(QString::fromStdString(error.what()));
        }
    }
    if (parser.isSet(mask)) {
        if (parser.value(mask).isEmpty()) return UsageError(QStringLiteral("--mask needs a file name"));
        filtering.maskFile = FileValue(argc, argv, "--mask", false);
    }
    std::optional<TNoiseRemoval> noiseRemoval;
    if (parser.isSet(findNoise)) {
        if (!cNoiseRemovals.contains(parser.value(findNoise)))
            return UsageError(
                QStringLiteral("--find-noise takes subtract or notch, not \"%1\"").arg(parser.value(findNoise)));
        if (filtering.IsSet())
            return UsageError(QStringLiteral("--find-noise and --%1 exclude each other: one filter at a time")
                                  .arg(parser.isSet(filter) ? QStringLiteral("filter") : QStringLiteral("mask")));
        // Sinusoids fit the picture itself: a taper or a padding would be fitted with it.
        for (const QCommandLineOption& option : {signalOptions.window, signalOptions.pad})
            if (parser.isSet(option))
                return UsageError(QStringLiteral("--find-noise fits the picture as it is: leave out --%1")
                                      .arg(option.names().first()));
        noiseRemoval = cNoiseRemovals.value(parser.value(findNoise));
    }

    const QString folder = FileValue(argc, argv, "--out", true);
    TRunSettings settings;
    settings.source = cDemos.value(parser.value(render));
    settings.file = cTestPhotographFile;
    settings.sizeText = parser.value(size);
    settings.reorder = parser.isSet(reorder);
    settings.invFFT = parser.isSet(invFFT);
    settings.kind = cShows.value(parser.value(show));
    settings.mapping = parser.isSet(log) ? TDisplayMapping::Log : TDisplayMapping::Linear;
    settings.colourMap = *colours;
    settings.hideSmallPhase = parser.isSet(hidePhase);
    settings.smallPhaseThreshold = threshold;
    if (const QString error = ReadSignalOptions(parser, signalOptions, size, settings); !error.isEmpty())
        return UsageError(error);
    if (const QString error = ReadReadingOptions(parser, readingOptions, log, settings); !error.isEmpty())
        return UsageError(error);
    if (const QString error = OptionThatDoesNotApply(parser, settings, {photo, size}, signalOptions); !error.isEmpty())
        return UsageError(error);
    if (parser.isSet(photo)) settings.file = FileValue(argc, argv, "--photo", false);
    if (parser.isSet(photo) && settings.source == TSignalSource::TestPhotograph) settings.source = TSignalSource::Picture;
    if (parser.isSet(scaleTo)) {
        if (settings.source != TSignalSource::Picture)
            return UsageError(QStringLiteral("--scale-to applies to a picture of --photo with --render photo"));
        bool isNumber = false;
        settings.scaleTo = parser.value(scaleTo).toInt(&isNumber);
        if (!isNumber || settings.scaleTo < 2 || settings.scaleTo > cMaxPictureSide)
            return UsageError(QStringLiteral("--scale-to needs a whole number from 2 to %1, not \"%2\"")
                                  .arg(cMaxPictureSide)
                                  .arg(parser.value(scaleTo)));
    }
    QStringList written = RenderedFileNames();
    if (parser.isSet(annotate)) written << cAnnotatedFile;
    if (filtering.IsSet()) written << FilteredPictureNames();
    if (filtering.IsSet() && parser.isSet(saveData)) written << FilterDataNames();
    if (noiseRemoval) written << NoiseFileNames(*noiseRemoval, parser.isSet(saveData));
    // No result may replace a file the run reads, whatever name leads to it.
    std::vector<TFileIdentity> read;
    for (const QString& file : FilesTheRunReads(settings, filtering)) {
        const std::optional<TFileIdentity> identity = IdentityOf(file);
        if (!identity) continue;
        read.push_back(*identity);
        if (const QString name = OverwrittenFile(*identity, folder, written); !name.isEmpty())
            return UsageError(QStringLiteral("the picture \"%1\" would be overwritten by the result %2: choose "
                                             "another folder for --out")
                                  .arg(WithArgumentNames(QFileInfo(file).absoluteFilePath()), name));
    }
    auto demoObject = std::make_unique<TDemoCore>();
    TDemoCore& demo = *demoObject;
    auto files = std::make_unique<TSavedFiles>(folder);
    files->Protect(read);
    TShownOutput shownOutput;
    try {
        demo.Run(settings);
        if (parser.isSet(verbose)) {
            PrintLine(ParsevalCheck(demo.LastRun()));
            PrintLine(OutputScaleLine(demo));
        }
        // Every result is written before any takes its name.
        WriteRenderedFiles(settings, demo, *files);
        if (parser.isSet(annotate)) shownOutput = ShownOutput(demo, settings.colourMap);
        // The complex values and the exact input are the run's largest
        // parts, and what follows recomputes what it needs: they go once
        // nothing reads them, so that the data and the filter never hold a
        // second matrix beside them. spectrum.npy of a run without a
        // transform back is those values, input.npy the exact input.
        if (parser.isSet(saveData)) {
            if (demo.LastRun().inverse) demo.ReleaseComplexResult();
            WriteRunData(demo.LastRun(), *files);
        }
        demo.ReleaseComplexResult();
        demo.ReleaseExactInput();
        if (filtering.IsSet()) WriteFilterResults(demo, filtering, parser.isSet(saveData), *files);
        if (noiseRemoval && WriteNoiseResults(demo, *noiseRemoval, parser.isSet(saveData), *files).empty())
            PrintLine(QStringLiteral("%1: no periodic noise found: peaks.csv lists none, the filtered picture is "
                                     "the input")
                          .arg(QCoreApplication::applicationName()));
        // The files as they were read, in case a name led elsewhere by then.
        files->Protect(FilesReadSoFar());
        // annotated.png joins the set once it is drawn (TPendingAnnotation).
        if (!parser.isSet(annotate) || annotation == nullptr) files->CommitAll();
    } catch (const std::exception& error) {
        PrintError(error);
        return 1;
    }
    if (!demo.PictureNote().isEmpty())
        PrintLine(QStringLiteral("%1: %2").arg(QCoreApplication::applicationName(), demo.PictureNote()));
    if (parser.isSet(annotate) && annotation != nullptr)
        *annotation = {std::move(demoObject), folder, std::move(shownOutput), std::move(files)};
    return 0;
}
