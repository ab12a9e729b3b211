// The lessons: each question has one right answer among its choices, each
// run can be made, and each claim holds on the numbers the lesson shows,
// while the same measurement refuses numbers that do not bear it out.
#include <gtest/gtest.h>

#include <QSet>

#include "core/lessons/LessonClaims.h"
#include "core/lessons/LessonPictures.h"
#include "core/lessons/Lessons.h"

namespace {

const QString cPhotograph = QStringLiteral(FFT_TEST_PHOTOGRAPH);

class EveryLesson : public testing::TestWithParam<std::size_t> {
protected:
    const TLesson& Lesson() const { return Lessons()[GetParam()]; }
};

TEST_P(EveryLesson, ItsClaimHoldsOnTheNumbersItShows)
{
    const TLessonClaim claim = Lesson().claim(cPhotograph);
    EXPECT_TRUE(claim.holds) << Lesson().id.toStdString() << ": " << claim.text.toStdString();
    EXPECT_FALSE(claim.text.isEmpty());
}

TEST_P(EveryLesson, AsksOneQuestionWithARightAnswerAndMakesItsRuns)
{
    const TLesson& lesson = Lesson();
    EXPECT_GE(lesson.question.choices.size(), 3);
    EXPECT_LE(lesson.question.choices.size(), 4);
    EXPECT_GE(lesson.question.answer, 0);
    EXPECT_LT(lesson.question.answer, lesson.question.choices.size());
    EXPECT_EQ(QSet<QString>(lesson.question.choices.begin(), lesson.question.choices.end()).size(),
              lesson.question.choices.size());
    for (const TLessonRun* run : {&lesson.first, &lesson.answer}) {
        const TSamples samples = LessonSamples(*run, cPhotograph);
        const bool oneD = samples.size() == 1;
        EXPECT_EQ(samples[0].size(), static_cast<std::size_t>(run->size)) << lesson.id.toStdString();
        if (!oneD) {
            EXPECT_EQ(samples.size(), static_cast<std::size_t>(run->size)) << lesson.id.toStdString();
        }
        EXPECT_NE(run->signal.isEmpty(), !run->make) << lesson.id.toStdString();
        if (run->make) {
            EXPECT_FALSE(run->caption.isEmpty());
            EXPECT_GT(samples.size(), 1u) << "a made run is shown as a picture";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lessons, EveryLesson, testing::Range<std::size_t>(0, Lessons().size()),
                         [](const testing::TestParamInfo<std::size_t>& info) {
                             return Lessons()[info.param].id.toStdString();
                         });

TEST(Lessons, AboutTwelveWithNamesOfTheirOwn)
{
    QSet<QString> ids;
    for (const TLesson& lesson : Lessons()) ids.insert(lesson.id);
    EXPECT_EQ(ids.size(), static_cast<qsizetype>(Lessons().size()));
    EXPECT_GE(Lessons().size(), 12u);
}

TSamples Signal(const char* text, int size)
{
    return Generated(QString::fromLatin1(text), size);
}

// The measurements are not made to agree: numbers that do not bear a claim out are refused.
TEST(LessonClaims, RefuseNumbersThatDoNotBearThemOut)
{
    const TSamples square = Signal("square:side=24", 64);
    // Not a shift but a larger square; a shift by other amounts than said.
    EXPECT_FALSE(ShiftClaim(square, Signal("square:side=26,x=40", 64), 8, 0).holds);
    EXPECT_FALSE(ShiftClaim(square, Signal("square:side=24,x=40", 64), 7, 0).holds);
    EXPECT_TRUE(ShiftClaim(square, Signal("square:side=24,x=40", 64), 8, 0).holds);
    // The same size twice; three times the size.
    EXPECT_FALSE(ScalingClaim(Signal("square:side=8", 64), Signal("square:side=8", 64)).holds);
    EXPECT_FALSE(ScalingClaim(Signal("square:side=8", 64), Signal("square:side=24", 64)).holds);
    // Turned by 20 degrees, said 30.
    EXPECT_FALSE(RotationClaim(Signal("square:side=30", 128), Signal("square:side=30,angle=20", 128), 30).holds);
    // The same sine twice is no alias of another frequency.
    EXPECT_FALSE(AliasingClaim(Signal("sine:f=10", 128), Signal("sine:f=12", 128)).holds);
    // A sine on a bin has no leakage for a window to take away.
    EXPECT_FALSE(LeakageClaim(Signal("sine:f=20", 256)).holds);
    // Two blobs of one width.
    const TSamples blob = Signal("blob:sigma=3", 128);
    EXPECT_TRUE(UncertaintyClaim(blob, blob).holds);
    // A picture blurred with another width than said.
    const TSamples photo = Generated(QStringLiteral("photo"), 64, cPhotograph);
    EXPECT_FALSE(ConvolutionClaim(photo, Blurred(photo, 3, 8), 2, 8).holds);
    // Cut near the spectrum's edge, the square comes back nearly whole: no overshoot of 5 %.
    EXPECT_FALSE(RingingClaim(Signal("square:side=48", 128), QStringLiteral("lowpass:60")).holds);
    // Stripes of another count down than said; a square is no Gaussian.
    EXPECT_FALSE(SeparabilityClaim(StripesProduct(64, 6, 5), 6, 4).holds);
    EXPECT_TRUE(SeparabilityClaim(StripesProduct(64, 6, 5), 6, 5).holds);
    EXPECT_FALSE(UncertaintyClaim(blob, Signal("square:side=20", 128)).holds);
    // A picture that is not the swap resembles the magnitudes' picture.
    EXPECT_FALSE(PhaseClaim(photo, photo, Signal("square:side=30,angle=25", 64)).holds);
}

// Every real signal bears these out, a picture and a signal of a length with odd factors alike.
TEST(LessonClaims, SymmetryAndParsevalOnAPictureAndASignal)
{
    const TLessonClaim picture = SymmetryClaim(Signal("square:side=10,angle=10,x=20", 64));
    const TLessonClaim signal = SymmetryClaim(Signal("noise:seed=3", 100));
    EXPECT_TRUE(picture.holds) << picture.text.toStdString();
    EXPECT_TRUE(signal.holds) << signal.text.toStdString();
    EXPECT_TRUE(ParsevalClaim(Signal("noise:seed=3", 100)).holds);
}

}  // namespace
