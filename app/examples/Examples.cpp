/*
 * Builds the examples menu and turns a click into a run with settings and a paragraph of its own.
 * A click first tells the remembered settings that an example starts; then a helper emits
 * runRequested with a function that adjusts the settings and a TMadeRun that carries the text. The
 * samples are made by the receiver's run, not by the helpers, and the filter examples put their
 * painting into a step that waits until the new spectrum is shown. The paragraphs quote sizes,
 * frequencies and radii as plain text, so they must change together with the recipes and
 * constants.
 */
#include <QCoreApplication>
#include <QAction>
#include <QMenu>
#include <algorithm>
#include <stdexcept>

#include "examples/Examples.h"
#include "filter/FilterMode.h"
#include "settings/RememberedSettings.h"
#include "panels/WindowPanels.h"
#include "core/filters/FilterMask.h"
#include "core/signals/PhaseSwap.h"
#include "core/run/RunStages.h"
#include "core/signals/SignalGenerator.h"

namespace {

// For the texts written in this file only: the parse result is dereferenced unchecked, so the text
// has to be one that parses.
TSignalRecipe Recipe(const char* text)
{
    return *ParseSignalRecipe(QString::fromLatin1(text)).value;
}

// The leakage paragraphs speak of 256 samples, so this number and those texts belong together.
// With f=20 a cycle takes 256 / 20 = 12.8 samples, and the 20th cycle ends exactly where the
// signal does.
constexpr int cLeakageSize = 256;
constexpr int cPictureSize = 256;
// Small, so that the view enlarges the stripes' two dots.
constexpr int cNoiseSize = 128;

// The photograph with stripes of one frequency, and that frequency.
const char* const cStripedPhoto = "photo+grating:kx=16,ky=10,amp=0.8";
// These two repeat kx and ky of cStripedPhoto, because the stripe example looks up its spot by
// them; if they differed, the spot would land beside the stripes' dots.
constexpr int cStripeKx = 16;
constexpr int cStripeKy = 10;

// The pixel of the centred spectrum image that shows frequency (kx, ky).
QPointF CentredPointOf(int kx, int ky, int size)
{
    // Inverts FrequencyAtCentredPoint by trying pixels until one matches, so the layout of the
    // centred spectrum is not written down a second time here. For size 128 that is at most 128 x
    // 128 = 16384 calls.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Asks at the pixel's middle, half a pixel from each border, so that rounding cannot
            // tip the point into a neighbour; what is returned is the pixel's whole-number
            // position.
            const TFrequency k = FrequencyAtCentredPoint(QPointF(x + 0.5, y + 0.5), size, size);
            if (k.kx == kx && k.ky == ky) return QPointF(x, y);
        }
    // Reached when the frequency lies outside what an image of this size holds, which for the
    // stripes would mean that their constants no longer fit cNoiseSize.
    throw std::logic_error("no pixel shows that frequency");
}

// The two pictures of the phase example: the test photograph and a turned square.
const char* const cSquare = "square:side=110,angle=25";

// A picture with the magnitudes of one and the phases of the other, run as a
// generated signal is.
TMadeRun PhaseSwapRun(bool photographMagnitudes)
{
    // Called later, when the run wants its data, so it captures the flag by value and not a
    // reference to this call's parameter.
    const auto make = [photographMagnitudes](const TRunSettings& settings) {
        const TSamples photograph = GenerateSignal(Recipe("photo"), cPictureSize, settings.file);
        TRunData data(settings, 2);
        if (photographMagnitudes) {
            data.samples = PhaseSwapped(photograph, GenerateSignal(Recipe(cSquare), cPictureSize));
        } else {
            // One bright dot: every frequency of the same magnitude.
            TSamples dot(cPictureSize, TSampleRow(cPictureSize, 0.0));
            // A single nonzero sample transforms to the same magnitude, 255 before any scaling, at
            // every frequency. Its position would change only the phases, and those are taken from
            // the photograph.
            dot[0][0] = 255;
            data.samples = PhaseSwapped(dot, photograph);
        }
        return RunMadeSignal(std::move(data));
    };
    const auto summary = [photographMagnitudes](const TRunSettings&, const TPictureRun&) {
        return photographMagnitudes ? QCoreApplication::translate("TExamples", "Left: the photograph's magnitudes with the square's phases; right: its spectrum")
                                    : QCoreApplication::translate("TExamples", "Left: equal magnitudes with the photograph's phases; right: its spectrum");
    };
    // The two empty fields are the paragraph, which RunPhaseSwap fills in, and the follow-up step,
    // which this example does not need.
    return {make, summary, {}, {}};
}

}  // namespace

TExamples::TExamples(QWidget* window, TFilterMode* filter, TRememberedSettings* remembered)
    : QObject(window), FFilter(filter), FRemembered(remembered), FMenu(new QMenu(tr("&Examples"), window))
{
    FMenu->setObjectName(QStringLiteral("ExamplesMenu"));
    Add(tr("Leakage &1: a sine on a bin"), QStringLiteral("ActExampleLeakageOnBin"), [this] {
        RunSignal("sine:f=20", cLeakageSize, {}, false,
                  tr("Leakage, step 1 of 3. Left: a sine wave that fits exactly 20 times into the 256 samples. Right: its "
                      "spectrum, how much of each frequency the signal holds, with frequency 0 in the middle. There are "
                      "just three spikes: the middle one is the signal's average brightness, the two others are the "
                      "sine at 20 cycles (and its mirror at -20). Nothing leaks into other frequencies. Next: Help > "
                      "Examples > Leakage 2."));
    });
    Add(tr("Leakage &2: a sine between bins"), QStringLiteral("ActExampleLeakageBetweenBins"), [this] {
        RunSignal("sine:f=20.5", cLeakageSize, {}, false,
                  tr("Leakage, step 2 of 3. The same sine, but now 20.5 cycles fit into the 256 samples: its last cycle is "
                      "cut in half. The transform treats the signal as if it repeated forever, so it sees a jump at the "
                      "end. The spike is gone: the sine's energy leaks into every frequency, in skirts that fall off "
                      "slowly on both sides of 20.5. The signal has not changed, only where it ends. Next: Leakage 3."));
    });
    Add(tr("Leakage &3: between bins, with a Hann window"), QStringLiteral("ActExampleLeakageHann"), [this] {
        RunSignal("sine:f=20.5", cLeakageSize, {TWindowKind::Hann, 0}, false,
                  tr("Leakage, step 3 of 3. The sine of step 2, multiplied by a Hann window before the transform (left: "
                      "it fades to nothing at both ends, so there is no jump). The skirts are gone: the peak is a little "
                      "wider, but the rest of the spectrum is almost empty. Windows (Transform > Window) trade a "
                      "slightly blurred peak for far less leakage; on a photograph they remove the bright cross "
                      "that its edges make."));
    });
    FMenu->addSeparator();
    Add(tr("Phase versus magnitude &A: the square's phases"), QStringLiteral("ActExamplePhaseSquare"), [this] {
        RunPhaseSwap(true, tr("Phase versus magnitude. Every spectrum value has a size (magnitude) and an angle (phase). The left "
            "picture was made from two others: the magnitudes of the test photograph's spectrum and the phases of a "
            "white turned square's spectrum, transformed back. You see the square, not the photograph, although the "
            "spectrum on the right (magnitudes, log scale) is the photograph's. The phase says where edges and "
            "shapes are; the magnitude only how strong each frequency is. Try the other way round: Phase versus "
            "magnitude B."));
    });
    Add(tr("Phase versus magnitude &B: the photograph's phases"), QStringLiteral("ActExamplePhasePhotograph"), [this] {
        RunPhaseSwap(false, tr("Phase versus magnitude, the other way round. The left picture keeps the phases of the photograph's "
            "spectrum but gives every frequency the same magnitude (the spectrum on the right is flat, as a single "
            "bright dot's is, but for the mean in the middle). You recognise the photograph's man, his camera and its stand at once, drawn as "
            "outlines: the magnitudes that made the smooth areas bright or dark are gone, but every edge is where it "
            "was, because the phases put it there. Whoever keeps the phase keeps the picture."));
    });
    FMenu->addSeparator();
    Add(tr("Periodic &noise on a photograph"), QStringLiteral("ActExamplePeriodicNoise"), [this] {
        RunSignal(cStripedPhoto, cNoiseSize, {}, true,
                  tr("Periodic noise. Left: the test photograph with regular stripes added, as a scanned printed "
                      "picture may have. Right: its spectrum on a log scale, frequency 0 in the middle. The photograph "
                      "spreads over the whole spectrum, brightest near the middle, but the stripes are just two bright "
                      "dots, symmetric about the middle, 16 across and 10 down from it: one frequency and its mirror. "
                      "Removing those two dots removes the stripes and hardly touches the photograph: see Help > Examples > "
                      "Remove stripes."));
    });
    FMenu->addSeparator();
    // Uses the same recipe and size as Periodic noise, so that the user sees the very dots of that
    // example disappear.
    Add(tr("Remove &stripes with a spot pair"), QStringLiteral("ActExampleRemoveStripes"), [this] {
        RunSignal(cStripedPhoto, cNoiseSize, {}, true,
                  tr("Removing stripes. The photograph with stripes of Periodic noise, in filter mode. The spot pair "
                      "tool removed the stripes' two dots from the spectrum (tinted red on the right: one click removes a "
                      "dot and its mirror, so the result stays a real picture). Left: the picture transformed back from "
                      "what is left: the stripes are gone, and the photograph is as it was to within a grey level: the "
                      "spots are one frequency wide, so the photograph loses only its own share of that one frequency. "
                      "Wider spots (drag with the spot pair tool) would take neighbouring frequencies too and leave faint "
                      "streaks. Switch the left view to Input or "
                      "Difference on the filter bar to compare; Edit > Undo puts the dots back."),
                  [this] {
                      // Selecting a tool is also what enters filter mode, as RunPreset relies on,
                      // so it comes before the spot is added and the filtered view is chosen.
                      FFilter->SelectTool(TFilterTool::SpotPair);
                      // The lookup takes cNoiseSize because this run was made at that size. It
                      // finds the one dot at frequency (16, 10); AddSpotPair takes the mirror at
                      // (-16, -10) along with it.
                      const QPointF dot = CentredPointOf(cStripeKx, cStripeKy, cNoiseSize);
                      // The stripes lie on one bin: a spot of one bin takes them and nothing else.
                      FFilter->AddSpotPair(dot.x(), dot.y(), 0.5);
                      FFilter->ShowFilteredView(TLeftView::Filtered);
                  });
    });
    Add(tr("&Blur with a low-pass"), QStringLiteral("ActExampleLowPass"), [this] {
        RunPreset("lowpass:16", tr("Blurring. A low-pass filter keeps the frequencies near the middle of the spectrum (within 16 cycles "
            "per picture, fading out smoothly: a Gaussian edge) and removes the rest (tinted red on the right). "
            "Left: the photograph made again from what is left. Fine detail and sharp edges need high frequencies, "
            "so they are gone: the picture is blurred, but its shapes and brightness stay. The Difference view "
            "shows what was removed: the edges. Try Filter > Low-pass with other radii, or a hard edge, which "
            "leaves ripples (ringing) beside every edge."));
    });
    Add(tr("&Edges with a high-pass"), QStringLiteral("ActExampleHighPass"), [this] {
        RunPreset("highpass:16", tr("Edges. A high-pass filter does the opposite of Blur: it removes the middle of the spectrum, the slow "
            "changes and the average brightness, and keeps the high frequencies. Left: what is left of the "
            "photograph: dark where the picture is even, bright only along edges and fine detail. Adding such an "
            "edge picture to the original is how pictures are sharpened."));
    });
}

QAction* TExamples::Add(const QString& text, const QString& objectName, std::function<void()> run)
{
    QAction* action = FMenu->addAction(text);
    action->setObjectName(objectName);
    connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
        // Must come before run, which asks for the example's settings: the user's own have to be
        // kept before they are adjusted.
        FRemembered->ExampleStarting();
        run();
    });
    return action;
}

// Wraps the recipe, size, window and scale in a function that the receiver applies to the settings
// its controls show, and sends the paragraph and `then` along with the run.
void TExamples::RunSignal(const char* signal, int size, TWindowChoice window, bool log, const QString& text,
                          std::function<void()> then)
{
    const TSignalRecipe recipe = Recipe(signal);
    const auto adjust = [recipe, size, window, log](TRunSettings& settings) {
        settings.signal = recipe;
        settings.signalSize = size;
        settings.window = window;
        // Fields that the examples do not vary are set too; otherwise padding or an inverse
        // transform chosen by the user would carry over and the picture would not match its
        // paragraph.
        settings.padding = {};
        settings.reorder = true;
        settings.invFFT = false;
        settings.kind = okModule;
        settings.mapping = log ? TDisplayMapping::Log : TDisplayMapping::Linear;
    };
    // The first two fields stay empty: without a make function the run generates its signal from
    // the recipe and size set above.
    emit runRequested(adjust, {{}, {}, text, std::move(then)});
}

void TExamples::RunPhaseSwap(bool photographMagnitudes, const QString& text)
{
    // No signal or size is set here, as the run's own make function produces the picture at
    // cPictureSize.
    const auto adjust = [](TRunSettings& settings) {
        settings.reorder = true;
        settings.invFFT = false;
        settings.kind = okModule;
        settings.mapping = TDisplayMapping::Log;
        settings.window = {};
        settings.padding = {};
    };
    TMadeRun run = PhaseSwapRun(photographMagnitudes);
    run.explanation = text;
    emit runRequested(adjust, run);
}

void TExamples::RunPreset(const char* kind, const QString& text)
{
    const QString preset = QString::fromLatin1(kind);
    RunSignal("photo", cPictureSize, {}, true, text, [this, preset] {
        // A tool is selected only to enter filter mode, and nothing is painted with it; a user who
        // is already in filter mode keeps the tool in hand.
        if (!FFilter->InFilterMode()) FFilter->SelectTool(TFilterTool::BrushRemove);
        FFilter->ApplyPreset(preset, QStringLiteral("gauss"));
        FFilter->ShowFilteredView(TLeftView::Filtered);
    });
}
