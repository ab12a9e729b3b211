/*
 * Builds the list of lessons once and hands out the same list afterwards. A lesson pairs a first
 * run and a question with an answer run, and carries a claim: a function that takes its
 * measurements when it is called, not when the list is built. A run either names its signal as
 * text or holds a function that makes the picture, and LessonSamples turns both forms into
 * samples. Claims that need runs copy them, so a lesson's runs are filled in before its claim.
 * Numbers stand separately in texts, recipes and constants and have to agree.
 */
#include <QCoreApplication>

#include "core/lessons/LessonClaims.h"
#include "core/lessons/LessonPictures.h"
#include "core/lessons/Lessons.h"
#include "core/signals/PhaseSwap.h"

namespace {

// Looks the English text up in the context "Lessons". Without a translation Qt gives the text
// itself back, so the string is both key and fallback: rewording it here loses the translation
// made for the old wording.
QString Tr(const char* text)
{
    return QCoreApplication::translate("Lessons", text);
}

// A run described by text. `make` stays empty, which is how LessonSamples knows to generate the
// picture from `signal`. The mapping does not touch the samples: "photo" at 128 on a linear and on
// a log scale is the same picture, shown differently.
TLessonRun Signal(const char* signal, int size, TDisplayMapping mapping = TDisplayMapping::Linear)
{
    TLessonRun run;
    run.signal = QString::fromLatin1(signal);
    run.size = size;
    run.mapping = mapping;
    return run;
}

// The counterpart for pictures that no signal text describes: `signal` stays empty and `caption`
// says in words what is shown. `make` gets the size and the photograph when the samples are
// wanted, so the photograph may differ from call to call.
TLessonRun Made(std::function<TSamples(int, const QString&)> make, const QString& caption, int size,
                TDisplayMapping mapping)
{
    TLessonRun run;
    run.make = std::move(make);
    run.caption = caption;
    run.size = size;
    run.mapping = mapping;
    return run;
}

constexpr auto cLog = TDisplayMapping::Log;

// The shift lesson's move.
constexpr int cShiftX = 30;
constexpr int cShiftY = 20;
// A square looks the same after a quarter turn, so a multiple of 45 would not do: 45 one way and
// 45 the other give the same picture. 30 clockwise and 30 back (the same as 60 clockwise) differ,
// which keeps the question's first two choices apart.
constexpr double cTurn = 30;
// Unequal counts tell the axes apart: dots at (±6, ±4) would show a swap of x and y, dots at (±6,
// ±6) would not.
constexpr int cStripesAcross = 6;
constexpr int cStripesDown = 4;
constexpr double cBlurSigma = 2;
// Four sigmas: the weight at that distance is exp(-64 / 8), about 0.0003 of the middle one, so the
// cut-off loses very little. The cost grows with the square of the radius: 17 × 17 = 289 products
// a pixel, about 4.7 million for 128 × 128.
constexpr int cBlurRadius = 8;
// Shared by the answer picture and the claim, so that the filter measured is the filter shown. The
// 12 is also written out in the question and the caption.
const char* const cRingingFilter = "lowpass:12";
// Shared as well: the claim must be given the very square whose phases went into the answer
// picture.
const char* const cPhaseSquare = "square:side=56,angle=25";

// A claim measured on the lesson's first and answer samples.
template <typename Measure>
std::function<TLessonClaim(const QString&)> OnBoth(const TLessonRun& first, const TLessonRun& answer, Measure measure)
{
    // The runs are captured by value because the lesson they come from is moved into the list
    // before the claim is called. Both sets of samples are made afresh at every call, from the
    // photograph given then, and nothing is kept between calls. `measure` gets the first run's
    // samples before the answer's; the other way round, ShiftClaim would see the move backwards.
    return [first, answer, measure](const QString& photograph) {
        return measure(LessonSamples(first, photograph), LessonSamples(answer, photograph));
    };
}

// Each lesson is built in a block of its own, so `l` starts out fresh and no field carries over
// from the lesson before. The ids bypass Tr and so stay the same in every language, unlike titles,
// questions and texts.
std::vector<TLesson> MakeLessons()
{
    std::vector<TLesson> lessons;

    {
        TLesson l;
        l.id = QStringLiteral("shift");
        l.title = Tr("Shift: the modulus stays, the phase turns");
        l.first = Signal("square:side=24", 128, cLog);
        l.firstText =
            Tr("Left: a white square of 24 pixels in the middle of a black picture of 128 × 128. Right: the "
               "modulus of its spectrum on a log scale, frequency 0 in the middle. It is a bright cross of "
               "ripples: the square's edges are straight lines, across and down.");
        // The number after the choices is the right one's place, counted from 0: here 1, "It stays
        // exactly as it is", for which ChoiceLetter gives B. Reordering the choices means changing
        // this number too.
        l.question = {Tr("The square moves 30 pixels to the right and 20 down. What happens to the modulus of its "
                         "spectrum?"),
                      {Tr("It moves 30 pixels to the right and 20 down as well"), Tr("It stays exactly as it is"),
                       Tr("It turns by the angle of the move"), Tr("It grows darker")},
                      1};
        // The recipe takes the square's new middle, not the move: 64 + 30 = 94 across and 64 + 20
        // = 84 down, 64 being the middle of 128. A change of cShiftX or cShiftY, or of the size,
        // has to be carried over here and into the question.
        l.answer = Signal("square:side=24,x=94,y=84", 128, cLog);
        l.answerText =
            Tr("It stays exactly as it is. A frequency says how much of one wave the picture holds, wherever "
               "the wave's crests are. Moving the picture moves every wave's crests: that changes each "
               "value's phase, by an angle that grows with the frequency and the move, and leaves its "
               "modulus alone. Click Phase to see those turns as stripes across the spectrum.");
        // The claim needs the move to predict the turn of each value: at one cycle across and none
        // down it is -360 × 30 / 128, about -84 degrees.
        l.claim = OnBoth(l.first, l.answer,
                         [](const TSamples& a, const TSamples& b) { return ShiftClaim(a, b, cShiftX, cShiftY); });
        lessons.push_back(std::move(l));
    }
    {
        TLesson l;
        l.id = QStringLiteral("scaling");
        l.title = Tr("Scaling: larger in the picture, smaller in the spectrum");
        // A square's dark gaps lie at multiples of size / side: 128 / 16 = 8 cycles here, 128 / 32
        // = 4 in the answer. Both are whole numbers, so the gaps fall exactly on values of the
        // spectrum; a side of 20 would put the first at 6.4, between two of them.
        l.first = Signal("square:side=16", 128, cLog);
        l.firstText =
            Tr("Left: a white square of 16 pixels. Right: its spectrum on a log scale: a cross of ripples "
               "with dark gaps between them, the first 8 cycles from the middle.");
        l.question = {Tr("The square grows to twice its side, 32 pixels. What happens to its spectrum?"),
                      {Tr("It grows to twice its size as well"), Tr("It shrinks to half its size"),
                       Tr("It stays as it is, only brighter"), Tr("It moves away from the middle")},
                      1};
        l.answer = Signal("square:side=32", 128, cLog);
        l.answerText =
            Tr("It shrinks to half its size: the dark gaps come twice as close to the middle. Large shapes "
               "change slowly across the picture and need only low frequencies; small shapes change fast "
               "and need high ones. Stretching a picture by a factor squeezes its spectrum by that factor.");
        // ScalingClaim takes just the two sets of samples, so it is passed as it is. Claims that
        // need further numbers are wrapped in a lambda that adds them.
        l.claim = OnBoth(l.first, l.answer, ScalingClaim);
        lessons.push_back(std::move(l));
    }
    {
        TLesson l;
        l.id = QStringLiteral("rotation");
        l.title = Tr("Rotation: the spectrum turns with the picture");
        l.first = Signal("square:side=40", 128, cLog);
        l.firstText =
            Tr("Left: a white square of 40 pixels with its edges across and down. Right: its spectrum on a "
               "log scale: its arms lie across and down too.");
        l.question = {Tr("The square turns by 30° clockwise. What happens to its spectrum?"),
                      {Tr("It turns by 30° clockwise as well"), Tr("It turns by 30° the other way"),
                       Tr("It stays as it is: it is the same square"), Tr("It moves away from the middle")},
                      0};
        // The angle in this text and cTurn, which the claim is given, must be the same.
        l.answer = Signal("square:side=40,angle=30", 128, cLog);
        l.answerText =
            Tr("It turns with the square. Each frequency is a wave with a direction; turning the picture "
               "turns every wave, so the spectrum turns by the same angle. The faint specks far out come "
               "from the square's edge pixels: on a grid of pixels a turned edge is a staircase.");
        l.claim =
            OnBoth(l.first, l.answer, [](const TSamples& a, const TSamples& b) { return RotationClaim(a, b, cTurn); });
        lessons.push_back(std::move(l));
    }
    {
        TLesson l;
        l.id = QStringLiteral("separability");
        l.title = Tr("Separability: rows, then columns");
        // The 6 must equal cStripesAcross: the answer multiplies these same stripes by the
        // horizontal ones.
        l.first = Signal("grating:kx=6", 64);
        l.firstText =
            Tr("Left: vertical stripes, 6 cycles across the picture. Right: the modulus of its spectrum: "
               "three dots on the horizontal axis, the mean brightness in the middle and the stripes at 6 and "
               "−6 cycles.");
        l.question = {
            Tr("The stripes are multiplied by horizontal stripes of 4 cycles down, which makes a grid of soft "
               "spots. Where will the spectrum's dots be?"),
            {Tr("At (±6, 0) and (0, ±4): the two stripes' dots and nothing more"),
             Tr("Those, and four more at (±6, ±4): each dot of one paired with each dot of the other"),
             Tr("On a ring of radius 7 about the middle"), Tr("Only in the middle")},
            1};
        // Each set of stripes has three 1-D dots, at 0 and at plus and minus its count, so the
        // product has 3 × 3 = 9: the middle, (±6, 0), (0, ±4) and (±6, ±4). The photograph is not
        // used, but the parameter stays, as all makers share one signature.
        l.answer = Made([](int size, const QString&) { return StripesProduct(size, cStripesAcross, cStripesDown); },
                        Tr("vertical stripes of 6 cycles times horizontal stripes of 4"), 64, TDisplayMapping::Linear);
        l.answerText =
            Tr("Nine dots: every dot of the one paired with every dot of the other. A picture that is a "
               "function of x times a function of y has as its spectrum the 1-D spectrum of the one times "
               "the 1-D spectrum of the other. That is separability, and it is how the 2-D transform is "
               "computed: the 1-D transform of every row, then of every column.");
        // The answer is measured alone, since the two counts say what its factors are. The run is
        // copied into the lambda, not moved, because the lesson still needs its own.
        l.claim = [answer = l.answer](const QString& photograph) {
            return SeparabilityClaim(LessonSamples(answer, photograph), cStripesAcross, cStripesDown);
        };
        lessons.push_back(std::move(l));
    }
    {
        TLesson l;
        l.id = QStringLiteral("convolution");
        l.title = Tr("Convolution: a blur is a low-pass filter");
        // The photograph is not needed while the list is built: it is passed in when LessonSamples
        // or a claim is called.
        l.first = Signal("photo", 128, cLog);
        l.firstText =
            Tr("Left: the test photograph, 128 × 128. Right: its spectrum on a log scale: brightest in the "
               "middle, where the slow changes of brightness are, and fainter outward, where the fine detail "
               "and sharp edges are.");
        l.question = {
            Tr("The photograph is blurred: each pixel becomes a weighted mean of its neighbours (a Gaussian "
               "of 2 pixels). What happens to its spectrum?"),
            {Tr("The outer, high frequencies fade; the middle stays"), Tr("The middle fades; the outside stays"),
             Tr("The spectrum is blurred as well"), Tr("Nothing: a blur adds nothing new")},
            0};
        l.answer = Made(
            [](int size, const QString& photograph) {
                // The photograph is brought to the asked size first and blurred afterwards, so
                // sigma and radius count pixels of the picture shown.
                return Blurred(Generated(QStringLiteral("photo"), size, photograph), cBlurSigma, cBlurRadius);
            },
            Tr("the photograph blurred pixel by pixel"), 128, cLog);
        l.answerText =
            Tr("The high frequencies fade. A blur is a convolution: each pixel a weighted sum of its "
               "neighbours. The convolution theorem says the result's spectrum is the picture's spectrum "
               "times the blur's own spectrum, here a Gaussian that is 1 in the middle and falls off outward: "
               "a blur is a low-pass filter. This blur was computed pixel by pixel, never through a spectrum, "
               "and still the spectra agree. Wide blurs are much faster done through the spectrum.");
        // The claim works out the kernel's spectrum from sigma and radius, so they must be the
        // ones the blur used; otherwise the product of the spectra would not match the blurred
        // picture's.
        l.claim = OnBoth(l.first, l.answer, [](const TSamples& a, const TSamples& b) {
            return ConvolutionClaim(a, b, cBlurSigma, cBlurRadius);
        });
        lessons.push_back(std::move(l));
    }
    {
        TLesson l;
        l.id = QStringLiteral("aliasing");
        l.title = Tr("Sampling and aliasing");
        l.first = Signal("sine:f=10", 128);
        l.firstText =
            Tr("Left: 128 samples of a sine that makes 10 cycles. Right: its spectrum: the mean in the middle "
               "and the sine's two spikes, at 10 and −10 cycles.");
        l.question = {Tr("Now the sine makes 118 cycles in the same 128 samples: fewer than two samples per cycle. "
                         "Where will its spikes be?"),
                      {Tr("At ±118 cycles"), Tr("At ±10 cycles, as before"), Tr("Nowhere: the samples miss the sine"),
                       Tr("At ±64 cycles, the highest frequency there is")},
                      1};
        // The alias depends on the size as well: 118 - 128 = -10. With 256 samples, 118 would lie
        // below half the rate, 128, and show at ±118, so size and frequency can only be changed
        // together, as N - f.
        l.answer = Signal("sine:f=118", 128);
        l.answerText =
            Tr("At ±10 cycles. Sampled 128 times, a sine of 118 cycles takes exactly the values of a sine of "
               "118 − 128 = −10 cycles: from its samples nobody can tell them apart (look at the plot). That "
               "is aliasing: a frequency above half the sampling rate (64 here) shows as a lower one, as a "
               "wagon wheel in a film seems to turn backwards. Sample at least twice per cycle of the "
               "fastest frequency, or filter it out before sampling.");
        l.claim = OnBoth(l.first, l.answer, AliasingClaim);
        lessons.push_back(std::move(l));
    }
    {
        TLesson l;
        l.id = QStringLiteral("leakage");
        l.title = Tr("Leakage and windows");
        // 20.5 lies midway between two whole frequencies, where a sine leaks most. A whole number
        // such as 20 would repeat without a jump in the 256 samples and leave no skirts to
        // explain.
        l.first = Signal("sine:f=20.5", 256, cLog);
        l.firstText =
            Tr("Left: a sine of 20.5 cycles in 256 samples: its last cycle is cut in half. Right: its "
               "spectrum on a log scale: no clean spikes, but skirts that fall off slowly on both sides. The "
               "transform sees the signal repeat, with a jump where it ends: the sine leaks into every "
               "frequency.");
        l.question = {Tr("The sine is multiplied by a Hann window, which fades it to nothing at both ends, before the "
                         "transform. What happens to the skirts?"),
                      {Tr("They fall away far faster: away from the peak the spectrum is almost empty"),
                       Tr("They grow wider"), Tr("Nothing: it is the same sine"), Tr("The peak moves to 20 or 21")},
                      0};
        l.answer = Signal("sine:f=20.5", 256, cLog);
        // The signal stays the first run's; the window is a setting of the run beside it.
        l.answer.window = {TWindowKind::Hann, 0};
        l.answerText =
            Tr("They fall away far faster. The window removes the jump between the end and the start, which "
               "made the skirts. The price: the peak itself is a little wider. Transform > Window offers "
               "windows for signals and pictures of your own; on a photograph they remove the bright cross "
               "that its edges make.");
        // LessonSamples does not apply a run's window, so OnBoth would hand over the same sine
        // twice. The claim therefore takes the plain samples alone and compares them with and
        // without a window.
        l.claim = [first = l.first](const QString& photograph) {
            return LeakageClaim(LessonSamples(first, photograph));
        };
        lessons.push_back(std::move(l));
    }
    {
        TLesson l;
        l.id = QStringLiteral("ringing");
        l.title = Tr("Ringing of hard edges");
        l.first = Signal("square:side=48", 128, cLog);
        l.firstText =
            Tr("Left: a white square of 48 pixels. Right: its spectrum on a log scale: its sharp edges reach "
               "far out, into the high frequencies.");
        l.question = {
            Tr("Only the frequencies within 12 cycles of the middle are kept; the rest are cut off sharply (a "
               "hard low-pass). What will the square look like?"),
            {Tr("Blurred, with ripples beside its edges and a rim brighter than the square itself"),
             Tr("Blurred smoothly, without ripples"), Tr("Unchanged: a square has only low frequencies"),
             Tr("Only its edges remain")},
            0};
        l.answer = Made(
            [](int size, const QString&) {
                // "hard" is what makes the ripples: the same radius with a Gaussian edge gives
                // none.
                return Filtered(Generated(QStringLiteral("square:side=48"), size), QString::fromLatin1(cRingingFilter),
                                QStringLiteral("hard"));
            },
            Tr("the square through a hard low-pass of 12 cycles"), 128, cLog);
        l.answerText =
            Tr("Blurred, with ripples: ringing. A sharp cut in the spectrum is itself a hard edge, and what "
               "it does to a picture is a ripple pattern that every edge of the square now carries. Beside "
               "the edges the picture overshoots, brighter than the square (the Gibbs phenomenon; shown here "
               "clipped to white). A smooth cut (Filter > Low-pass with a Gaussian edge) blurs without ringing.");
        // The claim compares two edges of one filter radius, so it needs the unfiltered square and
        // the filter's text, and the answer picture would not serve. As it uses no run, the recipe
        // and the size 128 are written again here and must match the first run's and the answer's.
        l.claim = [](const QString&) {
            return RingingClaim(Generated(QStringLiteral("square:side=48"), 128), QString::fromLatin1(cRingingFilter));
        };
        lessons.push_back(std::move(l));
    }
    {
        TLesson l;
        l.id = QStringLiteral("symmetry");
        l.title = Tr("Conjugate symmetry of real signals");
        l.first = Signal("noise:seed=7", 64, cLog);
        l.firstText =
            Tr("Left: 64 random samples. Right: the modulus of their spectrum on a log scale, frequency 0 in "
               "the middle. Compare its left half with its right half.");
        l.question = {
            Tr("Compare the spectrum's value at a frequency k with its value at −k. What holds for every real "
               "signal, such as this one?"),
            {Tr("They are equal"), Tr("They have the same modulus and opposite phases: they are conjugates"),
             Tr("Nothing: the noise is random"), Tr("One of them is always zero")},
            1};
        // The same seed gives the same 64 samples, so the phases shown belong to the moduli seen
        // before. With another seed the two plots would be of different signals.
        l.answer = Signal("noise:seed=7", 64);
        // Switches the plot from the modulus to the phase, the half of the symmetry the first view
        // could not show.
        l.answer.kind = okPhase;
        l.answerText =
            Tr("They are complex conjugates: the same modulus (the plot before was a mirror image about the "
               "middle) and opposite phases, as the phase plot now shows: turned about the middle and upside "
               "down. A real signal's waves come in pairs, k and −k, whose imaginary parts cancel. So half of "
               "the spectrum holds everything, and real-input transforms compute only that half.");
        // One signal is enough, as the values compared lie in one spectrum: of 64 values, number 3
        // pairs with number 61, which is -3. Numbers 0 and 32 are their own partners and so have
        // no imaginary part.
        l.claim = [first = l.first](const QString& photograph) {
            return SymmetryClaim(LessonSamples(first, photograph));
        };
        lessons.push_back(std::move(l));
    }
    {
        TLesson l;
        l.id = QStringLiteral("parseval");
        l.title = Tr("Parseval: the energy is the same in both");
        l.first = Signal("photo", 128, cLog);
        l.firstText =
            Tr("Left: the test photograph, 128 × 128 grey levels. Right: its spectrum's modulus on a log "
               "scale, which makes the faint values visible beside the bright middle.");
        l.question = {
            Tr("Add up the squares of the picture's 16 384 grey levels; then the squared moduli of its 16 384 "
               "spectrum values, divided by 128 × 128. How do the two sums compare?"),
            {Tr("They are equal"), Tr("The spectrum's sum is 128 × 128 times larger"),
             Tr("The spectrum's sum is smaller: most values are faint"), Tr("It depends on the picture")},
            0};
        // The same picture as before, now on the default linear scale, so that the middle value's
        // share of the energy shows.
        l.answer = Signal("photo", 128);
        l.answerText =
            Tr("They are equal: Parseval's theorem. The transform only writes the picture as a sum of waves, "
               "and its energy, the sum of squares, is the same written either way (with the factor 128 × 128 "
               "of the unscaled transform). On a linear scale, now, you see where that energy is: nearly all "
               "in the middle value, the mean brightness. The spectrum's tool tip shows both sums for every "
               "run.");
        // Both sums come from the first run's picture. A check by hand: if all 16 384 pixels were
        // 1, the squares would add up to 16 384; the spectrum would hold the one value 16 384, and
        // its square over 16 384 is the same number.
        l.claim = [first = l.first](const QString& photograph) {
            return ParsevalClaim(LessonSamples(first, photograph));
        };
        lessons.push_back(std::move(l));
    }
    {
        TLesson l;
        l.id = QStringLiteral("uncertainty");
        l.title = Tr("Uncertainty: narrow in one, wide in the other");
        l.first = Signal("blob:sigma=3", 128);
        l.firstText =
            Tr("Left: a small Gaussian blob, 3 pixels wide (sigma). Right: the modulus of its spectrum, a "
               "Gaussian blob as well, and a wide one.");
        l.question = {Tr("The blob grows four times wider, to 12 pixels. What happens to its spectrum?"),
                      {Tr("It grows four times wider as well"), Tr("It shrinks to a quarter of its width"),
                       Tr("It stays as it is: a blob is a blob"), Tr("It splits into rings")},
                      1};
        // A Gaussian's spectrum has a sigma of N / (2 pi sigma): about 6.8 cycles for 3 pixels and
        // 1.7 for 12, a quarter. At 12 the picture's edge is still more than five sigmas from the
        // middle, so the blob is hardly cut off; a much wider one would be, and its product of
        // widths would no longer hold.
        l.answer = Signal("blob:sigma=12", 128);
        l.answerText =
            Tr("It shrinks to a quarter of its width. A Gaussian's spectrum is a Gaussian whose width is "
               "inversely proportional to its own: narrow in one domain means wide in the other. The product "
               "of the two widths cannot be smaller than a Gaussian's: the uncertainty relation, which also "
               "says that a short sound cannot have a sharp pitch.");
        l.claim = OnBoth(l.first, l.answer, UncertaintyClaim);
        lessons.push_back(std::move(l));
    }
    {
        TLesson l;
        l.id = QStringLiteral("phase");
        l.title = Tr("The importance of phase");
        l.first = Signal("photo", 128, cLog);
        l.firstText =
            Tr("Left: the test photograph. Right: the modulus of its spectrum on a log scale. Every spectrum "
               "value also has a phase, an angle, which this view does not show.");
        l.question = {
            Tr("A picture is made from this photograph's spectrum moduli and the phases of the spectrum of a "
               "white turned square. What will it look like?"),
            {Tr("Like the photograph"), Tr("Like the square"), Tr("Like grey noise"), Tr("Like both, half and half")},
            1};
        l.answer = Made(
            [](int size, const QString& photograph) {
                // The order decides the outcome: the first picture gives the moduli, the second
                // the phases. Exchanged, the result would look like the photograph. Both are
                // generated at the same size, so that their spectra pair up value by value.
                return PhaseSwapped(Generated(QStringLiteral("photo"), size, photograph),
                                    Generated(QString::fromLatin1(cPhaseSquare), size));
            },
            Tr("the photograph's moduli with a turned square's phases"), 128, cLog);
        l.answerText =
            Tr("Like the square. The phases say where each wave's crests are, and so where the edges and "
               "shapes are; the moduli say only how strong each wave is. The spectrum on the right has the "
               "photograph's moduli, and yet the picture is the square's: whoever keeps the phases keeps "
               "the picture.");
        // Three pictures are compared, so OnBoth does not fit. The answer is followed by the
        // source of its moduli and then that of its phases, as PhaseClaim expects, both at 128
        // like the answer run. The photograph passed in serves both the answer and the comparison,
        // so they always show the same one.
        l.claim = [answer = l.answer](const QString& photograph) {
            return PhaseClaim(LessonSamples(answer, photograph), Generated(QStringLiteral("photo"), 128, photograph),
                              Generated(QString::fromLatin1(cPhaseSquare), 128));
        };
        lessons.push_back(std::move(l));
    }
    return lessons;
}

}  // namespace

const std::vector<TLesson>& Lessons()
{
    // Built on the first call, which C++ makes safe when several threads arrive at once. The texts
    // are translated at that moment and then kept: a translator must be installed before the first
    // call, and changing the language later leaves them as they are. The reference returned stays
    // good until the program ends.
    static const std::vector<TLesson> lessons = MakeLessons();
    return lessons;
}

TSamples LessonSamples(const TLessonRun& run, const QString& photograph)
{
    // `make` wins wherever it is set, and `signal` is then ignored. The run's window, kind and
    // mapping play no part: what comes back is the plain samples, before any window or transform.
    // A signal text that does not parse throws, as in Generated.
    return run.make ? run.make(run.size, photograph) : Generated(run.signal, run.size, photograph);
}

QString ChoiceLetter(int choice)
{
    // 0 gives A and 3 gives D. The choice is not checked: below 0 or above 25 the result is no
    // longer a capital letter.
    return QString(QChar(u'A' + choice));
}
