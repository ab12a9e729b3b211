/*
 * Declares the command line's options and turns parsed arguments into a checked TRenderRequest, or
 * into the first reason to refuse them. TArguments serves the arguments in two forms: decoded text
 * for QCommandLineParser, and the original bytes, from which file names are read because decoding
 * may not keep them. A parser must have been through ParseRenderArguments before ReadRenderRequest
 * asks it, and both calls need the same TArguments, or options and file names would come from
 * different command lines. A recipe takes the same path, its options first written out as
 * arguments.
 */
#include "cli/RenderOptions.h"

#include <QFile>

#include "core/display/ColourMap.h"
#include "core/files/FileNameArgument.h"
#include "core/files/PictureFile.h"
#include "core/files/RecipeFile.h"
#include "core/run/RunNames.h"
#include "core/filters/FilterPresets.h"

namespace {

// A result without a value that carries the reason. The text has no closing full stop, as
// RunRenderCommand adds its notes behind it.
TParsed<TRenderRequest> Refused(const QString& why)
{
    return TParsed<TRenderRequest>::Failed(why);
}

// The option's value as a name that opens the file Qt might not spell.
QString FileValue(const TArguments& arguments, const QByteArray& name, bool folder)
{
    return FileNameFromArgument(arguments.RawValue(name), folder);
}

// Each QByteArray copies its argument, so the list does not depend on argv afterwards.
QByteArrayList ArgumentBytes(int argc, char* argv[])
{
    QByteArrayList bytes;
    for (int i = 0; i < argc; ++i) bytes << QByteArray(argv[i]);
    return bytes;
}

}  // namespace


namespace {

// The names in the table's order, for the help text and the refusal of an unknown map. The help
// joins all but the last with commas and sets \"or\" before the last, so the table may not be
// empty.
QStringList ColourMapNames()
{
    QStringList names;
    for (const TColourMapName& entry : cColourMapNames) names << QString::fromLatin1(entry.name);
    return names;
}

}  // namespace

// An option with a default gives it from value() when not named, while isSet still tells whether
// the user named it; ReadRenderRequest relies on both, checking defaults like typed values and
// refusing only typed options that do not fit. A default stands twice, in the description and as
// the last argument, and the two must be changed together. In the text of --scale-to one arg call
// fills both places marked %1.
TRenderOptions::TRenderOptions()
    : render(QStringLiteral("render"),
                                      QStringLiteral("The demo: pulse, square, photo or signal (see --signal), or data (see --data)."),
                                      QStringLiteral("DEMO")),
      size(
          QStringLiteral("size"),
          QStringLiteral("Pulse size text (default 8), the square's size too (2 to 255: 2 x (size div 2) + 1 samples); "
                         "with --render signal, the signal's length N (default 256)."),
          QStringLiteral("TEXT"), QStringLiteral("8")),
      reorder(QStringLiteral("reorder"), QStringLiteral("Tick \"Reorder\".")),
      invFFT(QStringLiteral("invfft"), QStringLiteral("Tick \"InvFFT\".")),
      show(QStringLiteral("show"),
                                    QStringLiteral("Output shown: module (or modulus), phase, real or imag (default module)."),
                                    QStringLiteral("KIND"), QStringLiteral("module")),
      photo(
          QStringLiteral("photo"),
          QStringLiteral("A picture of any size and format for the photo demo (or a signal's photo term), as File > Open takes it "
                         "(default: vobix.bmp in the current folder, which must be a 256 x 256 BMP). "
                         "It may not be one of the files written."),
          QStringLiteral("FILE")),
      log(QStringLiteral("log"), QStringLiteral("Show the modulus as log(1 + |X|).")),
      saveData(
          QStringLiteral("save-data"),
          QStringLiteral("Also write DIR/input.npy (the transformed values, float64) "
                         "and DIR/spectrum.npy (their forward spectrum, complex128, "
                         "centred with --reorder), in NumPy's .npy format.")),
      annotate(
          QStringLiteral("annotate"),
          QStringLiteral("Also write DIR/annotated.png: both images with their axes and colour bars, as the "
                         "window shows them.")),
      out(QStringLiteral("out"), QStringLiteral("Folder for the files."),
                                   QStringLiteral("DIR")),
      colourMap(
          QStringLiteral("colormap"),
          QStringLiteral("Colours of output.png: %1 or %2 (the first is the default). The PGM files stay the grey "
                         "bytes.")
              .arg(ColourMapNames().mid(0, ColourMapNames().size() - 1).join(QStringLiteral(", ")), ColourMapNames().last()),
          QStringLiteral("NAME"), QStringLiteral("grey")),
      hidePhase(QStringLiteral("hide-phase"),
                                         QStringLiteral("Show the phase of values below the threshold mid-grey.")),
      phaseThreshold(
          QStringLiteral("phase-threshold"),
          QStringLiteral("With --hide-phase: modulus, relative to the largest, below which (default 1e-6)."),
          QStringLiteral("X"), QStringLiteral("1e-6")),
      filter(
          QStringLiteral("filter"),
          QStringLiteral("Also write DIR/filtered.pgm/.png (the picture with its spectrum filtered) and "
                         "DIR/difference.pgm/.png (what the filter removed, 128 + (input - filtered) / 2); with "
                         "--save-data also filtered.npy and mask.npy. KIND: %1, in cycles per image "
                         "(docs/filters.md).")
              .arg(FilterForms()),
          QStringLiteral("KIND")),
      edge(QStringLiteral("edge"),
                                    QStringLiteral("The filter's edge: hard (default), gauss or butterworth:ORDER."),
                                    QStringLiteral("EDGE"), QStringLiteral("hard")),
      mask(
          QStringLiteral("mask"),
          QStringLiteral("Filter with a mask picture instead: grey, white keeps, black removes, centred as "
                         "the spectrum with --reorder, the size of what is transformed."),
          QStringLiteral("FILE")),
      scaleTo(
          QStringLiteral("scale-to"),
          QStringLiteral("With --photo: a picture whose shorter side is longer than N is scaled down smoothly until it "
                         "is N (2 to %1), instead of refused over %1.")
              .arg(cMaxPictureSide),
          QStringLiteral("N")),
      findNoise(
          QStringLiteral("find-noise"),
          QStringLiteral("Find periodic noise (peaks of the spectrum away from the centre) and remove it: by "
                         "subtracting the fitted sinusoids (HOW subtract, the default when --find-noise comes last or "
                         "before another option) or by notches sized to each peak (notch). Writes DIR/peaks.csv (a "
                         "row per pair: kx,ky,period_px,angle_deg,amplitude,excess_db) and the filtered pictures as "
                         "--filter does (docs/filters.md)."),
          QStringLiteral("HOW")),
      verbose(
          QStringLiteral("verbose"),
          QStringLiteral("Also say on stderr what the run measured: Parseval's identity, the sum of the transformed "
                         "values' squares beside the spectrum's sum of |X|^2 / N^d; and the output's quantity and the range its "
                         "bytes span.")),
      recipe(QStringLiteral("recipe"),
             QStringLiteral("Take the run's settings from a recipe written by --save-recipe or File > Save recipe "
                            "(docs/recipes.md); options given here override the recipe's."),
             QStringLiteral("FILE")),
      saveRecipe(QStringLiteral("save-recipe"),
                 QStringLiteral("Also write the run's settings to FILE as a recipe, with the picture's SHA-256 and "
                                "the program's version; without --out, only the recipe."),
                 QStringLiteral("FILE")),
      batch(QStringLiteral("batch"),
            QStringLiteral("With --render photo: run on every picture in DIR (sorted by name, not its subfolders), "
                           "each into NAME/ in the --out folder (NAME: the file name without its suffix, or the whole name when "
                           "two share it) with what --render writes for it and recipe.json. A picture that fails "
                           "is named at the end and does not stop the others; exit code 1 when any failed."),
            QStringLiteral("DIR")),
      jobs(QStringLiteral("jobs"),
           QStringLiteral("With --batch: pictures run at once (default: the processor cores the program may use)."),
           QStringLiteral("N")),
      channels(QStringLiteral("channels"),
               QStringLiteral("With --photo: grey (default) transforms the picture's luminance; rgb transforms red, "
                              "green and blue each alone: the filter or found noise acts on each, input, filtered "
                              "and difference are written in colour (.ppm and .png), the data stacked (3, H, W)."),
               QStringLiteral("HOW"), QStringLiteral("grey")),
      channel(QStringLiteral("channel"),
              QStringLiteral("With --photo: the channel whose spectrum output.* shows (and that grey transforms): "
                             "luminance (default), red, green or blue."),
              QStringLiteral("NAME"), QStringLiteral("luminance")),
      data(QStringLiteral("data"),
           QStringLiteral("With --render data: 1-D data, a text file of numbers (one column, or --column; "
                          "separated by commas, semicolons or tabs; a header line optional) or a sound (WAV of "
                          "PCM or float, FLAC, Ogg, ...; PCM scaled to [-1, 1)), at most 2^20 samples. A length the "
                          "engine does not take is cut to the longest it takes, or padded with --pad."),
           QStringLiteral("FILE")),
      column(QStringLiteral("column"),
             QStringLiteral("With --data: the text file's column, by its header's name or its number from 1."),
             QStringLiteral("NAME")),
      dataChannel(QStringLiteral("data-channel"),
                  QStringLiteral("With --data: the sound's channel, from 1 (default: the mean of all)."),
                  QStringLiteral("N")),
      spectrogram(QStringLiteral("spectrogram"),
                  QStringLiteral("For a 1-D signal (pulse, data, a 1-D --signal): also write DIR/spectrogram.npy "
                                 "(float64, frames x (LENGTH/2 + 1), |rfft| of each frame) and DIR/spectrogram.png "
                                 "(time right, frequency up, in dB from --db-floor below the largest, in --colormap): "
                                 "frames of LENGTH samples HOP apart, weighted by WINDOW (default hann) "
                                 "(docs/signals.md)."),
                  QStringLiteral("LENGTH:HOP[:WINDOW]")),
      buildUp(QStringLiteral("build-up"),
              QStringLiteral("Also write DIR/buildup.npy (float64) and DIR/buildup.png: the signal rebuilt from its K "
                             "largest coefficients (a coefficient and its mirror counting once; K a number from 1, or "
                             "all), and DIR/buildup.csv: the PSNR in dB for K = 1, 2, 5, 10, 20, 50, ... and all "
                             "(docs/filters.md)."),
              QStringLiteral("K")),
      lessons(QStringLiteral("lessons"),
              QStringLiteral("Check the lessons of Help > Lessons without the window: make each lesson's signals "
                             "(the photograph from --photo, else vobix.bmp here), print its measurement, and exit "
                             "with 1 when one does not bear its lesson out."))
{
}

// An option must be in this list to be known: the parser reports one that is missing as unknown,
// and isSet does not find it. The signal and reading options keep lists of their own, added after
// these.
void TRenderOptions::AddTo(QCommandLineParser& parser) const
{
    parser.addOptions({render, size, reorder, invFFT, show, log, photo, scaleTo, saveData, annotate, out, colourMap,
                       hidePhase, phaseThreshold, filter, edge, mask, findNoise, verbose, recipe, saveRecipe, batch,
                       jobs, channels, channel, data, column, dataChannel, spectrogram, buildUp, lessons});
    parser.addOptions(signal.All());
    parser.addOptions(reading.All());
}

TArguments::TArguments(int argc, char* argv[]) : TArguments(ArgumentBytes(argc, argv))
{
}

// Builds an argv over the object's own bytes. The loop takes the elements by reference because the
// pointers must lead into FBytes and not into copies; they hold only while FBytes stays unchanged.
TArguments::TArguments(QByteArrayList arguments) : FBytes(std::move(arguments))
{
    for (QByteArray& argument : FBytes) FPointers.push_back(argument.data());
    // The closing null pointer matches argv, where argv[argc] is null; it is not an argument.
    FPointers.push_back(nullptr);
}

// The arguments as text for the parser. --find-noise is declared with a value, so in `--find-noise
// --out d` the parser would take --out as that value; inserting the word gives `--find-noise
// subtract --out d`. A following word without a dash is left as the value, so `--find-noise notch`
// is unchanged. Only this copy gets the insertion, and its positions can therefore differ from
// those in FBytes.
QStringList TArguments::Decoded() const
{
    QStringList arguments;
    for (const QByteArray& argument : FBytes) arguments << QString::fromLocal8Bit(argument);
    // --find-noise alone means subtract (the options end at --).
    for (qsizetype i = 0; i < arguments.size() && arguments[i] != QLatin1String("--"); ++i)
        if (arguments[i] == QLatin1String("--find-noise") &&
            (i + 1 == arguments.size() || arguments[i + 1].startsWith(u'-')))
            arguments.insert(i + 1, QStringLiteral("subtract"));
    return arguments;
}

// Finds an option's value in the undecoded arguments; the name is given with its dashes. The last
// occurrence wins, as with QCommandLineParser::value, so a recipe's file placed before the command
// line's gives way to it. Empty when the option is absent or its value is empty, so callers that
// must tell these apart ask the parser.
QByteArray TArguments::RawValue(const QByteArray& name) const
{
    QByteArray value;
    // Starts at 1, since the first argument is the program's name.
    for (qsizetype i = 1; i < FBytes.size(); ++i) {
        const QByteArray& argument = FBytes[i];
        // Both spellings count: in `--photo a.png` the value is the next argument, and the index
        // moves past it so that it is not looked at as an option; in `--photo=a.png` it starts
        // after the seven characters of the name and the equals sign, at 8. With the sign
        // required, a longer option that begins with the same name does not match.
        if (argument == name && i + 1 < FBytes.size())
            value = FBytes[++i];
        else if (argument.startsWith(name + '='))
            value = argument.mid(name.size() + 1);
    }
    return value;
}

QString ParseRenderArguments(QCommandLineParser& parser, const TArguments& arguments)
{
    // parse leaves the outcome to the caller, where process would end the program on an error.
    // Empty means success.
    if (parser.parse(arguments.Decoded())) return {};
    QString error = parser.errorText();
    // The full stop goes because callers append to the text, such as the recipe's name and the
    // pointer to --help.
    if (error.endsWith(u'.')) error.chop(1);
    return error;
}

// Writes a recipe's options as a command line would hold them: render with the value photo becomes
// the two arguments --render and photo, and a flag such as reorder becomes --reorder alone. The
// program's name is not included; callers put it in front.
QByteArrayList RecipeArgumentBytes(const std::vector<TRecipeOption>& options)
{
    QByteArrayList bytes;
    for (const TRecipeOption& option : options) {
        bytes << "--" + option.name.toUtf8();
        if (option.flag) continue;
        // A file's name is encoded as Qt encodes names for the file system, to be read back by
        // FileNameFromArgument. Other values, and those of a name without a key, use the local
        // encoding that Decoded reverses.
        const std::optional<TRecipeKey> key = RecipeKeyNamed(option.name);
        bytes << (key && key->value == TRecipeValue::File ? QFile::encodeName(option.value) : option.value.toLocal8Bit());
    }
    return bytes;
}

// Checks a recipe by sending it through the command line's own parser and rules, so it is accepted
// or refused as the same options typed by hand would be. The arguments begin with a program name
// because the parser and RawValue both skip the first one.
TParsed<TRenderRequest> RecipeRequest(const TRecipe& recipe)
{
    // A folder, as a run needs one; nothing is written to it.
    const QByteArrayList bytes =
        QByteArrayList{"FFT_Demo_KEP"} + RecipeArgumentBytes(recipe.options) + QByteArrayList{"--out", "."};
    const TArguments arguments(bytes);
    const TRenderOptions options;
    QCommandLineParser parser;
    options.AddTo(parser);
    if (const QString error = ParseRenderArguments(parser, arguments); !error.isEmpty())
        return TParsed<TRenderRequest>::Failed(error);
    TParsed<TRenderRequest> request = ReadRenderRequest(parser, options, arguments);
    // The folder was there only to pass the check for --out; cleared, the request names no place
    // to write to.
    if (request.value) request.value->folder.clear();
    return request;
}

// Refuses options that were typed but mean nothing to the chosen demo, and returns the first such
// refusal or an empty text. It asks isSet and not value, so the default size of 8 does not count.
// The settings must already hold the source and the signal, while a photo run must still have the
// source TestPhotograph: ReadRenderRequest changes it to Picture only afterwards, and the --size
// check for pictures looks for the former.
QString OptionThatDoesNotApply(const QCommandLineParser& parser, const TRunSettings& settings,
                               const TRenderOptions& options)
{
    const QString name = DemoName(settings.source);
    // Names the option by its first name and the demo as the user knows it; the reason, when there
    // is one, brings its own colon.
    const auto refuse = [&](const QCommandLineOption& option, const QString& why) {
        return QStringLiteral("--%1 does not apply to the %2 demo%3").arg(option.names().first(), name, why);
    };
    const bool builtIn = settings.source == TSignalSource::Pulse || settings.source == TSignalSource::Square;
    if (parser.isSet(options.photo) && (builtIn || settings.source == TSignalSource::Data))
        return refuse(options.photo, {});
    if (parser.isSet(options.size) && settings.source == TSignalSource::Data)
        return refuse(options.size, QStringLiteral(": its length is the file's"));
    // A signal takes a picture only through a photo term; without one the file would be named and
    // never used.
    if (parser.isSet(options.photo) && settings.source == TSignalSource::Signal && !HasPhotoTerm(settings.signal))
        return refuse(options.photo, QStringLiteral(": the signal has no photo term"));
    if (parser.isSet(options.size) && settings.source == TSignalSource::TestPhotograph)
        return refuse(options.size, QStringLiteral(": a picture is transformed at its own size"));
    // A window weights the pulse and the square too; their length is fixed.
    if (parser.isSet(options.signal.pad) && builtIn)
        return refuse(options.signal.pad, QStringLiteral(": its length is fixed, 256"));
    return {};
}

// Lists the input files of a run from its settings, without looking at the disk. The built-in
// pulse and square read none of their own, and a signal counts only when it has a photo term.
// Nothing removes duplicates: a picture that is also the mask is listed twice.
std::vector<QString> FilesTheRunReads(const TRunSettings& settings, const TRenderFilter& filter)
{
    std::vector<QString> files;
    const bool photo = settings.source == TSignalSource::TestPhotograph || settings.source == TSignalSource::Picture ||
                       (settings.source == TSignalSource::Signal && HasPhotoTerm(settings.signal));
    // An empty name stands for the test photograph, so settings without a file still give the one
    // that is read.
    if (photo) files.push_back(settings.file.isEmpty() ? cTestPhotographFile : settings.file);
    if (settings.source == TSignalSource::Data) files.push_back(settings.file);
    if (!filter.maskFile.isEmpty()) files.push_back(filter.maskFile);
    return files;
}

// Goes through the options in a fixed order and stops at the first that does not fit, so one error
// is reported at a time. The early checks make sure names are known before the settings
// dereference them, and the later ones depend on settings filled in by then. Nothing is opened
// here for the options read directly: file names are only checked for being empty.
TParsed<TRenderRequest> ReadRenderRequest(const QCommandLineParser& parser, const TRenderOptions& options,
                                          const TArguments& arguments)
{
    // Two bare names without --render look like an attempt to open two pictures in the window, so
    // the message says that rather than calling the first one unexpected.
    if (parser.positionalArguments().size() == 2 && !parser.isSet(options.render))
        return Refused(QStringLiteral("one picture at a time: \"%1\" is one too many")
                              .arg(parser.positionalArguments().last()));
    if (!parser.positionalArguments().isEmpty())
        return Refused(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().first()));
    if (!parser.isSet(options.render)) return Refused(QStringLiteral("--render is missing"));
    // Checked here so that the source can be dereferenced below without another test; the output
    // kind that follows is treated the same way.
    if (!DemoNamed(parser.value(options.render)))
        return Refused(QStringLiteral("unknown demo \"%1\"").arg(parser.value(options.render)));
    if (!OutputKindNamed(parser.value(options.show)))
        return Refused(QStringLiteral("unknown output kind \"%1\"").arg(parser.value(options.show)));
    const std::optional<TColourMap> colours = ColourMapNamed(parser.value(options.colourMap));
    if (!colours)
        return Refused(QStringLiteral("unknown colour map \"%1\": one of %2")
                              .arg(parser.value(options.colourMap), ColourMapNames().join(QStringLiteral(", "))));
    bool isNumber = false;
    const double threshold = parser.value(options.phaseThreshold).toDouble(&isNumber);
    // Written as a negated range so that NaN is refused too: both comparisons are false for it,
    // while `threshold < 0 || threshold > 1` would let it through. 0 and 1 themselves are allowed.
    if (!isNumber || !(threshold >= 0 && threshold <= 1))
        return Refused(QStringLiteral("--phase-threshold needs a number from 0 to 1, not \"%1\"")
                              .arg(parser.value(options.phaseThreshold)));
    // The threshold always has a value through its default of 1e-6, so only isSet shows that it
    // was typed without the option it belongs to.
    if (parser.isSet(options.phaseThreshold) && !parser.isSet(options.hidePhase))
        return Refused(QStringLiteral("--phase-threshold needs --hide-phase"));
    // --save-recipe alone writes the recipe and runs nothing.
    if (!parser.isSet(options.out) && !parser.isSet(options.saveRecipe))
        return Refused(QStringLiteral("--out is missing"));
    // The parser accepts `--out=` as an option with an empty value, so the emptiness has to be
    // tested separately.
    if (parser.isSet(options.out) && parser.value(options.out).isEmpty())
        return Refused(QStringLiteral("--out needs a folder name"));
    if (parser.isSet(options.saveRecipe) && parser.value(options.saveRecipe).isEmpty())
        return Refused(QStringLiteral("--save-recipe needs a file name"));
    // An empty name must stop here, as FilesTheRunReads takes one for the test photograph.
    if (parser.isSet(options.photo) && parser.value(options.photo).isEmpty())
        return Refused(QStringLiteral("--photo needs a file name"));
    TRenderFilter filtering;
    if (parser.isSet(options.filter) && parser.isSet(options.mask))
        return Refused(QStringLiteral("--filter and --mask exclude each other: one filter at a time"));
    // The edge has the default hard, so value() cannot tell whether it was asked for.
    if (parser.isSet(options.edge) && !parser.isSet(options.filter)) return Refused(QStringLiteral("--edge needs --filter"));
    if (parser.isSet(options.filter)) {
        try {
            // Kind and edge are parsed together, an edge not given going in as hard. The text of
            // the exception becomes the refusal.
            filtering.preset = ParseFilterPreset(parser.value(options.filter), parser.value(options.edge));
        } catch (const EFilterTextError& error) {
            return Refused(QString::fromStdString(error.what()));
        }
    }
    if (parser.isSet(options.mask)) {
        if (parser.value(options.mask).isEmpty()) return Refused(QStringLiteral("--mask needs a file name"));
        // The decoded value served only to test for emptiness; the name itself comes from the raw
        // bytes.
        filtering.maskFile = FileValue(arguments, "--mask", false);
    }
    std::optional<TNoiseRemoval> noiseRemoval;
    if (parser.isSet(options.findNoise)) {
        if (!NoiseRemovalNamed(parser.value(options.findNoise)))
            return Refused(
                QStringLiteral("--find-noise takes subtract or notch, not \"%1\"").arg(parser.value(options.findNoise)));
        // By now the filtering holds a preset or a mask if either was asked for, so one test
        // covers both, and the parser tells which of them to name.
        if (filtering.IsSet())
            return Refused(QStringLiteral("--find-noise and --%1 exclude each other: one filter at a time")
                                  .arg(parser.isSet(options.filter) ? QStringLiteral("filter") : QStringLiteral("mask")));
        // Sinusoids fit the picture itself: a taper or a padding would be fitted with it.
        for (const QCommandLineOption& option : {options.signal.window, options.signal.pad})
            if (parser.isSet(option))
                return Refused(QStringLiteral("--find-noise fits the picture as it is: leave out --%1")
                                      .arg(option.names().first()));
        noiseRemoval = NoiseRemovalNamed(parser.value(options.findNoise));
    }

    TRunSettings settings;
    settings.source = *DemoNamed(parser.value(options.render));
    // Holds for the photo demo without --photo and for a signal's photo term; --photo or --data
    // replaces it further down.
    settings.file = cTestPhotographFile;
    settings.sizeText = parser.value(options.size);
    settings.reorder = parser.isSet(options.reorder);
    settings.invFFT = parser.isSet(options.invFFT);
    settings.kind = *OutputKindNamed(parser.value(options.show));
    settings.mapping = parser.isSet(options.log) ? TDisplayMapping::Log : TDisplayMapping::Linear;
    settings.colourMap = *colours;
    settings.hideSmallPhase = parser.isSet(options.hidePhase);
    settings.smallPhaseThreshold = threshold;
    // This comes before OptionThatDoesNotApply, which looks at the signal in the settings to see
    // whether a photo term is there.
    if (const QString error = ReadSignalOptions(parser, options.signal, options.size, settings); !error.isEmpty())
        return Refused(error);
    if (const QString error = ReadReadingOptions(parser, options.reading, options.log, settings); !error.isEmpty())
        return Refused(error);
    // Must come before the source is changed to Picture below, because it recognises a photo run
    // by TestPhotograph. Otherwise `--render photo --photo a.png --size 16` would pass.
    if (const QString error = OptionThatDoesNotApply(parser, settings, options); !error.isEmpty())
        return Refused(error);
    if (parser.isSet(options.photo)) settings.file = FileValue(arguments, "--photo", false);
    // From here on Picture means a photo run with a file the user named, and TestPhotograph one
    // without. A signal with a photo term keeps its own source and takes only the file.
    if (parser.isSet(options.photo) && settings.source == TSignalSource::TestPhotograph) settings.source = TSignalSource::Picture;
    if (parser.isSet(options.scaleTo)) {
        // Without --photo the source is still TestPhotograph, so scaling the default photograph is
        // refused as well.
        if (settings.source != TSignalSource::Picture)
            return Refused(QStringLiteral("--scale-to applies to a picture of --photo with --render photo"));
        bool isNumber = false;
        // toInt gives 0 for text that is no whole number, and this is stored before the check; the
        // settings are dropped with the refusal, so the 0 goes nowhere. Both 2 and the largest
        // side are accepted.
        settings.scaleTo = parser.value(options.scaleTo).toInt(&isNumber);
        if (!isNumber || settings.scaleTo < 2 || settings.scaleTo > cMaxPictureSide)
            return Refused(QStringLiteral("--scale-to needs a whole number from 2 to %1, not \"%2\"")
                                  .arg(cMaxPictureSide)
                                  .arg(parser.value(options.scaleTo)));
    }
    // Only a typed option is refused, since both have defaults that every demo carries along
    // unused by this check.
    for (const QCommandLineOption& option : {options.channels, options.channel})
        if (parser.isSet(option) && settings.source != TSignalSource::Picture)
            return Refused(QStringLiteral("--%1 applies to a picture of --photo with --render photo")
                               .arg(option.names().first()));
    if (settings.source == TSignalSource::Data) {
        if (!parser.isSet(options.data) || parser.value(options.data).isEmpty())
            return Refused(QStringLiteral("--render data needs --data FILE"));
        // Replaces the test photograph set above, so FilesTheRunReads lists the data file for this
        // demo.
        settings.file = FileValue(arguments, "--data", false);
        // Stays empty when --column was not given.
        settings.data.column = parser.value(options.column);
        if (parser.isSet(options.dataChannel)) {
            bool isNumber = false;
            // Channels are counted from 1 here, and 0 is refused. Without the option the settings
            // keep their initial channel.
            settings.data.channel = parser.value(options.dataChannel).toInt(&isNumber);
            if (!isNumber || settings.data.channel < 1)
                return Refused(QStringLiteral("--data-channel needs a channel's number from 1, not \"%1\"")
                                   .arg(parser.value(options.dataChannel)));
        }
    } else {
        // For the other demos these would be ignored without a word, so each is refused by its
        // name.
        for (const QCommandLineOption& option : {options.data, options.column, options.dataChannel})
            if (parser.isSet(option))
                return Refused(QStringLiteral("--%1 needs --render data").arg(option.names().first()));
    }
    // Read whether or not the option was given, since the defaults grey and luminance are names
    // like the others. A typed one has already passed the check for a picture.
    const std::optional<TChannels> channels = ChannelsNamed(parser.value(options.channels));
    if (!channels)
        return Refused(QStringLiteral("--channels takes grey or rgb, not \"%1\"").arg(parser.value(options.channels)));
    const std::optional<TChannel> channel = ChannelNamed(parser.value(options.channel));
    if (!channel)
        return Refused(QStringLiteral("--channel takes luminance, red, green or blue, not \"%1\"")
                           .arg(parser.value(options.channel)));
    settings.channels = *channels;
    settings.channel = *channel;
    TRenderRequest request;
    if (parser.isSet(options.spectrogram)) {
        // The pulse and data always count as 1-D and a signal by its own number of dimensions; the
        // square and the pictures do not qualify.
        const bool oneD = settings.source == TSignalSource::Pulse || settings.source == TSignalSource::Data ||
                          (settings.source == TSignalSource::Signal && settings.signal.Dimensions() == 1);
        if (!oneD) return Refused(QStringLiteral("--spectrogram applies to a 1-D signal: the pulse, data or a 1-D --signal"));
        const TParsed<TSpectrogramChoice> choice = ParseSpectrogramChoice(parser.value(options.spectrogram));
        // The parser of the choice says what is wrong with the text, and the option's name is put
        // in front so the message can stand alone.
        if (!choice.value) return Refused(QStringLiteral("--spectrogram: ") + choice.error);
        request.spectrogram = choice.value;
    }
    if (parser.isSet(options.buildUp)) {
        bool isNumber = false;
        // The word all is kept as -1. Text that is no number gives 0 from toInt, the same as a
        // typed 0, and the test for 0 refuses both; 12 is kept as 12.
        request.buildUp = parser.value(options.buildUp) == QLatin1String("all") ? -1 : parser.value(options.buildUp).toInt(&isNumber);
        if (request.buildUp == 0 || (request.buildUp != -1 && (!isNumber || request.buildUp < 1)))
            return Refused(QStringLiteral("--build-up needs a number of coefficients from 1, or all, not \"%1\"")
                               .arg(parser.value(options.buildUp)));
        // Looks at the settings, so the channels must have been stored before this point.
        if (settings.channels == TChannels::Rgb)
            return Refused(QStringLiteral("--build-up takes one channel: leave out --channels rgb"));
    }
    // Copied only now, when no later step changes the settings any more.
    request.settings = settings;
    request.filter = filtering;
    request.noiseRemoval = noiseRemoval;
    // With --save-recipe alone the folder stays empty. An option given here has already been found
    // not empty, so an empty folder or recipe name in the request means that it was not asked for.
    if (parser.isSet(options.out)) request.folder = FileValue(arguments, "--out", true);
    if (parser.isSet(options.saveRecipe)) request.saveRecipe = FileValue(arguments, "--save-recipe", false);
    request.saveData = parser.isSet(options.saveData);
    request.annotate = parser.isSet(options.annotate);
    request.verbose = parser.isSet(options.verbose);
    return {request, {}};
}
