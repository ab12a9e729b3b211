/*
 * Reads the window, the padding and the generated signal's recipe and length into the run
 * settings. Window and padding are read for every source, the recipe and --size only for a
 * generated signal. The caller must therefore have set the source beforehand. The first error is
 * returned with its option's name in front, and an empty string means success.
 */
#include "cli/RenderSignalOptions.h"

// --window and --pad default to "none", so they can be parsed without asking whether they were
// given; --signal has no default and needs isSet.
TSignalOptions::TSignalOptions()
    : signal(QStringLiteral("signal"),
             QStringLiteral("With --render signal: the signal to generate, at --size N samples per axis "
                            "(default 256; any length up to 4096 whose prime factors are at most 1021).\n") +
                 SignalRecipeHelp(),
             QStringLiteral("RECIPE")),
      window(QStringLiteral("window"),
             QStringLiteral("Weight the signal before the transform: none (default), hann, tukey:ALPHA "
                            "(0..1; 0 is none, 1 is hann) or gauss:SIGMA (in half lengths, above 0). "
                            "Periodic windows; a 2-D signal is weighted by w(x) w(y)."),
             QStringLiteral("WINDOW"), QStringLiteral("none")),
      pad(QStringLiteral("pad"),
          QStringLiteral("Pad a picture (--photo) instead of cropping it, or a signal, after the window: "
                         "zeros, mirror (numpy's 'symmetric': the edge sample repeated) or edge, "
                         "to the next length the engine accepts, or with :pow2 to a power of two. "
                         "The picture stays at the top left; the padding follows right and below."),
          QStringLiteral("MODE"), QStringLiteral("none"))
{
}

QString ReadSignalOptions(const QCommandLineParser& parser, const TSignalOptions& options,
                          const QCommandLineOption& size, TRunSettings& settings)
{
    const TParsed<TWindowChoice> window = ParseWindowChoice(parser.value(options.window));
    if (!window.value) return QStringLiteral("--window: ") + window.error;
    settings.window = *window.value;
    const TParsed<TPadChoice> pad = ParsePadChoice(parser.value(options.pad));
    if (!pad.value) return QStringLiteral("--pad: ") + pad.error;
    settings.padding = *pad.value;

    const bool generated = settings.source == TSignalSource::Signal;
    // A recipe for another source is refused rather than silently ignored.
    if (parser.isSet(options.signal) && !generated) return QStringLiteral("--signal needs --render signal");
    if (!generated) return {};
    if (!parser.isSet(options.signal))
        return QStringLiteral("--render signal needs --signal RECIPE, as --signal grating:kx=3,ky=5");
    const TParsed<TSignalRecipe> recipe = ParseSignalRecipe(parser.value(options.signal));
    if (!recipe.value) return QStringLiteral("--signal: ") + recipe.error;
    settings.signal = *recipe.value;
    // Without --size the length already in the settings stays.
    if (parser.isSet(size)) {
        const TParsed<int> length = ParseSignalSize(parser.value(size));
        if (!length.value) return QStringLiteral("--size: ") + length.error;
        settings.signalSize = *length.value;
    }
    // Checked last because it needs both the recipe and the final length, and also run without
    // --size, since a recipe may not suit the length already set.
    if (const QString error = SignalSizeError(settings.signal, settings.signalSize); !error.isEmpty())
        return QStringLiteral("--signal: ") + error;
    return {};
}
