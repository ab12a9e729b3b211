// View > Decibels, dB floor, Normalisation and Calibration: the run is
// shown again read that way, its colour bar and axes say so, and a wrong
// calibration is refused with the window as it was.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include "FormControls.h"
#include "UnitMain_KEP.h"
#include "core/display/Axes.h"
#include "core/display/ValueScale.h"
#include "dialogs/SignalDialog.h"

namespace {

// Drives the window through its menu actions with the prompts replaced by canned replies, then
// reads the outcome from the last run's record and the axes and scales derived from it. One
// generated grating is the subject throughout, and the settings accumulate from step to step, so
// the order of the triggers matters. The reply to a parameter prompt comes from a shared string,
// which has to be set before the action that asks.
class WindowReading : public testing::Test {
protected:
    TForm1 form;
    QStringList errors;
    QString answer;

    void SetUp() override
    {
        form.Prompts()->ShowErrorBox = [this](const QString&, const QString& text) { errors << text; };
        form.Prompts()->AskSignal = [](const TSignalChoice&) -> std::optional<TSignalChoice> {
            return TSignalChoice{QStringLiteral("grating:kx=3,ky=2,amp=0.4"), QStringLiteral("32")};
        };
        // The decibel floor and the calibration both ask through this prompt, so one member serves
        // both.
        form.Prompts()->AskTransformParameter = [this](const QString&, const QString&, const QString&,
                                                       const std::function<QString(const QString&)>&) {
            return std::optional<QString>(answer);
        };
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // The form is destroyed after this, so pooled work has to end first.
    void TearDown() override { form.Runs()->Threads().waitForDone(); }

    // Waiting for the pool is not enough: the pending flag is polled while events are processed,
    // so the record is read only once the window has taken in the run.
    void Trigger(const char* name)
    {
        FormControls::Find<QAction>(form, name)->trigger();
        form.Runs()->Threads().waitForDone();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !form.PictureRunPending(); }, 120000));
    }
    bool Checked(const char* name) const { return FormControls::Find<QAction>(form, name)->isChecked(); }
    const TRunRecord& Record() const { return form.Core().LastRun(); }
};

TEST_F(WindowReading, TheSpectrumIsShownAgainReadAsChosen)
{
    Trigger("ActSignal");
    ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
    ASSERT_EQ(Record().dimensions, 2);
    EXPECT_EQ(OutputScale(Record()).quantity, "modulus");

    // Log scale and decibels: one at a time.
    Trigger("ActDecibel");
    EXPECT_EQ(Record().mapping, TDisplayMapping::Decibel);
    EXPECT_EQ(OutputScale(Record()).quantity, "modulus, dB");
    // The range spans 120 dB until the floor is changed; the answer "60" below narrows it to 60.
    EXPECT_DOUBLE_EQ(Record().displayRange.max - Record().displayRange.min, 120);
    Trigger("ActLogScale");
    EXPECT_FALSE(Checked("ActDecibel"));
    EXPECT_EQ(Record().mapping, TDisplayMapping::Log);
    Trigger("ActDecibel");
    EXPECT_FALSE(Checked("ActLogScale"));
    answer = QStringLiteral("60");
    Trigger("ActDecibelFloor");
    EXPECT_DOUBLE_EQ(Record().displayRange.max - Record().displayRange.min, 60);

    // Read as amplitudes: 127.5 (1 + 0.4 cos) has its mean, 127.5, on top.
    Trigger("ActNormaliseAmplitude");
    EXPECT_EQ(OutputScale(Record()).quantity, "amplitude, dB");
    // The mean gives 20 log10(127.5), about 42.1 dB, while the cosine's amplitude of 51 gives only
    // about 34.2 dB, so the mean sets the top.
    EXPECT_NEAR(Record().displayRange.max, 20 * std::log10(127.5), 1e-9);

    answer = QStringLiteral("0.5mm");
    Trigger("ActCalibration");
    EXPECT_EQ(OutputAxisX(Record()).title, "kx, cycles per mm");
    EXPECT_EQ(InputAxisY(Record()).title, "y, mm");
    EXPECT_TRUE(FormControls::Find<QAction>(form, "ActCalibration")->text().contains("0.5 mm"));

    // A calibration the program cannot read says why and changes nothing.
    answer = QStringLiteral("2 parsecs");
    Trigger("ActCalibration");
    // Exactly one error also shows that the earlier steps raised none, and front() needs a
    // non-empty list.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().contains("unit")) << errors.front().toStdString();
    EXPECT_EQ(OutputAxisX(Record()).title, "kx, cycles per mm");

    // Dropping the normalisation leaves the decibel mapping in place: only "amplitude" goes back
    // to "modulus".
    Trigger("ActNormaliseNone");
    EXPECT_EQ(OutputScale(Record()).quantity, "modulus, dB");
}

}  // namespace
