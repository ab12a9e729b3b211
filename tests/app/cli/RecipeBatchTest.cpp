// Recipes and batches: a run's settings written and read back, refused
// recipes, options that override a recipe's, and a folder of pictures run
// with the same bytes at any number of jobs and as single runs.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <cmath>
#include <map>

#include "RenderInProcess.h"
#include "cli/RenderOptions.h"
#include "core/files/RecipeFile.h"

namespace {

// Checks recipes and batches from the outside: by exit code, stderr text, parsed requests and the
// bytes left on disk. Both fixtures build on RenderInProcess, whose temporary folder holds the
// inputs and the outputs, and fill it in SetUp. The recipe tests go from options to a saved JSON
// file and back, either as a parsed request or through a second run. The batch tests read whole
// output folders into maps from relative path to bytes and compare those, so a file that is
// missing, extra or changed shows up.
QByteArray Bytes(const QString& file)
{
    // A file that cannot be opened gives an empty array, the same as a file with no bytes; a test
    // that must tell the two apart has to check that the file exists.
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the file's whole content, since WriteOnly truncates. The return type has to be void
// because ASSERT_TRUE returns from the function it stands in: a failure ends this helper and marks
// the test as failed, but the calling test goes on.
void Write(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The destructor of f closes the file when the function ends, so the bytes are on disk before
    // the caller's next step reads them.
    f.write(bytes);
}

// A grey picture with a grating on a ramp, different for every seed.
void WritePicture(const QString& file, int seed, int side = 48)
{
    // One byte per pixel, so x indexes a scan line directly. Rows are fetched one by one because
    // QImage may pad them.
    QImage picture(side, side, QImage::Format_Grayscale8);
    // The grating makes seed cycles across and 3 down. At the default side of 48 the values fit a
    // byte: the ramp ends at 100 + 2 * 47 = 194, and the grating adds at most 60, which gives 254.
    // At side 64 the ramp ends at 226 and the sum can come near 286, which the mask wraps to about
    // 30 instead of leaving it out of range.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            picture.scanLine(y)[x] = static_cast<uchar>(
                std::lround(100 + 2 * x + 60 * std::sin(2 * 3.141592653589793 * (seed * x + 3 * y) / side)) & 0xFF);
    // QImage picks the format from the file's suffix, so the same helper writes both .png and
    // .pgm.
    ASSERT_TRUE(picture.save(file));
}

// The files under the folder by their path within it, with their bytes.
std::map<QString, QByteArray> FilesUnder(const QString& folder)
{
    // A sorted map makes two folders comparable with ==, whatever order the directory iterator
    // goes in.
    std::map<QString, QByteArray> files;
    // Subfolders are entered but not listed, so an empty folder leaves no entry.
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The key is the path below the folder, such as good2/output.png, so results written under
        // different roots have equal keys.
        files[QDir(folder).relativeFilePath(file)] = Bytes(file);
    }
    return files;
}

// What the arguments ask for, as the command line reads them.
TParsed<TRenderRequest> Request(const QStringList& arguments)
{
    // The first entry stands in the place of argv[0], the program's name; the options start after
    // it.
    QByteArrayList bytes{"FFT_Demo_KEP"};
    for (const QString& argument : arguments) bytes << argument.toUtf8();
    const TArguments parsed(bytes);
    const TRenderOptions options;
    QCommandLineParser parser;
    // The options must be known to the parser before it parses, or they would be refused as
    // unknown.
    options.AddTo(parser);
    // A non-empty text is the parser's refusal. It is handed on as a result without a value, so
    // the tests can print the reason.
    if (const QString error = ParseRenderArguments(parser, parsed); !error.isEmpty())
        return TParsed<TRenderRequest>::Failed(error);
    return ReadRenderRequest(parser, options, parsed);
}

// Fixture with a picture and a mask at hand. GoogleTest makes a new fixture object for each test,
// so each has its own temporary folder and no recipe left over from another.
class Recipes : public RenderInProcess {
protected:
    void SetUp() override
    {
        // Both files have the default side of 48, so the mask has the size of the picture it is
        // used with.
        WritePicture(Out("cells.png"), 5);
        WritePicture(Out("mask.pgm"), 1);
    }
};

// Every setting a run can have comes back from its recipe unchanged: the
// options written are those the command line reads to the same request.
TEST_F(Recipes, EverySettingComesBackFromItsRecipe)
{
    const QString cells = Out("cells.png");
    // Each row is a complete run, not a change to a common one. Options that exclude each other,
    // such as --db and --log or --filter and --find-noise, therefore stand in different rows.
    const QStringList runs[] = {
        {"--render", "pulse", "--size", "12", "--window", "hann", "--reorder", "--log"},
        {"--render", "square", "--invfft", "--show", "phase", "--hide-phase", "--phase-threshold", "0.001",
         "--colormap", "viridis"},
        {"--render", "photo", "--photo", cells, "--scale-to", "32", "--pad", "mirror:pow2", "--db", "--db-floor",
         "80.5", "--normalise", "amplitude", "--pixel-size", "0.5um"},
        {"--render", "signal", "--signal", "sine:f=3+chirp:f0=1,f1=9", "--size", "500", "--rate", "44100",
         "--filter", "highpass:4", "--edge", "butterworth:3", "--show", "real"},
        {"--render", "signal", "--signal", "photo+grating:kx=3,ky=5", "--photo", cells, "--size", "64",
         "--window", "tukey:0.25"},
        {"--render", "photo", "--photo", cells, "--mask", Out("mask.pgm"), "--normalise", "1/n"},
        {"--render", "photo", "--photo", cells, "--find-noise", "notch", "--reorder"},
        {"--render", "photo", "--photo", cells, "--channels", "rgb", "--channel", "blue", "--filter", "lowpass:5"},
    };
    for (const QStringList& run : runs) {
        const QString what = run.join(u' ');
        // This request is only parsed, not run. Parsing must not create the folder x either, as
        // the check after the save would find it.
        const TParsed<TRenderRequest> direct = Request(run + QStringList{"--out", Out("x")});
        ASSERT_TRUE(direct.value) << what.toStdString() << ": " << direct.error.toStdString();
        // The recipe goes through the whole command and the file on disk, not through a function
        // that makes the JSON. r.json is overwritten by each row.
        const TOutcome saved = Render(run + QStringList{"--save-recipe", Out("r.json")});
        ASSERT_EQ(saved.exitCode, 0) << what.toStdString() << ": " << saved.errors.toStdString();
        EXPECT_FALSE(QDir(Out("x")).exists()) << "--save-recipe alone runs nothing";
        const TRecipe recipe = ReadRecipeFile(Out("r.json"));
        // Turns the recipe back into a request without rendering, so the two requests can be
        // compared field by field.
        const TParsed<TRenderRequest> replayed = RecipeRequest(recipe);
        ASSERT_TRUE(replayed.value) << what.toStdString() << ": " << replayed.error.toStdString();
        const TRunSettings& a = direct.value->settings;
        const TRunSettings& b = replayed.value->settings;
        EXPECT_TRUE(SameTransform(a, b) && SameView(a, b) && a.colourMap == b.colourMap) << what.toStdString();
        // Compared exactly, without a tolerance: the step read from 0.5um has to survive being
        // written as text and read again with no rounding loss.
        EXPECT_EQ(a.calibration.step, b.calibration.step) << what.toStdString();
        const TRenderFilter& f = direct.value->filter;
        const TRenderFilter& g = replayed.value->filter;
        EXPECT_EQ(f.preset.has_value(), g.preset.has_value()) << what.toStdString();
        // The presets are read only when both sides have one; a preset on one side alone is
        // already reported by the check before. They are compared by their texts, which also show
        // in the failure message.
        if (f.preset && g.preset) {
            EXPECT_EQ(FilterText(*f.preset), FilterText(*g.preset)) << what.toStdString();
            EXPECT_EQ(EdgeText(*f.preset), EdgeText(*g.preset)) << what.toStdString();
        }
        // Made absolute on both sides, so that two spellings of the same place count as equal.
        EXPECT_EQ(QFileInfo(f.maskFile).absoluteFilePath(), QFileInfo(g.maskFile).absoluteFilePath());
        EXPECT_EQ(direct.value->noiseRemoval, replayed.value->noiseRemoval) << what.toStdString();
    }
}

// A recipe moved with its picture still finds it (files are relative to
// the recipe), and knows the picture by its SHA-256.
TEST_F(Recipes, FilesAreRelativeToTheRecipeAndThePictureKnownByItsHash)
{
    ASSERT_EQ(Render({"--render", "photo", "--photo", Out("cells.png"), "--filter", "lowpass:9", "--save-recipe",
                      Out("r.json")})
                  .exitCode,
              0);
    const QByteArray json = Bytes(Out("r.json"));
    // The command got the picture's full path, but the picture lies beside the recipe, so only its
    // name may be written.
    EXPECT_TRUE(json.contains("\"photo\": \"cells.png\"")) << json.constData();
    // SHA-256 of the picture's bytes, as sha256sum gives it.
    const QString sha = QString::fromLatin1(QCryptographicHash::hash(Bytes(Out("cells.png")), QCryptographicHash::Sha256).toHex());
    // toHex gives lower-case digits, so the recipe has to write the hash in lower case too.
    EXPECT_TRUE(json.contains(("\"sha256\": \"" + sha + "\"").toLatin1())) << json.constData();
    QDir().mkpath(Out("moved"));
    // The picture is copied, not moved. The old one still exists, so a recipe that clung to its
    // first folder would also find a picture; the check of the path below tells the two apart.
    ASSERT_TRUE(QFile::copy(Out("cells.png"), Out("moved/cells.png")));
    Write(Out("moved/r.json"), json);
    const TRecipe recipe = ReadRecipeFile(Out("moved/r.json"));
    // The photo is taken by its place in the list, so this line depends on the order of the
    // options in the recipe. The value read is already absolute, resolved against the recipe's new
    // folder.
    EXPECT_EQ(recipe.options[1].value, QDir::cleanPath(QDir(dir.path()).absoluteFilePath("moved/cells.png")));
    EXPECT_EQ(recipe.inputSha256, sha);
    // The same recipe gives the same bytes, a key per line in a fixed order.
    ASSERT_EQ(Render({"--recipe", Out("moved/r.json"), "--save-recipe", Out("moved/again.json")}).exitCode, 0);
    // The bytes can match because the picture again lies beside the recipe: its relative name and
    // its hash are unchanged.
    EXPECT_EQ(Bytes(Out("moved/again.json")), json);
}

// What the command line gives overrides the recipe's, and with a filter or
// a display mapping given, what the recipe had in their place goes.
TEST_F(Recipes, OptionsGivenOverrideTheRecipes)
{
    // The base recipe has something to override in each group: a picture, a display mapping with
    // its floor, a filter with its edge, and a scale.
    ASSERT_EQ(Render({"--render", "photo", "--photo", Out("cells.png"), "--db", "--db-floor", "70", "--filter",
                      "lowpass:9", "--edge", "gauss", "--pixel-size", "2mm", "--save-recipe", Out("r.json")})
                  .exitCode,
              0);
    struct Case {
        QStringList given;
        QStringList present;  // options of the recipe written after, with their values
        // Names without a value, so that an option counts as present whatever its value is.
        QStringList absent;
    };
    // A value given alone changes only itself: --db-floor 30 keeps db, and --edge keeps the
    // filter. A rival choice removes the old one with its details: --log drops db and db-floor,
    // --mask drops filter and edge. A sample rate is written as the step between samples under
    // pixel-size: 1 / 8000 = 0.000125 s.
    const Case cases[] = {
        {{}, {"db", "db-floor=70", "filter=lowpass:9", "edge=gauss", "pixel-size=2 mm"}, {"log"}},
        {{"--log"}, {"log", "filter=lowpass:9"}, {"db", "db-floor"}},
        {{"--db-floor", "30"}, {"db", "db-floor=30"}, {}},
        {{"--edge", "butterworth:2"}, {"filter=lowpass:9", "edge=butterworth:2"}, {}},
        {{"--mask", Out("mask.pgm")}, {"mask"}, {"filter", "edge"}},
        {{"--find-noise"}, {"find-noise=subtract"}, {"filter", "edge"}},
        {{"--rate", "8000"}, {"pixel-size=0.000125 s"}, {}},
        {{"--render", "square", "--size", "20"}, {"render=square", "size=20"}, {"photo"}},
    };
    for (const Case& c : cases) {
        const QString what = c.given.join(u' ');
        const TOutcome outcome = Render(QStringList{"--recipe", Out("r.json")} + c.given +
                                        QStringList{"--save-recipe", Out("after.json")});
        ASSERT_EQ(outcome.exitCode, 0) << what.toStdString() << ": " << outcome.errors.toStdString();
        QStringList written;
        // A flag is written as its bare name, any other option as name=value, the form the table
        // above uses.
        for (const TRecipeOption& option : ReadRecipeFile(Out("after.json")).options)
            written << (option.flag ? option.name : option.name + u'=' + option.value);
        // "name=value", or "name" with any value.
        const auto has = [&](const QString& entry) {
            // The '=' added to the entry keeps names apart that begin alike: "db" matches the flag
            // db but not "db-floor=70", while "mask" matches "mask=" with any file after it.
            for (const QString& option : written)
                if (option == entry || (!entry.contains(u'=') && option.startsWith(entry + u'='))) return true;
            return false;
        };
        for (const QString& expected : c.present)
            EXPECT_TRUE(has(expected)) << what.toStdString() << ": " << expected.toStdString() << " in "
                                       << written.join(u' ').toStdString();
        for (const QString& name : c.absent)
            EXPECT_FALSE(has(name)) << what.toStdString() << ": " << name.toStdString() << " in "
                                    << written.join(u' ').toStdString();
    }
}

// A recipe the program cannot take is refused whole, naming what is wrong,
// and nothing is written.
TEST_F(Recipes, RefusedRecipesNameWhatIsWrongAndWriteNothing)
{
    // Puts the options into an otherwise valid recipe, so that a case fails for its own reason.
    // Further top-level keys go into rest, which has to begin with a comma; the closing brace
    // comes last.
    const auto recipe = [](const char* options, const char* rest = "") {
        return QByteArray(R"({"format": "FFT_Demo_KEP recipe", "version": 1, "options": )") + options + rest + "}";
    };
    struct Case {
        QByteArray json;
        const char* message;
    };
    // The rows go roughly from the outside in: JSON that does not parse, the wrong top level,
    // format and version, then unknown keys and wrong types. A nested key is named with its path,
    // as in options.blur. The last row is 2 << 20 = 2097152 spaces, refused for its size and not
    // for its content.
    const Case cases[] = {
        {"{\"format\": ", "not a recipe: "},
        {"[1, 2]", "holds no JSON object"},
        {R"({"format": "something else", "version": 1, "options": {}})", "not a recipe of this program"},
        {R"({"format": "FFT_Demo_KEP recipe", "version": 2, "options": {}})", "made by a newer version"},
        {R"({"format": "FFT_Demo_KEP recipe", "version": "1", "options": {}})", "\"version\" must be a whole number"},
        {R"({"format": "FFT_Demo_KEP recipe", "version": 1})", "\"options\" must be an object"},
        {recipe(R"({"render": "photo"})", R"(, "colour": "red")"), "unknown key \"colour\""},
        {recipe(R"({"render": "photo", "blur": 3})"), "unknown key \"options.blur\""},
        {recipe(R"({"render": "photo", "reorder": "yes"})"), "\"options.reorder\" must be true or false"},
        {recipe(R"({"render": "photo", "db": true, "db-floor": "60"})"), "\"options.db-floor\" must be a number"},
        {recipe(R"({"render": 3})"), "\"options.render\" must be a text"},
        {recipe(R"({"render": "photo", "photo": ""})"), "\"options.photo\" must be a file name"},
        {recipe(R"({"render": "photo"})", R"(, "input": {"file": "a.png", "date": "today"})"),
         "unknown key \"input.date\""},
        {recipe(R"({"render": "photo"})", R"(, "program": "FFT_Demo_KEP")"), "\"program\" must be an object"},
        // Read, then refused as the command line refuses the option.
        {recipe(R"({"render": "square", "filter": "blur:3"})"), "unknown filter \"blur:3\""},
        {recipe(R"({"render": "pulse", "log": true, "db": true})"), "--db and --log exclude each other"},
        {QByteArray(2 << 20, ' '), "larger than"},
    };
    for (const Case& c : cases) {
        Write(Out("r.json"), c.json);
        // Removed before each case, so that a folder found afterwards can only come from this run.
        QDir(Out("out")).removeRecursively();
        const TOutcome outcome = Render({"--recipe", Out("r.json"), "--out", Out("out")});
        EXPECT_EQ(outcome.exitCode, 2) << c.message;
        EXPECT_TRUE(outcome.errors.contains(QString::fromUtf8(c.message))) << c.message << ": " << outcome.errors.toStdString();
        EXPECT_FALSE(QDir(Out("out")).exists()) << c.message;
    }
    // A missing recipe ends with 2, like a malformed one.
    const TOutcome missing = Render({"--recipe", Out("none.json"), "--out", Out("out")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.errors.contains("none.json")) << missing.errors.toStdString();
}

// Fixture with a folder of mixed files as input. The tests put their results beside that folder,
// because a batch refuses an output folder inside its input.
class Batch : public RenderInProcess {
protected:
    // good1.png, good2.pgm, bad.png (no picture), cut.png (cut short) and
    // notes.txt (no picture's suffix).
    void SetUp() override
    {
        // Neither QFile nor QImage makes missing folders, so this has to come before the pictures.
        QDir().mkpath(Out("in"));
        WritePicture(Out("in/good1.png"), 3);
        // Another side than good1.png, so that one batch has to cope with pictures of different
        // sizes.
        WritePicture(Out("in/good2.pgm"), 7, 64);
        Write(Out("in/bad.png"), "this is no picture");
        // Made outside the input folder, so the batch sees only the cut copy. The whole picture
        // also serves as the --photo of a refused case.
        WritePicture(Out("cut.png"), 4);
        // The first half keeps the PNG signature, so the file starts like a picture and fails only
        // later in decoding, unlike bad.png.
        Write(Out("in/cut.png"), Bytes(Out("cut.png")).left(Bytes(Out("cut.png")).size() / 2));
        Write(Out("in/notes.txt"), "not a picture, not tried");
    }
};

// Bad pictures are named with their reason at the end and do not stop the
// others; folders the batch cannot use are refused before anything runs.
TEST_F(Batch, FoldersAndPicturesAsTheyCome)
{
    const TOutcome mixed = Render({"--render", "photo", "--batch", Out("in"), "--out", Out("out"), "--jobs", "2"});
    EXPECT_EQ(mixed.exitCode, 1) << mixed.errors.toStdString();
    // The 4 are the files with a picture's suffix: good1.png, good2.pgm, bad.png and cut.png.
    // notes.txt does not count, neither as tried nor as failed.
    EXPECT_TRUE(mixed.errors.contains("2 of 4 pictures failed")) << mixed.errors.toStdString();
    for (const char* name : {"  bad.png: ", "  cut.png: "})
        EXPECT_TRUE(mixed.errors.contains(QString::fromLatin1(name))) << name << ": " << mixed.errors.toStdString();
    for (const char* folder : {"good1", "good2"})
        for (const char* file : {"input.pgm", "output.png", "recipe.json"})
            EXPECT_TRUE(QFile::exists(Out(QStringLiteral("out/%1/%2").arg(folder, file)))) << folder << "/" << file;
    // isEmpty is also true for a folder that does not exist, so a failed picture may leave an
    // empty folder or none.
    for (const char* folder : {"bad", "cut", "notes"})
        EXPECT_TRUE(QDir(Out(QStringLiteral("out/%1").arg(folder))).isEmpty()) << folder << ": nothing of a failure";

    // Two pictures of one name without suffix each take the whole name.
    QDir().mkpath(Out("same"));
    // a.png and a.pgm would both want the folder a, and one would overwrite the other; b.png has
    // no rival and loses its suffix.
    WritePicture(Out("same/a.png"), 2);
    WritePicture(Out("same/a.pgm"), 3);
    WritePicture(Out("same/b.png"), 4);
    EXPECT_EQ(Render({"--render", "photo", "--batch", Out("same"), "--out", Out("sameout")}).exitCode, 0);
    // entryList sorts by name unless told otherwise, which is why a fixed list can be compared.
    EXPECT_EQ(QDir(Out("sameout")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList({"a.pgm", "a.png", "b"}));

    QDir().mkpath(Out("empty"));
    Write(Out("empty/readme.txt"), "no pictures here");
    struct Case {
        QStringList arguments;
        const char* message;
    };
    // Rows that are not about the folders still name usable ones, so that only the option in
    // question can be the reason for the refusal.
    const Case refused[] = {
        {{"--render", "photo", "--batch", Out("empty"), "--out", Out("o")}, "holds no pictures"},
        {{"--render", "photo", "--batch", Out("in"), "--out", Out("in/results")}, "is inside the --batch folder"},
        {{"--render", "photo", "--batch", Out("in"), "--out", Out("in")}, "is inside the --batch folder"},
        {{"--render", "photo", "--batch", Out("nosuch"), "--out", Out("o")}, "is no folder"},
        {{"--render", "pulse", "--batch", Out("in"), "--out", Out("o")}, "--batch needs --render photo"},
        {{"--render", "photo", "--batch", Out("in")}, "--out is missing"},
        {{"--render", "photo", "--photo", Out("cut.png"), "--batch", Out("in"), "--out", Out("o")},
         "--photo and --batch exclude each other"},
        {{"--render", "photo", "--batch", Out("in"), "--out", Out("o"), "--jobs", "0"}, "--jobs needs a whole number"},
        {{"--render", "photo", "--batch", Out("in"), "--out", Out("o"), "--annotate"}, "--annotate does not apply"},
        {{"--render", "pulse", "--out", Out("o"), "--jobs", "2"}, "--jobs needs --batch"},
    };
    for (const Case& c : refused) {
        const TOutcome outcome = Render(c.arguments);
        EXPECT_EQ(outcome.exitCode, 2) << c.message << ": " << outcome.errors.toStdString();
        EXPECT_TRUE(outcome.errors.contains(QString::fromLatin1(c.message))) << outcome.errors.toStdString();
        // The rows share the folder o, so one row that created it would also fail the rows after
        // it.
        EXPECT_FALSE(QDir(Out("o")).exists()) << c.message;
        EXPECT_FALSE(QDir(Out("in/results")).exists()) << c.message;
    }
}

// The same pictures give the same bytes at one job and at two, recipe.json
// too (no time in it), and a single --render of a picture, or its
// recipe.json replayed, gives that picture's bytes.
TEST_F(Batch, TheSameBytesWhateverTheJobsAndAsSingleRuns)
{
    // With the two unreadable files gone the batch can end with 0. The three pictures left have
    // sides of 48, 64 and 40; notes.txt stays and must not add a folder.
    QFile::remove(Out("in/bad.png"));
    QFile::remove(Out("in/cut.png"));
    WritePicture(Out("in/good3.png"), 11, 40);
    const QStringList options{"--render", "photo", "--reorder", "--filter", "lowpass:6", "--edge", "gauss",
                              "--save-data", "--db"};
    ASSERT_EQ(Render(options + QStringList{"--batch", Out("in"), "--out", Out("one"), "--jobs", "1"}).exitCode, 0);
    ASSERT_EQ(Render(options + QStringList{"--batch", Out("in"), "--out", Out("two"), "--jobs", "2"}).exitCode, 0);
    const std::map<QString, QByteArray> one = FilesUnder(Out("one"));
    EXPECT_EQ(one.size(), 3u * 13u);  // 6 of the run, 6 of the filter, recipe.json
    // Comparing the maps checks the names as well as the bytes. EXPECT_TRUE keeps a failure from
    // printing the content of 39 files.
    EXPECT_TRUE(one == FilesUnder(Out("two")));

    const QStringList single = options + QStringList{"--photo", Out("in/good2.pgm")};
    // The recipe is saved among the results, where a batch puts its own. alone/good2 lies as deep
    // as one/good2, so a path relative to the recipe is the same in both; at another depth
    // recipe.json could differ.
    ASSERT_EQ(Render(single + QStringList{"--out", Out("alone/good2"), "--save-recipe", Out("alone/good2/recipe.json")})
                  .exitCode,
              0);
    // --save-data is given beside the recipe, so that the data files are compared in the replay
    // too.
    ASSERT_EQ(Render({"--recipe", Out("one/good2/recipe.json"), "--out", Out("again/good2"), "--save-data"}).exitCode, 0);
    const std::map<QString, QByteArray> alone = FilesUnder(Out("alone/good2"));
    // at throws for a name the batch did not write, so an extra file fails the test. The count
    // after the loop catches a missing one.
    for (const auto& [name, bytes] : alone) EXPECT_EQ(bytes, one.at("good2/" + name)) << name.toStdString();
    EXPECT_EQ(alone.size(), 13u);
    for (const auto& [name, bytes] : FilesUnder(Out("again/good2")))
        EXPECT_EQ(bytes, one.at("good2/" + name)) << "replayed: " << name.toStdString();
}

}  // namespace
