// Filter mode: masks painted on the spectrum with the mouse, undo and redo,
// the live filtered picture, presets through their dialog, masks on disk.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QUndoStack>
#include <QComboBox>
#include <QTableWidget>
#include <cmath>
#include <complex>
#include <numbers>

#include "BmpFiles.h"
#include "FormControls.h"
#include "noise/NoisePanel.h"
#include "views/LinkedViews.h"
#include "filter/MaskTint.h"
#include "PictureFiles.h"
#include "core/filters/FilteredRun.h"
#include "core/filters/MaskPicture.h"

namespace {

// Looks an action up by its object name, so the tests do not depend on menu texts.
QAction* Action(const TForm1& form, const char* name) { return FormControls::Find<QAction>(form, name); }

// An even side puts the zero frequency of the centred view at pixel (64, 64), and 8 whole cycles
// fit across it, so the stripes fall on exact bins: columns 8 and 128 - 8 = 120 as computed.
constexpr int cSide = 128;
constexpr int cStripes = 8;  // cycles across the picture: peaks at kx = +-8, ky = 0

// The amplitude of the stripes' frequency along the rows of a grey picture.
double StripeAmplitude(const QImage& picture)
{
    // Sums the picture against a cosine and a sine of the stripes' frequency, so the result does
    // not depend on the stripes' phase. Over whole cycles the mean grey level cancels out.
    double re = 0, im = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const double phase = 2 * std::numbers::pi * cStripes * x / picture.width();
            const int value = qGray(picture.pixel(x, y));
            re += value * std::cos(phase);
            im += value * std::sin(phase);
        }
    // A cosine of amplitude A sums to A * width * height / 2, which the factor 2 undoes: 60 on 128
    // x 128 gives 491520, and 2 * 491520 / 16384 is 60 again.
    return 2 * std::hypot(re, im) / (picture.width() * picture.height());
}

// Drives a real window for each test. Googletest builds a new fixture per test, so the form, the
// temporary folder and the collected errors start fresh. StartFiltering brings the form to filter
// mode on the striped picture, OverPixel turns spectrum pixels into widget positions for Mouse and
// Drag, and Settle must come between an action and a check of its computed picture.
class WindowFilter : public testing::Test {
protected:
    TForm1 form;
    QTemporaryDir dir;
    QStringList errors;

    void SetUp() override
    {
        // Messages are collected in place of a box that would wait for a click; the tests then
        // check how many came and what they say.
        form.Prompts()->ShowErrorBox = [this](const QString&, const QString& text) { errors << text; };
        form.show();
        // The mouse positions are worked out from the view's geometry on screen, so the window has
        // to be exposed before a test starts.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // Vertical stripes on a soft diagonal ramp: a picture with one frequency
    // that a spot pair removes, and more that it keeps.
    QString StripedPicture(int side = cSide)
    {
        // The side is part of the file name, so the 64-pixel picture opened later in a test does
        // not overwrite the 128-pixel one.
        return SavePicture(ColourPicture(side, side,
                                         [side](int x, int y) {
                                             const double stripes =
                                                 60 * std::cos(2 * std::numbers::pi * cStripes * x / side);
                                             // Stays between 40 and 240: 100 with stripes of +-60
                                             // and a ramp from 0 to just under 80. Nothing is
                                             // clipped, so the stripes keep their amplitude apart
                                             // from the rounding to whole grey levels.
                                             const int grey = static_cast<int>(std::lround(100 + stripes + 40.0 * (x + y) / side));
                                             return qRgb(grey, grey, grey);
                                         }),
                           dir.filePath(QStringLiteral("stripes%1.png").arg(side)));
    }

    void Settle()
    {
        // Three kinds of work can be outstanding: the picture's run, the filtered picture and the
        // noise search. Waiting for one alone could let a test read a picture that is about to be
        // replaced. The wait runs the event loop, which lets results arrive.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return !form.PictureRunPending() && !form.Filter()->FilterPending() && !form.Noise()->Searching(); },
            120000));
    }

    // The striped picture in filter mode with the given tool.
    void StartFiltering(const char* tool = "ActToolSpotPair")
    {
        // The picture's run is finished before the tool is chosen, and the second wait covers what
        // choosing the tool starts. The assertions at the end are what the tests build on: filter
        // mode, a mask of the picture's size and a filtered picture.
        form.OpenPicture(StripedPicture());
        Settle();
        Action(form, tool)->trigger();
        Settle();
        ASSERT_TRUE(form.Filter()->InFilterMode());
        ASSERT_EQ(form.Filter()->FilterMask().Width(), cSide);
        ASSERT_FALSE(form.Filter()->FilteredPicture().isNull());
    }

    // The control point over the centre of the spectrum view's pixel (column, row).
    QPoint OverPixel(double column, double row) const
    {
        TImageView* view = Image2(form);
        // The half pixel aims at the middle of an image pixel. At a scale of 2, column 72 lies 145
        // widget pixels right of the image's left edge. The result is rounded to whole widget
        // pixels, so at scales below 1 it may land on a neighbouring image pixel.
        const QPointF at = view->ImageRect().topLeft() + QPointF(column + 0.5, row + 0.5) * view->Scale();
        return at.toPoint();
    }

    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held, Qt::KeyboardModifiers keys = {})
    {
        TImageView* view = Image2(form);
        // Qt expects a move to name no button as its cause; the buttons that are down go in
        // `held`. A press or a release names the left button.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, view->mapToGlobal(at), button, held, keys);
        QApplication::sendEvent(view, &event);
    }

    void Drag(const std::vector<QPoint>& path, Qt::KeyboardModifiers keys = {})
    {
        // The path needs at least one point, since its first and last are read unconditionally.
        // The release repeats the last point with no button held, as Qt reports a button that has
        // just gone up.
        Mouse(QEvent::MouseButtonPress, path.front(), Qt::LeftButton, keys);
        for (std::size_t i = 1; i < path.size(); ++i) Mouse(QEvent::MouseMove, path[i], Qt::LeftButton, keys);
        Mouse(QEvent::MouseButtonRelease, path.back(), Qt::NoButton, keys);
    }

    // A newly made mask passes everything. This one fits the 128-pixel pictures, so a test with
    // another size makes its own.
    TFilterMask AllPass() const { return TFilterMask(cSide, cSide); }
};

TEST_F(WindowFilter, ASpotPairClickedOnTheStripesPeakRemovesTheStripesFromTheFilteredView)
{
    StartFiltering();
    EXPECT_TRUE(CBReorder(form)->isChecked());
    EXPECT_FALSE(CBInvFFT(form)->isChecked());
    // The reference is taken through an all-pass mask, so the later comparison measures the mask's
    // effect and not that of the transform and back.
    const double before = StripeAmplitude(form.Filter()->FilteredPicture());
    EXPECT_NEAR(before, 60, 3) << "an all-pass mask gives the stripes back";
    // Equal cache keys mean that both images share the same data, which is stricter than equal
    // pixels and much quicker to check.
    EXPECT_EQ(Image1(form)->Image().cacheKey(), form.Filter()->FilteredPicture().cacheKey()) << "the left view shows it";

    // The peak at kx = 8, ky = 0 lies right of the centre (64, 64) of the centred view.
    QTest::mouseClick(Image2(form), Qt::LeftButton, {}, OverPixel(cSide / 2 + cStripes, cSide / 2));
    Settle();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(form.Filter()->FilterMask().IsConjugateSymmetric());
    // At takes row and column in the order the transform computes them, not as centred: the mean
    // is at (0, 0), kx = 8 at column 8 and kx = -8 at column 120. Both must go, or the filtered
    // picture would not stay real.
    EXPECT_EQ(form.Filter()->FilterMask().At(0, cStripes), 0.0);
    EXPECT_EQ(form.Filter()->FilterMask().At(0, cSide - cStripes), 0.0) << "and its mirror image";
    EXPECT_EQ(form.Filter()->FilterMask().At(0, 0), 1.0) << "the mean is kept";
    const double after = StripeAmplitude(form.Filter()->FilteredPicture());
    // Allows 2 percent, about 1.2 of 60 grey levels, as the filtered picture is held in whole grey
    // levels.
    EXPECT_LT(after, before * 0.02);
    EXPECT_EQ(Image1(form)->Image().cacheKey(), form.Filter()->FilteredPicture().cacheKey());
    // What was removed is the stripes: the difference view has them.
    Action(form, "ActShowDifference")->trigger();
    EXPECT_EQ(Image1(form)->Image().cacheKey(), form.Filter()->DifferencePicture().cacheKey());
    // The difference is drawn as 128 + removed / 2, so stripes of amplitude 60 appear there with
    // about 30.
    EXPECT_NEAR(StripeAmplitude(form.Filter()->DifferencePicture()), before / 2, 3);
    Action(form, "ActShowInput")->trigger();
    EXPECT_EQ(Image1(form)->Image().cacheKey(), form.Core().InputImage().cacheKey());
}

// The left view's readout and colour bar name what it shows, in the
// words the other views use (row, column).
TEST_F(WindowFilter, TheFilteredAndDifferenceViewsAreReadAsTheyAreShown)
{
    StartFiltering();
    form.ApplyFilterPreset(QStringLiteral("lowpass:10"));
    Settle();
    const QPoint pixel(20, 30);
    // QPoint holds x then y, while the input is indexed by row then column. The unequal 20 and 30
    // would expose a swap.
    const int input = form.Core().LastRun().input[pixel.y()][pixel.x()];
    const int filtered = form.Filter()->FilteredPicture().pixelIndex(pixel);
    // Hovers over the middle of the chosen image pixel and returns what the status line then says.
    // The position is worked out anew at each call from the view's current rectangle and scale.
    const auto readoutAt = [&] {
        TImageView* view = Image1(form);
        QTest::mouseMove(view, (view->ImageRect().topLeft() + QPointF(pixel.x() + 0.5, pixel.y() + 0.5) * view->Scale()).toPoint());
        return LStatus(form)->text();
    };
    struct Case {
        const char* view;
        QString readout;
        QString quantity;
        double min, max;
    };
    // The difference view's bar ends follow from its drawing rule: level 0 stands for 2 * (0 -
    // 128) = -256 and level 255 for 2 * (255 - 128) = 254. An input of 150 filtered to 120 has 30
    // removed and is drawn as 143.
    const Case cases[] = {
        {"ActShowFiltered", QStringLiteral("Filtered row 30, column 20: %1 (input %2)").arg(filtered).arg(input),
         QStringLiteral("grey level"), 0, 255},
        {"ActShowDifference",
         QStringLiteral("Difference row 30, column 20: removed %1 (input %2, filtered %3; shown as 128 + removed / 2)")
             .arg(input - filtered)
             .arg(input)
             .arg(filtered),
         QStringLiteral("removed (input - filtered), grey levels"), -256, 254},
        {"ActShowInput", QStringLiteral("Input row 30, column 20: %1").arg(input), QStringLiteral("grey level"), 0, 255},
    };
    for (const Case& c : cases) {
        Action(form, c.view)->trigger();
        EXPECT_EQ(readoutAt(), c.readout) << c.view;
        const TColourBar bar = form.Views()->ColourBarOf(Image1(form));
        EXPECT_EQ(bar.scale.quantity, c.quantity) << c.view;
        EXPECT_EQ(bar.scale.min, c.min) << c.view;
        EXPECT_EQ(bar.scale.max, c.max) << c.view;
    }
}

// The brush's outline follows the mouse and goes with it; so does a long
// exact-value tool tip.
TEST_F(WindowFilter, TheBrushOutlineAndTheToolTipGoWhenTheMouseLeaves)
{
    StartFiltering("ActToolBrushRemove");
    TImageView* view = Image2(form);
    // Grabbed before the mouse enters the view. The comparison after leaving is pixel for pixel,
    // so whatever hovering draws must be gone, not just the outline.
    const QImage untouched = view->grab().toImage();
    QTest::mouseMove(view, OverPixel(40, 40));
    EXPECT_NE(view->grab().toImage(), untouched) << "the outline is drawn";
    // Sent directly, so the test need not hold the mouse still until Qt would ask for the tip by
    // itself.
    QHelpEvent help(QEvent::ToolTip, OverPixel(40, 40), view->mapToGlobal(OverPixel(40, 40)));
    QApplication::sendEvent(view, &help);
    EXPECT_TRUE(QToolTip::isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view, &leave);
    EXPECT_EQ(view->grab().toImage(), untouched) << "no outline left behind";
    // The tip may take a moment to close, so its going is waited for, while the outline must be
    // gone at once.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
}

TEST_F(WindowFilter, ADragIsOneUndoStepAndUndoRedoRestoreTheMaskExactly)
{
    StartFiltering("ActToolBrushRemove");
    QUndoStack* undo = form.Filter()->FilterUndo();
    ASSERT_EQ(undo->count(), 0);
    Drag({OverPixel(70, 40), OverPixel(75, 45), OverPixel(80, 50), OverPixel(90, 52)});
    // A copy of the mask, kept to compare with what undo and redo restore.
    const TFilterMask painted = form.Filter()->FilterMask();
    EXPECT_NE(painted, AllPass());
    EXPECT_TRUE(painted.IsConjugateSymmetric());
    EXPECT_EQ(undo->count(), 1) << "the whole drag";
    // The tint is updated in parts while the mouse moves; MaskTint paints it whole from the mask.
    // Equality shows that no bin was missed on the way.
    EXPECT_EQ(form.Filter()->MaskTintPicture(), MaskTint(painted)) << "the tint follows the stroke bin by bin";
    EXPECT_GT(qAlpha(form.Filter()->MaskTintPicture().pixel(75, 45)), 0) << "tinted where the stroke went";
    // Pixel (20, 100) lies far from the stroke and also from its mirror image, which runs from
    // about (58, 88) to (38, 76).
    EXPECT_EQ(qAlpha(form.Filter()->MaskTintPicture().pixel(20, 100)), 0);

    // A second edit: a rectangle, restoring part of the stroke (Shift).
    Action(form, "ActToolRectangle")->trigger();
    // The rectangle covers the stroke's beginning, from (70, 40) to (78, 48), and leaves its end
    // removed. The result therefore equals neither the painted mask nor an all-pass one, and the
    // three states can be told apart below.
    Drag({OverPixel(68, 38), OverPixel(78, 48)}, Qt::ShiftModifier);
    const TFilterMask both = form.Filter()->FilterMask();
    EXPECT_NE(both, painted);
    EXPECT_EQ(undo->count(), 2);

    // The masks are compared for exact equality: undo has to put the old weights back, not
    // recompute something close to them.
    Action(form, "ActUndo")->trigger();
    EXPECT_EQ(form.Filter()->FilterMask(), painted);
    Action(form, "ActUndo")->trigger();
    EXPECT_EQ(form.Filter()->FilterMask(), AllPass());
    EXPECT_EQ(form.Filter()->MaskTintPicture(), MaskTint(AllPass()));
    EXPECT_FALSE(Action(form, "ActUndo")->isEnabled());
    Action(form, "ActRedo")->trigger();
    EXPECT_EQ(form.Filter()->FilterMask(), painted);
    Action(form, "ActRedo")->trigger();
    EXPECT_EQ(form.Filter()->FilterMask(), both);
    // The shown picture follows the mask undo leaves.
    Action(form, "ActUndo")->trigger();
    Action(form, "ActUndo")->trigger();
    Settle();
    // One pixel that is one grey level off could move the amplitude by up to 2 / 16384, about
    // 0.00012. The limit of 1e-9 thus asks for the input's grey levels back, not just for similar
    // stripes.
    EXPECT_NEAR(StripeAmplitude(form.Filter()->FilteredPicture()), StripeAmplitude(form.Core().InputImage()), 1e-9);
    EXPECT_EQ(Action(form, "ActUndo")->shortcut(), QKeySequence(QKeySequence::Undo));
}

TEST_F(WindowFilter, EditsFasterThanTheComputationAreDroppedAndOnlyTheNewestIsShown)
{
    StartFiltering();
    // The count is read after the start, so the computation that filter mode itself began is not
    // included. The edits then click 20 columns on each of two rows, 40 different places.
    const int before = form.Filter()->FilterComputations();
    // Forty edits before the window gets to any result.
    for (int i = 0; i < 40; ++i) form.AddSpotPair(cSide / 2 + 3 + i % 20, cSide / 2 + i / 20, 1);
    // The loop does not return to the event loop, so no result can be taken up in between. The
    // first edit may start a computation; the later ones leave one request for the newest mask.
    EXPECT_LE(form.Filter()->FilterComputations() - before, 1) << "one runs; the rest wait as one";
    Settle();
    // At most the one begun early and the one for the newest mask, however many edits came
    // between.
    EXPECT_LE(form.Filter()->FilterComputations() - before, 2);
    // Dropping a computation must not drop the edit: each of the 40 can still be undone.
    EXPECT_EQ(form.Filter()->FilterUndo()->count(), 40);

    // What is shown is the filtered picture of the last mask.
    const TFilterSource source = MakeFilterSource(form.Core().LastRun(), form.Core().Image1Bitmap().Palette());
    TFilterResult expected;
    // Runs the same stages directly, with the mask as it is now. A window still showing the result
    // of an earlier mask would differ from this in some pixel.
    ASSERT_TRUE(RunFilterStages(source, form.Filter()->FilterMask(), expected));
    ASSERT_EQ(form.Filter()->FilteredPicture().size(), expected.filtered.size());
    for (int y = 0; y < cSide; ++y)
        for (int x = 0; x < cSide; ++x)
            ASSERT_EQ(form.Filter()->FilteredPicture().pixelIndex(x, y), expected.filtered.pixelIndex(x, y)) << x << ", " << y;
}

TEST_F(WindowFilter, AMaskSavedAndLoadedBackIsTheSameAndARefusedOneChangesNothing)
{
    StartFiltering();
    // The mask combines two ways of editing, and the preset's Gaussian edge gives weights between
    // 0 and 1, which a file of two levels could not carry.
    form.AddSpotPair(cSide / 2 + cStripes, cSide / 2, 3);
    form.ApplyFilterPreset(QStringLiteral("lowpass:30"), QStringLiteral("gauss"));
    const TFilterMask saved = form.Filter()->FilterMask();
    const QString file = dir.filePath(QStringLiteral("mask"));
    // The chosen name has no suffix. The check below finds the file with .png added, so the save
    // completes the name itself.
    form.Prompts()->AskFileToSave = [&](const QString&, const QString&) { return TSaveChoice{file, QStringLiteral("PNG (*.png)")}; };
    Action(form, "ActSaveMask")->trigger();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    ASSERT_TRUE(QFile::exists(file + QStringLiteral(".png")));

    // Clearing first makes sure that what is compared afterwards came from the file and not from
    // the mask still in memory.
    Action(form, "ActClearMask")->trigger();
    EXPECT_EQ(form.Filter()->FilterMask(), AllPass());
    form.Prompts()->AskMaskToOpen = [&] { return file + QStringLiteral(".png"); };
    Action(form, "ActLoadMask")->trigger();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    // The tolerance is one step of a 16-bit grey level, 1/65535. A file with 8 bits could be wrong
    // by up to half of 1/255, about 0.002, and would fail.
    for (std::size_t i = 0; i < saved.Values().size(); ++i)
        ASSERT_NEAR(form.Filter()->FilterMask().Values()[i], saved.Values()[i], 1.0 / 65535) << i;
    // QUndoStack counts undone steps too as long as they can be redone, so this number still holds
    // after the undo and redo below and serves to show that refused files add no step.
    const int steps = form.Filter()->FilterUndo()->count();
    Action(form, "ActUndo")->trigger();
    EXPECT_EQ(form.Filter()->FilterMask(), AllPass()) << "loading is one undo step";
    Action(form, "ActRedo")->trigger();
    // The filtered picture has to be up to date before its cache key is taken, or a late result
    // would look like a change made by a refused file.
    Settle();

    // Refusals: the mask, its history and the shown picture stay.
    const TFilterMask kept = form.Filter()->FilterMask();
    const qint64 shown = Image1(form)->Image().cacheKey();
    QFile text(dir.filePath(QStringLiteral("notes.png")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no picture");
    text.close();
    // Each message must name what helps the user: the wrong size, the column of the coloured
    // pixel, or the file's name.
    const struct {
        const char* what;
        QString file;
        const char* says;
    } refused[] = {
        {"another size", SavePicture(ColourPicture(64, 64, [](int, int) { return qRgb(255, 255, 255); }),
                                     dir.filePath(QStringLiteral("small.png"))),
         "64"},
        {"a coloured pixel", SavePicture(ColourPicture(cSide, cSide, [](int x, int) { return x == 5 ? qRgb(255, 0, 0) : qRgb(9, 9, 9); }),
                                         dir.filePath(QStringLiteral("colour.png"))),
         "5"},
        {"not a picture", text.fileName(), "notes.png"},
    };
    for (const auto& [what, refusedFile, says] : refused) {
        // The fixture goes on collecting messages, so the list is emptied for each case and the
        // count of 1 refers to this file alone.
        errors.clear();
        form.Prompts()->AskMaskToOpen = [&] { return refusedFile; };
        Action(form, "ActLoadMask")->trigger();
        ASSERT_EQ(errors.size(), 1) << what;
        EXPECT_TRUE(errors.front().contains(QString::fromLatin1(says))) << what << ": " << errors.front().toStdString();
        EXPECT_EQ(form.Filter()->FilterMask(), kept) << what;
        EXPECT_EQ(form.Filter()->FilterUndo()->count(), steps) << what;
        EXPECT_EQ(Image1(form)->Image().cacheKey(), shown) << what;
    }

    // A mask is a PNG: another suffix, or a folder that is not there, is refused and nothing written.
    for (const QString& name : {dir.filePath(QStringLiteral("mask.bmp")), dir.filePath(QStringLiteral("gone/mask.png"))}) {
        // The first name has a suffix that is not PNG, the second a folder that does not exist.
        // Both must give one message and leave no file behind.
        errors.clear();
        form.Prompts()->AskFileToSave = [&](const QString&, const QString&) { return TSaveChoice{name, QStringLiteral("BMP (*.bmp)")}; };
        Action(form, "ActSaveMask")->trigger();
        EXPECT_EQ(errors.size(), 1) << name.toStdString();
        EXPECT_FALSE(QFile::exists(name)) << name.toStdString();
    }
}

TEST_F(WindowFilter, PresetsComeThroughTheirDialogAsOneUndoStep)
{
    StartFiltering();
    const struct {
        const char* action;
        TFilterKind kind;
        TFilterPreset chosen;
    } cases[] = {
        {"ActPresetLowpass", TFilterKind::Lowpass, {TFilterKind::Lowpass, 10, 0, 0, 0, TFilterEdge::Hard, 0}},
        {"ActPresetHighpass", TFilterKind::Highpass, {TFilterKind::Highpass, 5, 0, 0, 0, TFilterEdge::Gauss, 0}},
        {"ActPresetBandpass", TFilterKind::Bandpass, {TFilterKind::Bandpass, 4, 20, 0, 0, TFilterEdge::Butterworth, 3}},
        {"ActPresetBandstop", TFilterKind::Bandstop, {TFilterKind::Bandstop, 4.5, 9, 0, 0, TFilterEdge::Gauss, 0}},
        {"ActPresetNotch", TFilterKind::Notch, {TFilterKind::Notch, 2, 0, 8, 0, TFilterEdge::Hard, 0}},
    };
    for (const auto& [action, kind, chosen] : cases) {
        // Stays empty unless the prompt is called, which tells a dialog that was shown from a
        // preset applied without asking.
        std::optional<TFilterPreset> suggested;
        form.Prompts()->AskFilterPreset = [&](const TFilterPreset& offered) {
            suggested = offered;
            return std::optional<TFilterPreset>(chosen);
        };
        const int steps = form.Filter()->FilterUndo()->count();
        // From the second case on this is the previous case's preset, not an all-pass mask. That
        // the result equals PresetMask of the chosen values alone shows that a preset replaces the
        // mask and is not combined with it.
        const TFilterMask before = form.Filter()->FilterMask();
        Action(form, action)->trigger();
        ASSERT_TRUE(suggested) << action;
        EXPECT_EQ(suggested->kind, kind) << action;
        // The dialog must open with a usable radius: above 0 and at most 64, half the side.
        EXPECT_GT(suggested->r1, 0) << action;
        EXPECT_LE(suggested->r1, cSide / 2) << action;
        EXPECT_EQ(form.Filter()->FilterMask(), PresetMask(chosen, cSide, cSide)) << action;
        EXPECT_EQ(form.Filter()->FilterUndo()->count(), steps + 1) << action;
        Action(form, "ActUndo")->trigger();
        EXPECT_EQ(form.Filter()->FilterMask(), before) << action;
        // Redoing leaves this preset in place for the next case and keeps the history at one step
        // more.
        Action(form, "ActRedo")->trigger();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

    // Cancelled: nothing; numbers the preset refuses: its message, and nothing.
    const TFilterMask kept = form.Filter()->FilterMask();
    form.Prompts()->AskFilterPreset = [](const TFilterPreset&) { return std::optional<TFilterPreset>(); };
    Action(form, "ActPresetLowpass")->trigger();
    EXPECT_EQ(form.Filter()->FilterMask(), kept);
    // R1 = 9 and R2 = 3 describe a band whose inner radius is the larger, which must be refused
    // with a message and without touching the mask.
    form.Prompts()->AskFilterPreset = [](const TFilterPreset&) {
        return std::optional<TFilterPreset>({TFilterKind::Bandpass, 9, 3, 0, 0, TFilterEdge::Hard, 0});
    };
    Action(form, "ActPresetBandpass")->trigger();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().contains(QStringLiteral("R1 must be smaller than R2"))) << errors.front().toStdString();
    EXPECT_EQ(form.Filter()->FilterMask(), kept);
}

TEST_F(WindowFilter, TheSamePictureKeepsItsMaskAnotherOneStartsAllPassAndTheDemoViewsEndFilterMode)
{
    StartFiltering();
    // A mask that differs from all-pass is needed here, since a lost mask and a kept one would
    // otherwise look alike.
    form.AddSpotPair(cSide / 2 + cStripes, cSide / 2, 2);
    const TFilterMask painted = form.Filter()->FilterMask();
    // Another display of the same spectrum: the run is repeated, the mask stays.
    ActLogScale(form)->trigger();
    Settle();
    EXPECT_TRUE(form.Filter()->InFilterMode());
    EXPECT_EQ(form.Filter()->FilterMask(), painted);
    // The repeated run is neither an edit nor a reason to clear the history, so the spot pair
    // stays the one step.
    EXPECT_EQ(form.Filter()->FilterUndo()->count(), 1);

    // Another picture: all-pass, no history.
    form.OpenPicture(StripedPicture(64));
    Settle();
    EXPECT_TRUE(form.Filter()->InFilterMode());
    // The new picture has another size, so the old mask could not be applied to it; the mask
    // starts anew at 64 x 64.
    EXPECT_EQ(form.Filter()->FilterMask(), TFilterMask(64, 64));
    EXPECT_EQ(form.Filter()->FilterUndo()->count(), 0);
    EXPECT_FALSE(Action(form, "ActUndo")->isEnabled());

    // The spectrum in quadrants as computed is no place for the tools.
    CBReorder(form)->setChecked(false);
    Settle();
    EXPECT_FALSE(form.Filter()->InFilterMode());
    // With filter mode over, the left view goes back to the input picture itself, and the mask
    // commands are disabled.
    EXPECT_EQ(Image1(form)->Image().cacheKey(), form.Core().InputImage().cacheKey());
    EXPECT_FALSE(Action(form, "ActInvertMask")->isEnabled());
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Each row of the tools' table, dragged across the spectrum view: the bins
// its shape covers go, with their mirror images; the others stay.
TEST_F(WindowFilter, EachToolRemovesWhatItsShapeCovers)
{
    struct Case {
        const char* tool;
        QPoint from, to;  // bins from the centre of the view, as dragged
        std::vector<QPoint> removed, kept;
    };
    // Offsets are x to the right and y downwards from the centre. The kept bins sit close to the
    // shapes: (0, 19) is just inside a radius of 20, (5, 0) is nearer the centre than the wedge
    // begins, and (15, -15) is beside the rectangle's mirror image at (-15, -15), not on it.
    const Case cases[] = {
        {"ActToolBrushRemove", {20, 10}, {30, 10}, {{20, 10}, {25, 10}, {30, 10}}, {{0, 0}, {25, 20}}},
        {"ActToolSpotPair", {8, 0}, {8, 0}, {{8, 0}, {8, 3}}, {{16, 0}, {0, 0}}},
        {"ActToolLowPass", {0, 0}, {20, 0}, {{30, 0}, {0, 25}}, {{10, 0}, {0, 0}, {0, 19}}},
        {"ActToolHighPass", {0, 0}, {20, 0}, {{10, 0}, {0, 0}, {0, 19}}, {{30, 0}, {0, 25}}},
        {"ActToolBand", {10, 0}, {20, 0}, {{15, 0}, {0, 15}}, {{5, 0}, {25, 0}}},
        {"ActToolWedge", {10, 0}, {40, 0}, {{20, 0}, {30, 2}}, {{5, 0}, {0, 30}, {30, 10}}},
        {"ActToolRectangle", {10, 10}, {20, 20}, {{15, 15}, {10, 20}}, {{15, -15}, {0, 0}, {25, 15}}},
    };
    StartFiltering();
    const int c = cSide / 2;
    for (const Case& t : cases) {
        // Clearing comes first so that each shape is painted on an all-pass mask; the assertion
        // after the wait confirms it.
        Action(form, "ActClearMask")->trigger();
        Action(form, t.tool)->trigger();
        Settle();
        ASSERT_EQ(form.Filter()->FilterMask(), AllPass()) << t.tool;
        // By way of a larger shape and a smaller: each move takes the last shape back.
        Drag({OverPixel(c + t.from.x(), c + t.from.y()), OverPixel(c + 2 * t.to.x(), c + 2 * t.to.y()),
              OverPixel(c + t.to.x() / 2, c + t.to.y() / 2), OverPixel(c + t.to.x(), c + t.to.y())});
        // Checked after the shape has grown and shrunk. The low-pass drag passes radii 40 and 10
        // before ending at 20, so bin (0, 19), removed at 10, must be given back both in the mask
        // and in the tint.
        EXPECT_EQ(form.Filter()->MaskTintPicture(), MaskTint(form.Filter()->FilterMask())) << t.tool;
        const std::vector<double> centred = form.Filter()->FilterMask().CentredValues();
        // Turns an offset from the centre into an index of the centred values, stored row by row:
        // (8, 3) is row 67, column 72, so 67 * 128 + 72 = 8648.
        const auto weight = [&](QPoint bin) { return centred[static_cast<std::size_t>((c + bin.y()) * cSide + c + bin.x())]; };
        for (const QPoint bin : t.removed) {
            EXPECT_EQ(weight(bin), 0) << t.tool << " at " << bin.x() << ", " << bin.y();
            // The opposite bin belongs to the same real wave, so it must be removed too, although
            // the mouse went over one side.
            EXPECT_EQ(weight(-bin), 0) << t.tool << " at the mirror of " << bin.x() << ", " << bin.y();
        }
        for (const QPoint bin : t.kept) EXPECT_EQ(weight(bin), 1) << t.tool << " at " << bin.x() << ", " << bin.y();
        // The undo step is named after the tool. The action's text has its & taken out, which
        // marks the shortcut letter in a menu.
        EXPECT_EQ(form.Filter()->FilterUndo()->undoText(), Action(form, t.tool)->text().remove(u'&')) << t.tool;
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// A picture run that fails shows nothing of itself: filter mode stays on the
// run still shown, with its mask, history, filtered picture and captions.
TEST_F(WindowFilter, AFailedPictureRunLeavesFilterModeOnTheRunStillShown)
{
    StartFiltering();
    const QString shown = form.CurrentPicture();
    form.AddSpotPair(cSide / 2 + cStripes, cSide / 2, 2);
    Settle();
    // Mask, picture and file name are noted once the edit's result is shown, so that what follows
    // can be put down to the failed run alone.
    const TFilterMask painted = form.Filter()->FilterMask();
    const QImage filtered = form.Filter()->FilteredPicture();
    const QString broken = dir.filePath(QStringLiteral("broken.png"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file exists and has a picture's suffix, so the failure comes from reading its content.
    file.write("not a picture");
    file.close();

    form.OpenPicture(broken);
    Settle();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(form.CurrentPicture(), shown);
    EXPECT_TRUE(form.Filter()->InFilterMode());
    EXPECT_EQ(form.Filter()->FilterMask(), painted);
    EXPECT_EQ(form.Filter()->FilterUndo()->count(), 1);
    // The same image data must still be in place: a filtered picture computed again would have
    // another key even with equal pixels.
    EXPECT_EQ(form.Filter()->FilteredPicture().cacheKey(), filtered.cacheKey());
    EXPECT_EQ(Image1(form)->Image().cacheKey(), filtered.cacheKey());
    EXPECT_EQ(Label1(form)->text(), QStringLiteral("Filtered picture"));
    EXPECT_EQ(Label2(form)->text(), QStringLiteral("Spectrum (red: removed)"));
}

// One tool at a time, however filter mode ends or starts.
TEST_F(WindowFilter, OneToolIsCheckedAfterLeavingOrChangingTools)
{
    // Lists the names of the tool actions that are checked. Comparing the whole list asserts both
    // which tool is checked and that no second one is.
    const auto checked = [this] {
        QStringList names;
        for (QAction* action : form.findChildren<QAction*>())
            if (action->objectName().startsWith("ActTool") && action->isChecked()) names << action->objectName();
        return names;
    };
    StartFiltering("ActToolWedge");
    EXPECT_EQ(checked(), QStringList{"ActToolWedge"});
    CBReorder(form)->setChecked(false);  // leaves filter mode
    Settle();
    ASSERT_FALSE(form.Filter()->InFilterMode());
    // Leaving filter mode by the check box has to move the mark to the action for no tool, though
    // nobody triggered that one.
    EXPECT_EQ(checked(), QStringList{"ActToolNone"});
    // Enters filter mode again from outside, then changes the tool while in it; in both cases the
    // mark must move and not be added.
    StartFiltering("ActToolSpotPair");
    Action(form, "ActToolLowPass")->trigger();
    Settle();
    EXPECT_EQ(checked(), QStringList{"ActToolLowPass"});
}

TEST_F(WindowFilter, AToolChosenOnAnUncentredPhotographCentresItAndTheRingFollowsTheDrag)
{
    form.PhotographFile = dir.filePath(QStringLiteral("vobix.bmp"));
    QFile photograph(form.PhotographFile);
    ASSERT_TRUE(photograph.open(QIODevice::WriteOnly));
    // The photograph is made up here from a generated pattern, so the test needs no picture from
    // outside its temporary folder.
    const auto bytes = BmpBytes(GreyPatternContent());
    photograph.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    photograph.close();
    QTest::mouseClick(BVobix(form), Qt::LeftButton);
    Settle();
    // These two establish the starting point: a 2-D run whose spectrum is not centred. Without it
    // the tool would have nothing to change.
    ASSERT_EQ(form.Core().LastRun().dimensions, 2);
    ASSERT_FALSE(form.Core().LastRun().reordered);

    Action(form, "ActToolLowPass")->trigger();
    Settle();
    ASSERT_TRUE(form.Filter()->InFilterMode());
    ASSERT_EQ(form.Core().LastRun().dimensions, 2);
    // Choosing the tool had the picture run again with a centred spectrum, on which the mouse
    // positions below are based.
    EXPECT_TRUE(form.Core().LastRun().reordered);
    EXPECT_TRUE(ActLogScale(form)->isChecked()) << "the peaks show on a log scale";
    EXPECT_EQ(Label1(form)->text(), "Filtered picture");
    const int n = form.Filter()->FilterMask().Width();
    // The drag ends 5 bins right of the centre, so the spectrum must reach clearly further than
    // that.
    ASSERT_GT(n, 16);

    // Dragged out from the centre to 5 bins right of it: that radius is kept, beyond goes.
    const QPoint centre = OverPixel(n / 2, n / 2);
    // Passes a radius of 3 on the way to 5. Bins between the two were removed for a moment and
    // must be back at the end.
    Drag({centre, OverPixel(n / 2 + 3, n / 2), OverPixel(n / 2 + 5, n / 2)});
    EXPECT_EQ(form.Filter()->FilterUndo()->count(), 1);
    // The radius where the mouse was released, as the view maps it.
    TImageView* view = Image2(form);
    // Undoes OverPixel's mapping for the rounded widget position. The expected mask has to be
    // built from the radius the mouse really had, which may be 4.6 and not 5 when the picture is
    // drawn smaller than its size.
    const QPointF released = (QPointF(OverPixel(n / 2 + 5, n / 2)) - view->ImageRect().topLeft()) / view->Scale();
    const TFrequency at = FrequencyAtCentredPoint(released, n, n);
    ASSERT_NEAR(std::hypot(at.kx, at.ky), 5, 1.5);  // widget pixels are whole, image pixels may be smaller
    TFilterPreset lowpass;
    // Just the radius is set. The other fields keep their defaults, which must describe the same
    // filter that the tool paints.
    lowpass.r1 = std::hypot(at.kx, at.ky);
    EXPECT_EQ(form.Filter()->FilterMask(), PresetMask(lowpass, n, n)) << "the ring at the mouse's radius, not the ones it passed";

    // No tool: the demo as it was, the input on the left.
    Action(form, "ActToolNone")->trigger();
    EXPECT_FALSE(form.Filter()->InFilterMode());
    EXPECT_EQ(Image1(form)->Image().cacheKey(), form.Core().InputImage().cacheKey());
    EXPECT_EQ(Label1(form)->text(), "Input Signal");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

}  // namespace

namespace {

// The tint, repainted whole or bin by bin, shows each weight where Reorder
// puts its bin: odd sides keep their last row and column in place.
TEST(MaskTintLayout, EachBinIsTintedWhereTheCentredViewShowsIt)
{
    // Even and odd sides are centred differently, and a height of 1 stands for a 1-D spectrum; a
    // layout that is right for even squares alone would fail here.
    for (const QSize size : {QSize(6, 6), QSize(7, 7), QSize(5, 5), QSize(9, 1), QSize(8, 1)}) {
        const int width = size.width(), height = size.height();
        TFilterMask mask(width, height);
        // Weights run 0, 0.7, 0.3, 1, 0.6 and so on through eleven values, so neighbouring bins
        // differ and a tint drawn one bin off is noticed.
        for (std::size_t i = 0; i < mask.Values().size(); ++i) mask.Values()[i] = static_cast<double>((i * 7) % 11) / 10;
        const QImage tint = MaskTint(mask);
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) {
                const TBin shown = CentredBin({r, c}, width, height);
                // The tint shows what is taken away: a weight of 1 is fully transparent and a
                // weight of 0 has the full cMaskTintAlpha, rounded to the nearest whole number.
                const int alpha = static_cast<int>((1 - mask.At(r, c)) * cMaskTintAlpha + 0.5);
                EXPECT_EQ(qAlpha(tint.pixel(shown.column, shown.row)), alpha)
                    << width << " x " << height << " at row " << r << ", column " << c;
            }
        // Two changes in a row, small and large, bin by bin and whole.
        QImage updated = tint;
        const TMaskChange dab = PaintDab(mask, {1, 0}, {0.6, 0, TPaint::Remove});
        const TMaskChange all = PaintRing(mask, {0, 1e9}, TPaint::Remove);
        // One call brings the tint up to date for both changes, the small dab and the ring with an
        // outer radius of 1e9 that reaches across the mask.
        UpdateMaskTint(updated, mask, dab, all);
        EXPECT_EQ(updated, MaskTint(mask)) << width << " x " << height;
        // The ring was painted last and is taken back first, which leaves the dab. The tint is
        // then updated from that same change.
        UndoChange(mask, all);
        UpdateMaskTint(updated, mask, all);
        EXPECT_EQ(updated, MaskTint(mask)) << width << " x " << height;
    }
}

// The amplitude A of A cos(2 pi (kx x + ky y) / N + phi) in a grey picture.
double GratingAmplitude(const QImage& picture, double kx, double ky)
{
    // Works like StripeAmplitude but for frequencies in two directions that need not be whole
    // numbers; the absolute value drops the phase. The mean does not quite cancel at a fractional
    // frequency, so a picture without the grating reads slightly above 0. Both directions are
    // divided by the width, so the picture has to be square.
    std::complex<double> sum = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            sum += static_cast<double>(qGray(picture.pixel(x, y))) *
                   std::polar(1.0, -2 * std::numbers::pi * (kx * x + ky * y) / picture.width());
    return 2 * std::abs(sum) / (picture.width() * picture.height());
}

TEST_F(WindowFilter, FoundPeriodicNoiseIsListedRemovedAndKeptLiveAsOneUndoStep)
{
    // Fractions of a bin on purpose: the wave has no bin of its own and leaks into others, and the
    // search must still find its frequency to within 0.01.
    constexpr double kx = 11.37, ky = -5.61;
    const QString grating = SavePicture(
        ColourPicture(cSide, cSide,
                      [](int x, int y) {
                          const double wave = 40 * std::cos(2 * std::numbers::pi * (kx * x + ky * y) / cSide + 0.3);
                          // Grey levels stay between 60 and 220, so the wave is not clipped and
                          // has no harmonics that could be listed as further peaks.
                          const int grey = static_cast<int>(std::lround(100 + 40.0 * (x + y) / cSide + wave));
                          return qRgb(grey, grey, grey);
                      }),
        dir.filePath(QStringLiteral("grating.png")));
    form.OpenPicture(grating);
    Settle();
    Action(form, "ActFindNoise")->trigger();
    Settle();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    ASSERT_TRUE(form.Filter()->InFilterMode());
    auto* table = FormControls::Find<QTableWidget>(form, "NoiseTable");
    ASSERT_TRUE(table->isVisible());
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_NEAR(table->item(0, 1)->text().toDouble(), kx, 0.01);
    EXPECT_NEAR(table->item(0, 2)->text().toDouble(), ky, 0.01);
    // Unscaled, the peak's bin reads A N² / 2; read as amplitudes, A. With a
    // calibration, frequencies in cycles per unit and the period in the unit.
    EXPECT_NEAR(table->item(0, 5)->text().toDouble() / (cSide * cSide / 2.0), 40, 1);
    Action(form, "ActNormaliseAmplitude")->trigger();
    form.Prompts()->AskTransformParameter = [](const QString&, const QString&, const QString&,
                                               const std::function<QString(const QString&)>&) {
        // Answers the calibration prompt with 0.5 mm per pixel, which makes the picture 128 * 0.5
        // = 64 mm wide.
        return std::optional<QString>(QStringLiteral("0.5mm"));
    };
    Action(form, "ActCalibration")->trigger();
    Settle();
    EXPECT_NEAR(table->item(0, 5)->text().toDouble(), 40, 1);
    EXPECT_EQ(table->horizontalHeaderItem(5)->text(), "Amplitude");
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "kx, cycles per mm");
    // 11.37 cycles over 64 mm are about 0.1777 cycles per mm.
    EXPECT_NEAR(table->item(0, 1)->text().toDouble(), kx / (cSide * 0.5), 1e-4);
    // The period is 64 mm divided by hypot(11.37, 5.61), about 12.68 cycles, which is roughly 5.05
    // mm.
    EXPECT_NEAR(table->item(0, 3)->text().toDouble(), 0.5 * cSide / std::hypot(kx, ky), 1e-3);
    form.Prompts()->AskTransformParameter = [](const QString&, const QString&, const QString&,
                                               const std::function<QString(const QString&)>&) {
        return std::optional<QString>(QString());
    };
    Action(form, "ActCalibration")->trigger();
    Settle();
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "kx, cycles per image");
    // Changing the units and the scale rewrites the row; it must not lose it or list the peak a
    // second time.
    EXPECT_EQ(table->rowCount(), 1);
    // Reads the filtered picture anew at each call, so the same check serves after each change
    // below. A value near 40 means that the grating is there.
    const auto shownAmplitude = [&] { return GratingAmplitude(form.Filter()->FilteredPicture(), kx, ky); };
    EXPECT_LT(shownAmplitude(), 0.5);

    // Unticked, the grating comes back; ticked, it goes again. Neither is an undo step.
    const std::pair<Qt::CheckState, bool> ticks[] = {{Qt::Unchecked, true}, {Qt::Checked, false}};
    for (const auto& [state, shows] : ticks) {
        // Ticking the row's first cell by program stands for a click on it and starts a new
        // filtered picture.
        table->item(0, 0)->setCheckState(state);
        Settle();
        if (shows)
            EXPECT_GT(shownAmplitude(), 38);
        else
            EXPECT_LT(shownAmplitude(), 0.5);
    }
    // Notches instead take the peaks' bins: most of the grating, not its leakage.
    const QImage subtracted = form.Filter()->FilteredPicture();
    auto* removal = FormControls::Find<QComboBox>(form, "CBNoiseRemoval");
    // The entry is found by the value it carries and not by its position, so the list may be put
    // in another order.
    removal->setCurrentIndex(removal->findData(static_cast<int>(TNoiseRemoval::Notch)));
    Settle();
    // A notch clears bins around the peak, while a wave between bins spreads over more of them; up
    // to 8 of 40 may therefore remain, against 0.5 when the wave itself is subtracted.
    EXPECT_LT(shownAmplitude(), 8);
    EXPECT_NE(form.Filter()->FilteredPicture(), subtracted);
    removal->setCurrentIndex(removal->findData(static_cast<int>(TNoiseRemoval::Subtract)));
    Settle();
    EXPECT_EQ(form.Filter()->FilteredPicture(), subtracted);

    QUndoStack* undo = form.Filter()->FilterUndo();
    // Finding the noise is the one step, although units, ticks and the way of removal were changed
    // since.
    ASSERT_EQ(undo->count(), 1);
    undo->undo();
    Settle();
    // The list belongs to the step: it goes when the step is undone and comes back, with the
    // removal, when it is redone.
    EXPECT_FALSE(table->isVisible());
    EXPECT_GT(shownAmplitude(), 38);
    undo->redo();
    Settle();
    EXPECT_TRUE(table->isVisible());
    EXPECT_LT(shownAmplitude(), 0.5);

    // A click on the row centres the spectrum on the peak, magnified.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(0, 3)).center());
    TImageView* spectrum = Image2(form);
    // The view no longer fits the whole spectrum into its area, so it has been magnified.
    EXPECT_FALSE(spectrum->Zoom().fit);
    const QPointF peak = CentredPointOfFrequency({kx, ky}, cSide, cSide);
    const auto centre = spectrum->DataPoint(spectrum->ImageArea().center());
    // There may be no data point under the middle of the view, so this is checked before the point
    // is read.
    ASSERT_TRUE(centre);
    EXPECT_LE(std::abs(centre->x() - peak.x()), 1.5);
    EXPECT_LE(std::abs(centre->y() - peak.y()), 1.5);

    // Out of filter mode, with Reorder off, another picture: Find waits for
    // the centred spectrum's run and looks at that picture, not the last.
    Action(form, "ActToolNone")->trigger();
    Settle();
    CBReorder(form)->setChecked(false);
    Settle();
    // Far from the first grating's frequency, so results left from the last picture could not pass
    // for these.
    constexpr double otherKx = 23.6, otherKy = 17.25;
    form.OpenPicture(SavePicture(
        ColourPicture(cSide, cSide,
                      [](int x, int y) {
                          const double wave = 30 * std::cos(2 * std::numbers::pi * (otherKx * x + otherKy * y) / cSide);
                          const int grey = static_cast<int>(std::lround(120 + wave));
                          return qRgb(grey, grey, grey);
                      }),
        dir.filePath(QStringLiteral("other.png"))));
    Settle();
    Action(form, "ActFindNoise")->trigger();
    Settle();
    // The new search replaces the list: one row, and not the earlier peak with a second one below
    // it.
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_NEAR(table->item(0, 1)->text().toDouble(), otherKx, 0.01);
    EXPECT_NEAR(table->item(0, 2)->text().toDouble(), otherKy, 0.01);
    EXPECT_LT(GratingAmplitude(form.Filter()->FilteredPicture(), otherKx, otherKy), 0.5);

    // A picture without periodic noise: said, and nothing to undo.
    form.OpenPicture(SavePicture(ColourPicture(cSide, cSide,
                                               [](int x, int y) {
                                                   // A plain ramp from 60 to 187. Its jump from one
                                                   // edge to the opposite one puts energy on the
                                                   // spectrum's axes, which must not be taken for
                                                   // periodic noise.
                                                   const int grey = 60 + (x + 2 * y) / 3;
                                                   return qRgb(grey, grey, grey);
                                               }),
                                 dir.filePath(QStringLiteral("ramp.png"))));
    Settle();
    Action(form, "ActFindNoise")->trigger();
    Settle();
    EXPECT_TRUE(LStatus(form)->text().startsWith("No periodic noise found")) << LStatus(form)->text().toStdString();
    // The history went with the previous picture, and a search that finds nothing adds no step of
    // its own.
    EXPECT_EQ(undo->count(), 0);
    EXPECT_FALSE(table->isVisible());
}

}  // namespace
