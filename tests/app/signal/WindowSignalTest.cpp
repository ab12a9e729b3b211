// Signal > Generate signal, Transform's window and padding, and Help >
// Examples, driven as a user would with the dialogs replaced.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "dialogs/CheckedInputDialog.h"
#include "FormControls.h"
#include "dialogs/SignalDialog.h"
#include "PictureFiles.h"
#include "dialogs/SignalDialog.h"
#include "UnitMain_KEP.h"
#include "core/filters/FilterMask.h"
#include "core/signals/SignalGenerator.h"
#include "core/signals/Windowing.h"

namespace {

// Generates signals through the window's own actions and checks what was transformed, shown,
// refused and remembered. A fixture test sets the answer a replaced dialog will give, triggers an
// action, waits in Finish, and then reads the core's last run, the labels and the collected
// errors. That wait matters because runs use worker threads and end in the event loop. The dialogs
// themselves are tested as real widgets with values put in their fields, and the restart test
// works without the fixture because it needs two forms in turn.
QAction* Action(const TForm1& form, const char* name) { return FormControls::Find<QAction>(form, name); }

double Modulus(const TComplex& z) { return std::hypot(z.Re, z.Im); }

// choice and parameter are what the replaced dialogs answer and must be set before the action is
// triggered; offered and checked keep what came from the window's side. The temporary folder holds
// the photograph, so no outside file is needed.
class WindowSignal : public testing::Test {
protected:
    TForm1 form;
    QTemporaryDir dir;
    QStringList errors;
    TSignalChoice choice;
    std::optional<TSignalChoice> offered;  // what the dialog was given last
    QString parameter;
    QString checked;  // what the window's check said of it

    void SetUp() override
    {
        form.Prompts()->ShowErrorBox = [this](const QString&, const QString& text) { errors << text; };
        form.Prompts()->AskSignal = [this](const TSignalChoice& current) -> std::optional<TSignalChoice> {
            offered = current;
            return choice;
        };
        // Returns the parameter even when the check refuses it, so that the window's own handling
        // of a bad value is reached as well.
        form.Prompts()->AskTransformParameter = [this](const QString&, const QString&, const QString&,
                                            const std::function<QString(const QString&)>& check) -> std::optional<QString> {
            checked = check(parameter);
            return parameter;
        };
        // Wider than high and in colour; & 0xFF keeps each channel within 0 to 255, so x = 299
        // gives 43.
        form.PhotographFile = SavePicture(
            ColourPicture(300, 256, [](int x, int y) { return qRgb(x & 0xFF, (x * y) & 0xFF, y & 0xFF); }),
            dir.filePath(QStringLiteral("photograph.png")));
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // Waits for the worker threads while the form still exists; it is destroyed after this.
    void TearDown() override { form.Runs()->Threads().waitForDone(); }

    // The first wait blocks until the workers are done, without running the event loop here; the
    // second runs it until the form reports no run pending. A timeout fails the test but returns
    // only from this helper.
    void Finish()
    {
        form.Runs()->Threads().waitForDone();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form.PictureRunPending(); }, 120000));
    }
    void Trigger(const char* action)
    {
        Action(form, action)->trigger();
        Finish();
    }
    void Generate(const QString& recipe, const QString& size)
    {
        choice = {recipe, size};
        Trigger("ActSignal");
    }
    // The shown run's transformed values, as the core records them.
    TSamples Input() const
    {
        // Rows are taken to be as long as the first one, and there has to be at least one, so a
        // run must have been recorded.
        const TRunRecord& run = form.Core().LastRun();
        TSamples values(run.input.size(), TSampleRow(run.input[0].size()));
        for (std::size_t r = 0; r < values.size(); ++r)
            for (std::size_t c = 0; c < values[r].size(); ++c)
                values[r][c] = InputValue(run, static_cast<int>(r), static_cast<int>(c));
        return values;
    }
};

TEST_F(WindowSignal, AGeneratedSignalsSpectrumPeaksAtItsBins)
{
    const struct {
        QString recipe, size;
        int rows;
        // A real wave also peaks at the mirrored bin: (64 - 3, 64 - 5) = (61, 59), and 120 - 7 =
        // 113 for the sine.
        std::vector<std::pair<int, int>> peaks;  // (row, column) of the largest values besides 0
        QString caption;
    } cases[] = {
        {"grating:kx=5,ky=3", "64", 64, {{3, 5}, {61, 59}}, "2D FFT Demo Signal"},
        {"sine:f=7", "120", 1, {{0, 7}, {0, 113}}, "1D FFT Demo Signal"},
    };
    for (const auto& c : cases) {
        Generate(c.recipe, c.size);
        ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
        const TRunRecord& run = form.Core().LastRun();
        ASSERT_EQ(static_cast<int>(run.result.size()), c.rows) << c.recipe.toStdString();
        const int n = c.size.toInt();
        // A wave of amplitude 127.5 puts half of it, times the number of samples, into each of its
        // two bins: 63.75 * 64 * 64 = 261120 for the grating, 63.75 * 120 = 7650 for the sine.
        const double peak = 127.5 / 2 * n * (c.rows == 1 ? 1 : n);
        double elsewhere = 0;
        for (int r = 0; r < c.rows; ++r)
            for (int k = 0; k < n; ++k) {
                const bool isPeak = std::find(c.peaks.begin(), c.peaks.end(), std::pair{r, k}) != c.peaks.end();
                if (isPeak) EXPECT_NEAR(Modulus(run.result[r][k]), peak, 1e-6 * peak) << c.recipe.toStdString();
                else if (r != 0 || k != 0) elsewhere = std::max(elsewhere, Modulus(run.result[r][k]));
            }
        // Whole periods fit the size exactly, so nothing but rounding may be left outside the
        // peaks; bin (0, 0), which holds the mean, is not counted.
        EXPECT_LT(elsewhere, 1e-9 * peak) << c.recipe.toStdString();
        EXPECT_EQ(LDemoMode(form)->text(), c.caption);
        EXPECT_TRUE(LStatus(form)->text().startsWith(c.recipe)) << LStatus(form)->text().toStdString();
    }
    // The last signal is offered next time.
    choice = {};
    Trigger("ActSignal");
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->recipe, QStringLiteral("sine:f=7"));
    EXPECT_EQ(offered->size, QStringLiteral("120"));
}

TEST_F(WindowSignal, ARefusedSignalOrSizeLeavesTheWindowAsItWas)
{
    Generate(QStringLiteral("grating:kx=2"), QStringLiteral("32"));
    ASSERT_TRUE(errors.isEmpty());
    const QString status = LStatus(form)->text();
    const QImage input = form.Core().InputImage();
    // The count shows that no run was even started, which an unchanged picture alone would not
    // prove.
    const std::uint64_t runs = form.RunsStarted();
    // Each value breaks one rule: 2053 is within the size range but is itself a prime above 1021,
    // while 5000 has only the factors 2 and 5 and is too large. An impulse at 40 lies past the
    // last of 32 samples, 31.
    const struct {
        QString recipe, size, says;
    } cases[] = {
        {"grating:kx=oops", "32", "kx must be"},
        {"wave:f=2", "32", "unknown signal"},
        {"grating:kx=2", "2053", "prime factor above 1021"},
        {"grating:kx=2", "5000", "from 1 to 4096"},
        {"grating:kx=2", "many", "whole number"},
        {"impulse:x=40", "32", "outside"},
    };
    for (const auto& c : cases) {
        errors.clear();
        Generate(c.recipe, c.size);
        ASSERT_EQ(errors.size(), 1) << c.recipe.toStdString();
        EXPECT_TRUE(errors[0].contains(c.says)) << errors[0].toStdString();
        EXPECT_EQ(form.RunsStarted(), runs);
        EXPECT_EQ(LStatus(form)->text(), status);
        EXPECT_EQ(form.Core().InputImage(), input);
    }
    errors.clear();
    choice = {};
    Trigger("ActSignal");
    // The refused signals are not remembered: the last one that ran is offered.
    EXPECT_EQ(offered->recipe, QStringLiteral("grating:kx=2"));
    EXPECT_EQ(offered->size, QStringLiteral("32"));
}

TEST_F(WindowSignal, WindowAndPaddingRerunTheSignalAndChangeWhatIsTransformed)
{
    Generate(QStringLiteral("grating:kx=4,ky=1"), QStringLiteral("30"));
    const TSamples plain = GenerateSignal(*ParseSignalRecipe(QStringLiteral("grating:kx=4,ky=1")).value, 30);
    // The window is applied along both axes, so a sample's weight is the product of its row's and
    // its column's: 0.5 and 0.5 leave a quarter.
    const auto expectWeighted = [&](const TWindowChoice& window) {
        const std::vector<double> w = WindowWeights(window, 30);
        const TSamples input = Input();
        ASSERT_EQ(input.size(), 30u);
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 30; ++c) ASSERT_NEAR(input[r][c], plain[r][c] * w[r] * w[c], 1e-9) << r << ", " << c;
    };
    Trigger("ActWindowHann");
    ASSERT_TRUE(errors.isEmpty());
    expectWeighted({TWindowKind::Hann, 0});
    EXPECT_TRUE(LStatus(form)->text().contains("Hann")) << LStatus(form)->text().toStdString();
    parameter = QStringLiteral("0.3");
    Trigger("ActWindowTukey");
    expectWeighted({TWindowKind::Tukey, 0.3});
    EXPECT_TRUE(Action(form, "ActWindowTukey")->isChecked());
    // A refused parameter changes nothing.
    parameter = QStringLiteral("0");
    Trigger("ActWindowGauss");
    ASSERT_EQ(errors.size(), 1);
    // In the dialog's words: the same reason the dialog shows to keep itself open.
    EXPECT_EQ(errors.front(), QStringLiteral("Sigma must be a number above 0, not \"0\"."));
    EXPECT_EQ(checked, errors.front());
    // Triggering a checkable action marks it at once, so after a refusal the mark has to be back
    // on the window still in use.
    EXPECT_TRUE(Action(form, "ActWindowTukey")->isChecked());
    EXPECT_FALSE(Action(form, "ActWindowGauss")->isChecked());
    expectWeighted({TWindowKind::Tukey, 0.3});
    errors.clear();

    // The window is taken off first, so that the padded samples can be compared with the plain
    // ones.
    Trigger("ActWindowNone");
    Trigger("ActPadZeros");
    ASSERT_TRUE(errors.isEmpty());
    // 30 is accepted as it is; to a power of two it becomes 32, zeros after the signal.
    EXPECT_EQ(Input().size(), 30u);
    Trigger("ActPadPow2");
    TSamples input = Input();
    ASSERT_EQ(input.size(), 32u);
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 32; ++c) ASSERT_EQ(input[r][c], r < 30 && c < 30 ? plain[r][c] : 0) << r << ", " << c;
    Trigger("ActPadEdge");
    input = Input();
    ASSERT_EQ(input.size(), 32u);
    // Indexes past 29 take the last sample of their axis: 31 becomes 29, while row 5, inside the
    // signal, stays 5.
    EXPECT_EQ(input[31][31], plain[29][29]);
    EXPECT_EQ(input[5][31], plain[5][29]);
}

// The dialogs stay open on a value they cannot use, with what was typed,
// the field marked and the reason shown; a good value closes them.
TEST_F(WindowSignal, DialogsStayOpenOnAWrongValueWithTheFieldMarked)
{
    // Tells whether the dialog shows this reason and has marked the field; any style sheet on the
    // field counts as the mark.
    const auto marked = [](QWidget* dialog, QLineEdit* field, const QString& reason) {
        auto* problem = dialog->findChild<QLabel*>(QStringLiteral("LFieldProblem"));
        return problem && problem->isVisible() && problem->text() == reason && !field->styleSheet().isEmpty();
    };
    TSignalDialog signal({QStringLiteral("grating:kx=8"), QStringLiteral("256")}, &form);
    signal.show();
    auto* recipe = signal.findChild<QLineEdit*>(QStringLiteral("ESignalRecipe"));
    auto* size = signal.findChild<QLineEdit*>(QStringLiteral("ESignalSize"));
    struct Case {
        QString recipe, size;
        // A null field stands for a case that has to be accepted.
        QLineEdit* field;
        QString reason;
    };
    // The accepted case comes last, as it closes the dialog. 1021 is a prime but not above the
    // limit for prime factors, so it just passes.
    const Case cases[] = {
        {QStringLiteral("wobble"), QStringLiteral("256"), recipe, QString()},
        {QStringLiteral("grating:kx=8"), QStringLiteral("abc"), size, QString()},
        {QStringLiteral("grating:kx=8"), QStringLiteral("1021"), nullptr, QString()},
    };
    for (const Case& c : cases) {
        recipe->setText(c.recipe);
        size->setText(c.size);
        signal.accept();
        if (!c.field) {
            EXPECT_EQ(signal.result(), QDialog::Accepted) << c.recipe.toStdString() << " " << c.size.toStdString();
            continue;
        }
        EXPECT_TRUE(signal.isVisible()) << c.recipe.toStdString();
        EXPECT_NE(signal.result(), QDialog::Accepted);
        EXPECT_EQ(c.field->text(), c.field == recipe ? c.recipe : c.size) << "what was typed stays";
        auto* problem = signal.findChild<QLabel*>(QStringLiteral("LFieldProblem"));
        ASSERT_NE(problem, nullptr);
        EXPECT_TRUE(problem->text().startsWith(QStringLiteral("The signal cannot be made: "))) << problem->text().toStdString();
        EXPECT_TRUE(marked(&signal, c.field, problem->text()));
    }

    // The check answers with the reason for a refusal, or an empty text for a good value; the
    // dialog opens on a value it refuses.
    TCheckedInputDialog alpha(&form, QStringLiteral("Tukey window"), QStringLiteral("alpha:"), QStringLiteral("2"),
                              [](const QString& text) { return text == u"2" ? QStringLiteral("not 2") : QString(); });
    alpha.show();
    // QDialog::accept ends in done(Accepted), so the check has to hold the dialog open here.
    alpha.done(QDialog::Accepted);
    EXPECT_TRUE(alpha.isVisible());
    EXPECT_TRUE(marked(&alpha, alpha.findChild<QLineEdit*>(), QStringLiteral("not 2")));
    EXPECT_EQ(alpha.textValue(), QStringLiteral("2"));
    alpha.setTextValue(QStringLiteral("0.5"));
    alpha.done(QDialog::Accepted);
    EXPECT_FALSE(alpha.isVisible());
    EXPECT_EQ(alpha.result(), QDialog::Accepted);
}

TEST_F(WindowSignal, TheBuiltInDemosHaveNoWindowOrPadding)
{
    Generate(QStringLiteral("grating:kx=4"), QStringLiteral("32"));
    Trigger("ActWindowHann");
    EXPECT_TRUE(Action(form, "ActWindowHann")->isEnabled());
    But1DFFT(form)->click();
    Finish();
    EXPECT_FALSE(Action(form, "ActWindowHann")->isEnabled());
    EXPECT_FALSE(Action(form, "ActPadZeros")->isEnabled());
    // The pulse is what it always was: 0 and 255, unweighted.
    EXPECT_TRUE(form.Core().LastRun().exactInput.empty());
    const TByteDynArray& pulse = form.Core().LastRun().input[0];
    // Each sample is either 0 or 255 when the two counts add up to the row's 256; a window's
    // weights would leave some in between.
    const auto white = std::count(pulse.begin(), pulse.end(), 255);
    EXPECT_GT(white, 0);
    EXPECT_EQ(white + std::count(pulse.begin(), pulse.end(), 0), 256);
    // The window stays chosen for the next picture or signal.
    EXPECT_TRUE(Action(form, "ActWindowHann")->isChecked());
    Action(form, "ActSignal")->trigger();
    Finish();
    EXPECT_TRUE(Action(form, "ActWindowHann")->isEnabled());
    EXPECT_FALSE(form.Core().LastRun().exactInput.empty());
}

TEST(WindowSignalRemembered, TheLastSignalWindowAndPaddingAreOfferedAfterARestart)
{
    std::optional<TSignalChoice> offered;
    const auto hook = [&offered](TForm1& form, TSignalChoice choice) {
        form.Prompts()->ShowErrorBox = [](const QString&, const QString& text) { ADD_FAILURE() << text.toStdString(); };
        // The choice is captured by value, as hook's argument is gone when the dialog is asked. An
        // empty recipe stands for a cancelled dialog here, unlike in the fixture.
        form.Prompts()->AskSignal = [&offered, choice](const TSignalChoice& current) -> std::optional<TSignalChoice> {
            offered = current;
            return choice.recipe.isEmpty() ? std::nullopt : std::optional(choice);
        };
    };
    {
        // The inner block closes and destroys the first form before the second is built, as a
        // restart would. Signal and padding are triggered without a pause; the waits below cover
        // both.
        TForm1 first;
        hook(first, {QStringLiteral("checker:cell=4"), QStringLiteral("48")});
        Action(first, "ActSignal")->trigger();
        Action(first, "ActPadMirror")->trigger();
        first.Runs()->Threads().waitForDone();
        ASSERT_TRUE(QTest::qWaitFor([&first] { return !first.PictureRunPending(); }, 120000));
        first.close();
    }
    TForm1 second;
    hook(second, {});
    EXPECT_TRUE(Action(second, "ActPadMirror")->isChecked());
    Action(second, "ActSignal")->trigger();
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->recipe, QStringLiteral("checker:cell=4"));
    EXPECT_EQ(offered->size, QStringLiteral("48"));
}

TEST(SignalDialog, TheBoxesOfTheChosenKindMakeTheSignalsText)
{
    TSignalDialog dialog({QStringLiteral("blob:sigma=4+blob:sigma=2,x=3"), QStringLiteral("128")});
    const auto* recipe = dialog.findChild<QLineEdit*>(QStringLiteral("ESignalRecipe"));
    ASSERT_TRUE(recipe);
    // Opened on the given text, its first term's values in the boxes.
    EXPECT_EQ(recipe->text(), QStringLiteral("blob:sigma=4+blob:sigma=2,x=3"));
    ASSERT_TRUE(dialog.findChild<QLineEdit*>(QStringLiteral("ESignal_sigma")));
    EXPECT_EQ(dialog.findChild<QLineEdit*>(QStringLiteral("ESignal_sigma"))->text(), QStringLiteral("4"));
    // Another kind: a box per parameter of the table, its default shown while empty.
    auto* kind = dialog.findChild<QComboBox*>(QStringLiteral("CBSignalKind"));
    kind->setCurrentIndex(kind->findText(QStringLiteral("grating (2-D)")));
    EXPECT_EQ(recipe->text(), QStringLiteral("grating"));
    for (const TSignalParameter& p : SignalKindInfo(TSignalKind::Grating).parameters)
        EXPECT_TRUE(dialog.findChild<QLineEdit*>(QStringLiteral("ESignal_%1").arg(QLatin1String(p.name))))
            << p.name;
    auto* ky = dialog.findChild<QLineEdit*>(QStringLiteral("ESignal_ky"));
    EXPECT_EQ(ky->placeholderText(), QStringLiteral("0 (default)"));
    QTest::keyClicks(ky, QStringLiteral("2.5"));
    QTest::keyClicks(dialog.findChild<QLineEdit*>(QStringLiteral("ESignal_amp")), QStringLiteral("0.5"));
    // Only boxes with text enter the recipe, so kx, left empty, is not named; the size is
    // untouched by the change of kind.
    EXPECT_EQ(dialog.Choice().recipe, QStringLiteral("grating:ky=2.5,amp=0.5"));
    EXPECT_EQ(dialog.Choice().size, QStringLiteral("128"));
}

// The part of the spectrum's energy, 0 excluded, in the k bins nearest to the peak.
double PeakShare(const TRunRecord& run, int halfWidth)
{
    const TComplexArray& row = run.result[0];
    const int n = static_cast<int>(row.size());
    int peak = 0;
    double total = 0;
    for (int k = 0; k < n; ++k) {
        if (k == n / 2) continue;  // re-centred: frequency 0
        total += Modulus(row[k]) * Modulus(row[k]);
        if (k != n / 2 && Modulus(row[k]) > Modulus(row[peak])) peak = k;
    }
    double near = 0;
    // The range is not wrapped around, so the peak has to lie at least halfWidth bins from both
    // ends of the row.
    for (int k = peak - halfWidth; k <= peak + halfWidth; ++k) near += Modulus(row[k]) * Modulus(row[k]);
    // Two mirrored peaks of 50 in a total of 100 give 2 * 50 / 100 = 1.
    return 2 * near / total;  // the mirrored peak holds as much
}

TEST_F(WindowSignal, EachExampleRunsAndExplainsItself)
{
    const auto* panel = FormControls::Find<QWidget>(form, "ExplanationPanel");
    const auto* text = FormControls::Find<QLabel>(form, "LExplanation");
    const auto* menu = FormControls::Find<QMenu>(form, "ExamplesMenu");
    QStringList seen;
    for (QAction* example : menu->actions()) {
        if (example->isSeparator()) continue;
        example->trigger();
        Finish();
        ASSERT_TRUE(errors.isEmpty()) << example->text().toStdString() << ": " << errors.join("; ").toStdString();
        EXPECT_TRUE(panel->isVisible()) << example->text().toStdString();
        EXPECT_GT(text->text().size(), 200) << example->text().toStdString();
        EXPECT_FALSE(seen.contains(text->text())) << example->text().toStdString();
        seen << text->text();
        EXPECT_NE(form.Core().LastRun().dimensions, 0) << example->text().toStdString();
    }
    EXPECT_GE(seen.size(), 5);
    // Leakage: all in two bins on a bin, spread between bins, gathered again by a window.
    Trigger("ActExampleLeakageOnBin");
    // Width 0 counts the peak bin alone, as whole periods need no other; the windowed peak below
    // gets two bins on each side, because a Hann window widens it.
    EXPECT_GT(PeakShare(form.Core().LastRun(), 0), 0.999);
    Trigger("ActExampleLeakageBetweenBins");
    const double between = PeakShare(form.Core().LastRun(), 2);
    EXPECT_LT(between, 0.95);
    Trigger("ActExampleLeakageHann");
    EXPECT_GT(PeakShare(form.Core().LastRun(), 2), 0.99);
    EXPECT_TRUE(panel->isVisible());
    // An example that fails leaves the example before it, explanation and all.
    const QString shown = text->text();
    const QString caption = LDemoMode(form)->text();
    const QString photograph = form.PhotographFile;
    // Only the path is broken, after the Hann example has run; that run has to be what the core
    // still holds.
    form.PhotographFile = dir.filePath(QStringLiteral("none.png"));
    Trigger("ActExamplePhaseSquare");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(text->text(), shown);
    EXPECT_EQ(LDemoMode(form)->text(), caption);
    EXPECT_GT(PeakShare(form.Core().LastRun(), 2), 0.99);
    errors.clear();
    form.PhotographFile = photograph;
    // The explanation stays for a rerun of its example, goes with another demo.
    CBReorder(form)->click();
    Finish();
    EXPECT_TRUE(panel->isVisible());
    But2DFFT(form)->click();
    Finish();
    EXPECT_FALSE(panel->isVisible());
    Trigger("ActExamplePhaseSquare");
    EXPECT_TRUE(panel->isVisible());
    FormControls::Find<QToolButton>(form, "BCloseExplanation")->click();
    EXPECT_FALSE(panel->isVisible());
}

// The amplitude of frequency (kx, ky) in a grey picture.
double Amplitude(const QImage& picture, int kx, int ky)
{
    // Correlates the picture with a cosine and a sine of the frequency. For 100 + 40 cos the mean
    // cancels over whole periods and re becomes 40 / 2 times the pixel count, so 2 / count gives
    // back 40. This holds for frequencies away from 0, where the mean would count twice.
    double re = 0, im = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const double phase = 2 * M_PI * (double(kx) * x / picture.width() + double(ky) * y / picture.height());
            re += qGray(picture.pixel(x, y)) * std::cos(phase);
            im += qGray(picture.pixel(x, y)) * std::sin(phase);
        }
    return 2 * std::hypot(re, im) / (picture.width() * picture.height());
}

TEST_F(WindowSignal, TheFilterExamplesRemoveTheStripesAndBlurThePhotograph)
{
    // The filter works on the picture's run, so both are waited for, and a filtered picture has to
    // exist before it is read.
    const auto settle = [this] {
        Finish();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form.Filter()->FilterPending() && !form.Filter()->FilteredPicture().isNull(); }, 120000));
    };
    Trigger("ActExampleRemoveStripes");
    settle();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    EXPECT_TRUE(form.Filter()->InFilterMode());
    const TFilterMask& mask = form.Filter()->FilterMask();
    const int n = mask.Width();
    // The mask is indexed by row and column with frequency 0 at (0, 0), while Amplitude takes kx
    // first: (10, 16) here is (16, 10) there. The mirrored bin has to go too, or half of the wave
    // would stay.
    EXPECT_EQ(mask.At(10, 16), 0.0) << "the stripes' frequency";
    EXPECT_EQ(mask.At(n - 10, n - 16), 0.0) << "and its mirror";
    EXPECT_EQ(mask.At(0, 0), 1.0) << "the mean is kept";
    // Equal cache keys mean the same image data, not merely equal pixels.
    EXPECT_EQ(Image1(form)->Image().cacheKey(), form.Filter()->FilteredPicture().cacheKey()) << "the left view shows the result";
    const double striped = Amplitude(form.Core().InputImage(), 16, 10);
    // Makes sure there are stripes to remove, or the limit of 5 percent would say little.
    EXPECT_GT(striped, 20);
    EXPECT_LT(Amplitude(form.Filter()->FilteredPicture(), 16, 10), 0.05 * striped);
    // As the text says: the photograph as it was, to within a grey level.
    // The sum is the average of its terms: the photograph's half and the
    // stripes' mean, 127.5, halved.
    const TSamples clean = GenerateSignal(*ParseSignalRecipe(QStringLiteral("photo")).value, n, form.PhotographFile);
    double farthest = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            farthest = std::max(farthest, std::abs(qGray(form.Filter()->FilteredPicture().pixel(x, y)) - (clean[y][x] + 127.5) / 2));
    EXPECT_LE(farthest, 1.0) << "grey levels from the clean photograph";

    Trigger("ActExampleLowPass");
    settle();
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    const TFilterMask& low = form.Filter()->FilterMask();
    EXPECT_EQ(low.At(0, 0), 1.0);
    EXPECT_LT(low.At(0, low.Width() / 2), 1e-6) << "the highest frequency is gone";
    // Blurred: neighbouring pixels differ much less than in the photograph.
    const auto roughness = [](const QImage& picture) {
        // Adds up the steps between neighbours in a row: levels 10, 30, 20 give 20 + 10 = 30. x
        // starts at 1 because each pixel is compared with the one to its left.
        double sum = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 1; x < picture.width(); ++x) sum += std::abs(qGray(picture.pixel(x, y)) - qGray(picture.pixel(x - 1, y)));
        return sum;
    };
    EXPECT_LT(roughness(form.Filter()->FilteredPicture()), 0.5 * roughness(form.Core().InputImage()));
}

}  // namespace
