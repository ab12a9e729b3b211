#include "cli/RenderRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <exception>

#include "cli/RenderCommand.h"
#include "core/display/Annotated.h"
#include "core/display/PeakReading.h"
#include "core/files/ColourFiles.h"
#include "core/files/DataExport.h"
#include "core/files/NpyFile.h"
#include "core/files/FileNameArgument.h"
#include "core/files/InputFile.h"
#include "core/files/RecipeFile.h"
#include "core/files/RenderFiles.h"
#include "core/files/SavedFile.h"
#include "core/filters/BuildUp.h"
#include "core/filters/FilterFiles.h"
#include "core/filters/FilteredRun.h"
#include "core/filters/NoiseFiles.h"
#include "core/run/DemoCore.h"
#include "core/run/DemoErrors.h"
#include "core/text/ErrorText.h"

namespace {

const QString cAnnotatedFile = QStringLiteral("annotated.png");

// The result's name that is the file read (the same file, by its
// identity: through a link, a second name or the same name), or empty.
QString OverwrittenFile(const TFileIdentity& read, const QString& folder, const QStringList& names)
{
    for (const QString& name : names)
        if (NameIsFile(QDir(folder).filePath(name), read)) return name;
    return {};
}

// The spectrogram of the values the run transformed (its exact values, or its bytes).
void WriteSpectrogram(const TRunRecord& run, const TSpectrogramChoice& choice, const TRunSettings& settings,
                      TSavedFiles& files)
{
    std::vector<double> values;
    if (!run.exactInput.empty())
        values = run.exactInput[0];
    else
        values.assign(run.input[0].begin(), run.input[0].end());
    const TSpectrogram spectrogram = ComputeSpectrogram(values, choice);
    QIODevice& npy = files.Open(QStringLiteral("spectrogram.npy"));
    npy.write(NpyHeader(TNpyType::Float64, {spectrogram.frames, spectrogram.bins}));
    WriteNpyRow(npy, std::span<const double>(spectrogram.modulus));
    WritePngTo(files.Open(QStringLiteral("spectrogram.png")),
               SpectrogramPicture(spectrogram, settings.colourMap, settings.decibelFloor));
}

// The run's signal rebuilt from its `k` largest coefficients (-1: all), and the PSNR at the steps.
void WriteBuildUp(const TDemoCore& demo, int k, TSavedFiles& files)
{
    TFilterSource source = MakeFilterSource(demo.LastRun(), demo.Image1Bitmap().Palette());
    const TBuildUp buildUp(source);
    files.Open(QStringLiteral("buildup.csv")).write(BuildUpCsv(buildUp));
    const int width = source.Width(), height = source.Height();
    TFilterResult result;
    FilterOnce(std::move(source), buildUp.MaskOf(k < 0 ? buildUp.Count() : k), result);
    QIODevice& npy = files.Open(QStringLiteral("buildup.npy"));
    npy.write(height == 1 ? NpyHeader(TNpyType::Float64, {width}) : NpyHeader(TNpyType::Float64, {height, width}));
    WriteNpyRow(npy, std::span<const double>(result.values));
    WritePngTo(files.Open(QStringLiteral("buildup.png")), result.filtered);
}

TRunOutcome Refused(const QString& text)
{
    return {2, {ProgramLine(text + QStringLiteral(" (see --help)"))}};
}

}  // namespace

QString ProgramLine(const QString& text)
{
    return QStringLiteral("%1: %2").arg(QCoreApplication::applicationName(), text);
}

QStringList ErrorLines(const std::exception& error)
{
    QStringList lines{WithArgumentNames(MessageForErrorBox(QString::fromStdString(error.what())))};
    // A fixed message (the test photograph's) says on a line of its own which file and why.
    if (const auto* graphic = dynamic_cast<const EInvalidGraphic*>(&error); graphic && !graphic->Detail().isEmpty())
        lines << ProgramLine(WithArgumentNames(graphic->Detail()));
    return lines;
}

TRecipe RequestRecipe(const TRenderRequest& request)
{
    TRecipe recipe;
    recipe.options = RecipeOptions(request.settings, request.filter, request.noiseRemoval);
    recipe.programVersion = QCoreApplication::applicationVersion();
    const std::vector<QString> read = FilesTheRunReads(request.settings, {});
    if (!read.empty()) {
        recipe.inputFile = QFileInfo(read.front()).absoluteFilePath();
        recipe.inputSha256 = FileSha256(read.front());
    }
    return recipe;
}

TRunOutcome RunRenderRequest(const TRenderRequest& request, TPendingAnnotation* annotation)
{
    const TRunSettings& settings = request.settings;
    // No result may replace a file the run reads, whatever name leads to it.
    const bool colour = settings.channels == TChannels::Rgb;
    QStringList written = RenderedFileNames(!colour);
    if (request.annotate) written << cAnnotatedFile;
    if (request.spectrogram) written << QStringLiteral("spectrogram.npy") << QStringLiteral("spectrogram.png");
    if (request.buildUp != 0) written << QStringLiteral("buildup.npy") << QStringLiteral("buildup.png") << QStringLiteral("buildup.csv");
    if (colour) {
        written << ColourFileNames(request.filter.IsSet(), request.noiseRemoval, request.saveData);
    } else {
        if (request.filter.IsSet()) written << FilteredPictureNames() << FilteredSoundNames(settings);
        if (request.filter.IsSet() && request.saveData) written << FilterDataNames();
        if (request.noiseRemoval) written << NoiseFileNames(*request.noiseRemoval, request.saveData);
    }
    std::vector<TFileIdentity> read;
    for (const QString& file : FilesTheRunReads(settings, request.filter)) {
        const std::optional<TFileIdentity> identity = IdentityOf(file);
        if (!identity) continue;
        read.push_back(*identity);
        const QString picture = WithArgumentNames(QFileInfo(file).absoluteFilePath());
        if (!request.saveRecipe.isEmpty() && NameIsFile(request.saveRecipe, *identity))
            return Refused(QStringLiteral("the picture \"%1\" would be overwritten by the recipe: choose another "
                                          "file for --save-recipe")
                               .arg(picture));
        if (request.folder.isEmpty()) continue;
        if (const QString name = OverwrittenFile(*identity, request.folder, written); !name.isEmpty())
            return Refused(QStringLiteral("the picture \"%1\" would be overwritten by the result %2: choose "
                                          "another folder for --out")
                               .arg(picture, name));
    }
    TRunOutcome outcome;
    const auto saveRecipe = [&] {
        if (request.saveRecipe.isEmpty()) return;
        const TRecipe recipe = RequestRecipe(request);
        const QDir folder = QFileInfo(request.saveRecipe).absoluteDir();
        SaveFile(request.saveRecipe, [&](QIODevice& file) { file.write(RecipeJson(recipe, folder)); });
    };
    if (request.folder.isEmpty()) {
        try {
            saveRecipe();
        } catch (const std::exception& error) {
            return {1, ErrorLines(error)};
        }
        return outcome;
    }
    auto demoObject = std::make_unique<TDemoCore>();
    TDemoCore& demo = *demoObject;
    auto files = std::make_unique<TSavedFiles>(request.folder);
    files->Protect(read);
    TShownOutput shownOutput;
    try {
        // A colour picture's channels are run by WriteColourResults: the demo runs the channel shown alone.
        TRunSettings shown = settings;
        shown.channels = TChannels::Grey;
        demo.Run(shown);
        if (request.verbose) outcome.lines << ParsevalCheck(demo.LastRun()) << OutputScaleLine(demo);
        // Every result is written before any takes its name.
        WriteRenderedFiles(settings, demo, *files, !colour);
        if (request.annotate) shownOutput = ShownOutput(demo, settings.colourMap);
        if (request.spectrogram) WriteSpectrogram(demo.LastRun(), *request.spectrogram, settings, *files);
        // The complex values and the exact input are the run's largest
        // parts, and what follows recomputes what it needs: they go once
        // nothing reads them, so that the data and the filter never hold a
        // second matrix beside them. spectrum.npy of a run without a
        // transform back is those values, input.npy the exact input.
        if (request.saveData && !colour) {
            if (demo.LastRun().inverse) demo.ReleaseComplexResult();
            WriteRunData(demo.LastRun(), *files);
        }
        demo.ReleaseComplexResult();
        // Data's values are what its filter works on (a picture's bytes are its values).
        if (settings.source != TSignalSource::Data) demo.ReleaseExactInput();
        // A colour picture's channels run one after another, once the shown one's values are gone.
        if (request.buildUp != 0) WriteBuildUp(demo, request.buildUp, *files);
        const auto noiseFound = [&] {
            if (colour) return WriteColourResults(settings, request.filter, request.noiseRemoval, request.saveData, *files);
            if (request.filter.IsSet()) WriteFilterResults(demo, request.filter, request.saveData, *files);
            if (!request.noiseRemoval) return std::vector<TNoisePair>{};
            return WriteNoiseResults(demo, *request.noiseRemoval, request.saveData, *files);
        };
        if (noiseFound().empty() && request.noiseRemoval)
            outcome.lines << ProgramLine(
                QStringLiteral("no periodic noise found: peaks.csv lists none, the filtered picture is the input"));
        // The files as they were read, in case a name led elsewhere by then.
        files->Protect(FilesReadSoFar());
        // annotated.png joins the set once it is drawn (TPendingAnnotation).
        if (!request.annotate || annotation == nullptr) files->CommitAll();
        saveRecipe();
    } catch (const std::exception& error) {
        outcome.lines << ErrorLines(error);
        outcome.exitCode = 1;
        return outcome;
    }
    if (!demo.PictureNote().isEmpty()) outcome.lines << ProgramLine(demo.PictureNote());
    if (request.annotate && annotation != nullptr)
        *annotation = {std::move(demoObject), request.folder, std::move(shownOutput), std::move(files)};
    return outcome;
}
