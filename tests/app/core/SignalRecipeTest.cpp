// The signal generator's texts: what they read as, what they refuse and why,
// and which sizes a signal can be made at.
#include <gtest/gtest.h>

#include "core/signals/SignalRecipe.h"

namespace {

TSignalTerm Term(TSignalKind kind, std::vector<std::optional<double>> values)
{
    // Pads with empty optionals up to the kind's number of parameters, so a case lists only the
    // leading values it needs. Values go by position, in the order of the kind's parameter list,
    // and an empty one means "not given".
    values.resize(SignalKindInfo(kind).parameters.size());
    return {kind, values};
}

TEST(SignalRecipe, TextsReadAsTheirTermsAndBack)
{
    // Marks a parameter that is skipped before a given one: phase is grating's fourth, so
    // "kx=-2.5,phase=1e+0" is {-2.5, _, _, 1}.
    const std::optional<double> _;
    // A plus sign has two roles in these texts. In "1E+1" and "x=+10" it belongs to the number,
    // while before a kind's name it starts the next term.
    const std::pair<QString, TSignalRecipe> cases[] = {
        {"impulse", {{Term(TSignalKind::Impulse, {})}}},
        {"impulse:x=10,y=20", {{Term(TSignalKind::Impulse, {10, 20})}}},
        {" grating : ky = 0.5 , kx=3 ", {{Term(TSignalKind::Grating, {3, 0.5})}}},
        {"grating:kx=-2.5,phase=1e+0", {{Term(TSignalKind::Grating, {-2.5, _, _, 1})}}},
        {"grating:kx=3+grating:ky=1E+1,amp=0.5",
         {{Term(TSignalKind::Grating, {3}), Term(TSignalKind::Grating, {_, 10, 0.5})}}},
        {"blob:sigma=4,x=+10", {{Term(TSignalKind::Blob, {4, 10})}}},
        {"checker:cell=8", {{Term(TSignalKind::Checker, {8})}}},
        {"square:side=40,angle=30", {{Term(TSignalKind::Square, {40, 30})}}},
        {"sine:f=3+sine:f=7,amp=0.5", {{Term(TSignalKind::Sine, {3}), Term(TSignalKind::Sine, {7, 0.5})}}},
        {"chirp:f0=5,f1=60", {{Term(TSignalKind::Chirp, {5, 60})}}},
        {"noise:seed=42,amp=0.3", {{Term(TSignalKind::Noise, {42, 0.3})}}},
        {"pulse:width=9", {{Term(TSignalKind::Pulse, {9})}}},
    };
    for (const auto& [text, recipe] : cases) {
        const TParsed<TSignalRecipe> parsed = ParseSignalRecipe(text);
        ASSERT_TRUE(parsed.value) << text.toStdString() << ": " << parsed.error.toStdString();
        EXPECT_EQ(*parsed.value, recipe) << text.toStdString();
        const QString back = SignalRecipeText(recipe);
        // The text written back need not equal the one read, but it must read as the same recipe,
        // including which parameters were not given.
        EXPECT_EQ(ParseSignalRecipe(back).value, recipe) << back.toStdString();
    }
    // The written form drops the spaces, puts the parameters in the kind's own order whatever
    // order they came in, and leaves out those not given.
    EXPECT_EQ(SignalRecipeText(*ParseSignalRecipe(" grating : ky = 0.5 , kx=3 ").value), "grating:kx=3,ky=0.5");
    EXPECT_EQ(ParseSignalRecipe("sine:f=1").value->Dimensions(), 1);
    EXPECT_EQ(ParseSignalRecipe("checker:cell=1").value->Dimensions(), 2);
}

TEST(SignalRecipe, ParametersNotGivenTakeTheirDefaults)
{
    const TSignalRecipe recipe = *ParseSignalRecipe("blob:sigma=3,y=7").value;
    // The size is passed along because some defaults depend on it. A value given in the text, as
    // sigma here, is returned as it is.
    EXPECT_EQ(ParameterValue(recipe.terms[0], "sigma", 64), 3);
    EXPECT_EQ(ParameterValue(recipe.terms[0], "x", 64), 32);  // the middle
    // The middle of an odd size is not rounded to a sample: 45 / 2 = 22.5.
    EXPECT_EQ(ParameterValue(recipe.terms[0], "x", 45), 22.5);
    EXPECT_EQ(ParameterValue(recipe.terms[0], "y", 64), 7);
    const TSignalRecipe grating = *ParseSignalRecipe("grating").value;
    // With amp 1 and kx 0 as defaults, a grating without parameters is a valid recipe. A blob is
    // not, since sigma has no default.
    EXPECT_EQ(ParameterValue(grating.terms[0], "amp", 64), 1);
    EXPECT_EQ(ParameterValue(grating.terms[0], "kx", 64), 0);
}

TEST(SignalRecipe, BadTextsSayWhatIsWrong)
{
    // The second text is only the start of the message, so several cases stop before the list of
    // kinds or the upper limit. Limits differ in kind: amp includes both 0 and 1, while a square's
    // side must be above 0. "inf" gets the same message as a word that is no number.
    const std::pair<QString, QString> cases[] = {
        {"", "no signal given: one of impulse, grating, blob, checker, square, photo, sine, chirp, noise, pulse"},
        {"   ", "no signal given"},
        {"wave:f=3", "unknown signal \"wave\": one of impulse, grating,"},
        {"grating:kz=3", "grating has no parameter \"kz\": it has kx, ky, amp, phase"},
        {"grating:kx", "grating: \"kx\" is no NAME=VALUE"},
        {"grating:kx=3,", "grating: \"\" is no NAME=VALUE"},
        {"grating:kx=3,kx=4", "grating: kx is given twice"},
        {"grating:kx=three", "grating: kx must be a number from -1000000 to 1000000, not \"three\""},
        {"grating:kx=inf", "grating: kx must be a number from -1000000 to 1000000, not \"inf\""},
        {"grating:kx=2e6", "grating: kx must be a number from -1000000 to 1000000, not \"2e6\""},
        {"grating:kx=1,amp=2", "grating: amp must be a number from 0 to 1, not \"2\""},
        {"impulse:x=1.5", "impulse: x must be a whole number from 0 to 4095, not \"1.5\""},
        {"impulse:x=-1", "impulse: x must be a whole number from 0 to 4095"},
        {"blob:sigma=0", "blob: sigma must be a number from 0.01 to 1000000, not \"0\""},
        {"square:side=0", "square: side must be a number above 0, up to 1000000, not \"0\""},
        {"blob", "blob needs sigma, as blob:sigma=4"},
        {"checker:cell=0", "checker: cell must be a whole number from 1 to 4096"},
        {"square:angle=3", "square needs side"},
        {"sine", "sine needs f"},
        {"chirp:f0=1", "chirp needs f1"},
        {"pulse:width=8", "pulse: width must be odd, the pulse centred on sample 0, not 8"},
        {"pulse", "pulse needs width, as pulse:width=9"},
        {"noise:seed=-1", "noise: seed must be a whole number from 0 to"},
        {"grating:kx=3+", "a term without a kind"},
        {"+sine:f=1", "a term without a kind"},
        {"grating:kx=3+sine:f=2", "grating is 2-D and sine is 1-D: a sum takes one kind of signal"},
        {"sine:f=2+impulse", "sine is 1-D and impulse is 2-D"},
    };
    for (const auto& [text, message] : cases) {
        const TParsed<TSignalRecipe> parsed = ParseSignalRecipe(text);
        // A refused text must give both signs of it: no value and a message that says why.
        EXPECT_FALSE(parsed.value) << text.toStdString();
        EXPECT_TRUE(parsed.error.startsWith(message)) << text.toStdString() << ": " << parsed.error.toStdString();
    }
}

TEST(SignalRecipe, SizesAreAcceptedLengthsUpTo4096ThatHoldTheSignal)
{
    const TSignalRecipe grating = *ParseSignalRecipe("grating:kx=3").value;
    // An empty message means the size is accepted. 1021 is prime and just allowed, 1031 is the
    // next prime and refused. The sizes offered instead are its neighbours, whose factors are
    // small: 1030 = 2 * 5 * 103 and 1032 = 8 * 3 * 43.
    const std::pair<int, QString> sizes[] = {
        {1, ""},
        {256, ""},
        {4096, ""},
        {1021, ""},
        {0, "the signal's size must be from 1 to 4096, not 0"},
        {4100, "the signal's size must be from 1 to 4096, not 4100"},
        {1031, "the signal's size 1031 has a prime factor above 1021, which the engine does not transform: 1030 or "
               "1032 would do"},
    };
    for (const auto& [size, message] : sizes) EXPECT_EQ(SignalSizeError(grating, size), message) << size;

    // At size 64 the last index is 63, so x = 63 fits and x = 64 does not. A coordinate not given
    // is reported as 0. The sum shows that terms after the first are checked too. A pulse's width
    // is odd, so 63 and 65 are the nearest cases on either side of the limit.
    const std::pair<QString, QString> cases[] = {
        {"impulse:x=63,y=63", ""},
        {"impulse:x=64", "the impulse at (64, 0) lies outside the 64 x 64 signal: x and y go up to 63"},
        {"grating+impulse:y=100", "the impulse at (0, 100) lies outside"},
        {"pulse:width=63", ""},
        {"pulse:width=65", "the pulse is 65 samples wide, more than the signal's 64"},
    };
    for (const auto& [text, message] : cases) {
        const QString error = SignalSizeError(*ParseSignalRecipe(text).value, 64);
        // Every string starts with the empty one, so an accepted case needs its own check that the
        // error is empty.
        EXPECT_TRUE(message.isEmpty() ? error.isEmpty() : error.startsWith(message)) << error.toStdString();
    }
    // A recipe without terms, which can be built in code though no text reads as one, is refused
    // with the parser's own words.
    EXPECT_EQ(SignalSizeError({}, 64), "no signal given");

    EXPECT_EQ(ParseSignalSize(" 512").value, 512);
    EXPECT_EQ(ParseSignalSize("abc").error, "the signal's size must be a whole number, not \"abc\"");
    EXPECT_EQ(ParseSignalSize("2.5").error, "the signal's size must be a whole number, not \"2.5\"");
    // The rules on range and prime factors apply already when the size is read, before any recipe
    // is known. 2053 is itself a prime.
    EXPECT_TRUE(ParseSignalSize("2053").error.startsWith("the signal's size 2053 has a prime factor above 1021"));
    EXPECT_TRUE(ParseSignalSize("-4").error.startsWith("the signal's size must be from 1 to 4096"));
}

TEST(SignalRecipe, TheHelpNamesEveryKindAndItsParameters)
{
    const QString help = SignalRecipeHelp();
    // The loop runs over the table of kinds, so a kind added there without a line in the help
    // fails here.
    for (const TSignalKindInfo& info : SignalKinds()) {
        // A kind without parameters stands alone: "photo", not "photo:".
        const QString term = QStringLiteral("  ") + QLatin1String(info.name) +
                             (info.parameters.empty() ? QStringLiteral("  ") : QStringLiteral(":"));
        EXPECT_TRUE(help.contains(term)) << info.name;
        for (const TSignalParameter& p : info.parameters)
            EXPECT_TRUE(help.contains(QLatin1String(p.name) + u'=')) << info.name << " " << p.name;
    }
    // A question mark stands for a parameter that must be given, and a default that depends on the
    // size is written with N.
    EXPECT_TRUE(help.contains("sigma=?,x=N/2,y=N/2"));
}

}  // namespace
