// The program's headless mode, run as a user would run it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <map>

#include "BmpFiles.h"
#include "PictureFiles.h"
#include "DemoUnderTest.h"
#include "ProgramUnderTest.h"
#include "core/files/RenderFiles.h"
#include "core/display/DisplayMapping.h"

namespace {

// Runs the executable in a temporary folder and checks its exit code, its messages and the files
// it leaves. Where a run succeeds, the expected pixels mostly come from the same demo run in the
// test through TDemoUnderTest, with settings written to match the arguments. Exit code 1 stands
// for a demo, picture or write that failed and 2 for a refused command line, and refused runs must
// leave no output folder or changed file. Later tests cover memory contents, failed writes and
// file names that are not UTF-8.
class RenderCommand : public ProgramUnderTest {};

// Keeps a missing file apart from an empty one, which Read of the fixture both gives as an empty
// array.
struct RunResultBytes {
    bool found;
    QByteArray bytes;
};

// A file named by bytes that need not be UTF-8.
RunResultBytes ReadRaw(const QByteArray& name)
{
    // fopen takes the bytes of the name as they are, where QFile would encode a QString first.
    std::FILE* file = std::fopen(name.constData(), "rb");
    if (file == nullptr) return {false, {}};
    QByteArray bytes;
    char buffer[4096];
    // Only the n bytes just read are appended, as the last block is mostly short: 5000 bytes
    // arrive as 4096 and then 904. A count of 0 ends the loop.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, static_cast<qsizetype>(n));
    std::fclose(file);
    return {true, bytes};
}

TEST_F(RenderCommand, WritesBothSurfacesAsTheDemoLeavesThem)
{
    // Needed by the photo case alone, which is given no --photo and so looks for this name in the
    // working folder.
    WriteFile(dir.filePath(QStringLiteral("vobix.bmp")), BmpBytes(GreyPatternContent()));
    struct Case {
        QStringList arguments;
        // The demo is held as a member pointer, so that one loop can run any of them on a fresh
        // object.
        void (TDemoUnderTest::*run)();
        TRunSettings options;
    };
    // Empty settings stand for a command line without options. Where others are set, "8" is the
    // size the program must use when --size is not given.
    const Case cases[] = {
        {{"--render", "pulse"}, &TDemoUnderTest::RunPulseDemo, {}},
        {{"--render", "pulse", "--size", "20", "--reorder", "--invfft", "--show", "real"},
         &TDemoUnderTest::RunPulseDemo,
         ControlSettings("20", true, true, okReal)},
        {{"--render", "square", "--show", "phase", "--reorder"}, &TDemoUnderTest::RunSquareDemo, ControlSettings("8", true, false, okPhase)},
        {{"--render", "photo", "--show", "imag"}, &TDemoUnderTest::RunPhotographDemo, ControlSettings("8", false, false, okImag)},
    };
    for (const Case& c : cases) {
        const Result result = Run(c.arguments + QStringList{"--out", "out"});
        ASSERT_EQ(result.exitCode, 0) << c.arguments.join(' ').toStdString() << ": " << result.errors.toStdString();
        TDemoUnderTest expected;
        expected.Options = c.options;
        expected.PhotographFile = dir.filePath(QStringLiteral("vobix.bmp"));
        (expected.*c.run)();
        // The PGM files are compared whole, header included. The PNG files are compared as pixels,
        // so that their compression and stored format do not matter.
        EXPECT_EQ(Read(QStringLiteral("out/input.pgm")), Pgm(expected.InputImage())) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(Read(QStringLiteral("out/output.pgm")), Pgm(expected.OutputImage())) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(QImage(dir.filePath(QStringLiteral("out/output.png"))).convertToFormat(QImage::Format_RGB32),
                  expected.Image2Bitmap().Picture().convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(QImage(dir.filePath(QStringLiteral("out/input.png"))).convertToFormat(QImage::Format_RGB32),
                  expected.Image1Bitmap().Picture().convertToFormat(QImage::Format_RGB32));
    }
}

// --photo FILE runs the photo demo on any picture, as the window's File > Open.
TEST_F(RenderCommand, PhotoTakesAnyPictureAndLogScalesTheModulus)
{
    // Wider than high and in colour, so the run has to cut out a square and turn it into grey. PNG
    // keeps the pixels without loss.
    const QImage picture = ColourPicture(300, 200, [](int x, int y) { return qRgb(x & 0xFF, y, (x * y) & 0xFF); });
    SavePicture(picture, dir.filePath("mine.png"));
    struct Case {
        QStringList arguments;
        void (TDemoUnderTest::*run)();
        TRunSettings options;
        // Empty for the built-in demos. It then leaves OpenedPicture unset and selects the
        // expected size below.
        QString picture;
    };
    const Case cases[] = {
        {{"--render", "photo", "--photo", "mine.png"}, &TDemoUnderTest::RunPhotographDemo, {}, "mine.png"},
        {{"--render", "photo", "--photo", "mine.png", "--log", "--reorder"},
         &TDemoUnderTest::RunPhotographDemo,
         ControlSettings("8", true, false, okModule, true),
         "mine.png"},
        {{"--render", "square", "--log"}, &TDemoUnderTest::RunSquareDemo, ControlSettings("8", false, false, okModule, true), ""},
        {{"--render", "pulse", "--log", "--reorder"}, &TDemoUnderTest::RunPulseDemo, ControlSettings("8", true, false, okModule, true), ""},
    };
    for (const Case& c : cases) {
        const Result result = Run(c.arguments + QStringList{"--out", "out"});
        ASSERT_EQ(result.exitCode, 0) << c.arguments.join(' ').toStdString() << ": " << result.errors.toStdString();
        TDemoUnderTest expected;
        expected.Options = c.options;
        // Set before the run and only for a picture of the user's, as the program does with
        // --photo.
        if (!c.picture.isEmpty()) expected.OpenedPicture = dir.filePath(c.picture);
        (expected.*c.run)();
        EXPECT_EQ(Read(QStringLiteral("out/input.pgm")), Pgm(expected.InputImage())) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(Read(QStringLiteral("out/output.pgm")), Pgm(expected.OutputImage())) << c.arguments.join(' ').toStdString();
        // A picture's results are the square transformed, 200 x 200 of the 300 x 200 picture,
        // as filtered.png is; the built-in demos keep their 256 x 256 surfaces.
        const int side = c.picture.isEmpty() ? 256 : 200;
        // With the picture the square's side is the shorter one, min(300, 200) = 200, and all four
        // files must have it.
        for (const char* name : {"out/input.png", "out/output.png", "out/input.pgm", "out/output.pgm"})
            EXPECT_EQ(QImage(dir.filePath(QLatin1String(name))).size(), QSize(side, side)) << name;
    }
}

// Covers three ways to fail: content in no known format, a file that ends too soon and a size
// beyond the limit.
TEST_F(RenderCommand, ABadPictureIsRefusedWithAClearMessage)
{
    WriteFile(dir.filePath("text.png"), QByteArray("not a picture"));
    // The header still promises the whole picture, but only the first 3000 bytes follow it to
    // disk.
    WriteFile(dir.filePath("short.bmp"), BmpBytes(GreyPatternContent()).left(3000));
    TBmpContent huge = GreyPatternContent();
    // The product is 10000000000 pixels, far more than a 32-bit int can hold, so the limit must
    // also withstand a product that would overflow.
    huge.width = huge.height = 100000;
    WriteFile(dir.filePath("huge.bmp"), BmpBytes(huge));
    const std::pair<QString, QString> cases[] = {
        {"text.png", "cannot be read: not a picture in a format this program reads."},
        {"short.bmp", "cannot be read: the file is cut short."},
        {"huge.bmp", "is 100000 x 100000 pixels, too large"},
    };
    // The file is passed by its bare name, yet the message must give the full path.
    for (const auto& [file, message] : cases) {
        const Result result = Run({"--render", "photo", "--photo", file, "--out", "out"});
        EXPECT_EQ(result.exitCode, 1) << file.toStdString();
        EXPECT_TRUE(result.errors.startsWith(QStringLiteral("Picture \"%1\" ").arg(dir.filePath(file))))
            << result.errors.toStdString();
        EXPECT_TRUE(result.errors.contains(message)) << result.errors.toStdString();
        // The picture has to be read before the output folder is made, or a refusal would leave an
        // empty folder behind.
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out"))));
    }
}

TEST_F(RenderCommand, AFlatPictureOutputIsWrittenAndSaidOnStderr)
{
    // The transform of a single value is that value, so grey 60 gives modulus 60 and there is no
    // range to stretch.
    SavePicture(ColourPicture(1, 1, [](int, int) { return qRgb(60, 60, 60); }), dir.filePath("dot.png"));
    const Result result = Run({"--render", "photo", "--photo", "dot.png", "--out", "out"});
    EXPECT_EQ(result.exitCode, 0);
    // Text on stderr does not mean failure here: the exit code stays 0 and the files are written.
    EXPECT_EQ(result.errors, "FFT_Demo_KEP: every value shown is 60, so the output is flat grey");
    // One pixel transformed, one value shown and written.
    EXPECT_EQ(Read("out/output.pgm"), QByteArray("P5\n1 1\n255\n") + QByteArray(1, char(cFlatGrey)));
}

TEST_F(RenderCommand, ADemoErrorPrintsTheWindowsMessageAndWritesNothing)
{
    // No vobix.bmp is written in this test, so the plain photo case fails on the missing file.
    // Relative names come back as full paths.
    const std::pair<QStringList, QString> cases[] = {
        {{"--render", "pulse", "--size", "abc"}, "'abc' is not a valid integer value."},
        {{"--render", "square", "--size", "300"}, "Pulse size is out of range [2,255]."},
        {{"--render", "photo"},
         QStringLiteral("Cannot open file \"%1\". No such file or directory.").arg(dir.filePath("vobix.bmp"))},
        {{"--render", "photo", "--photo", "elsewhere/x.bmp"},
         QStringLiteral("Cannot open file \"%1\". No such file or directory.").arg(dir.filePath("elsewhere/x.bmp"))},
    };
    for (const auto& [arguments, message] : cases) {
        const Result result = Run(arguments + QStringList{"--out", "out"});
        EXPECT_EQ(result.exitCode, 1) << arguments.join(' ').toStdString();
        // Compared whole, so these messages must not carry the "FFT_Demo_KEP: " prefix that usage
        // errors have.
        EXPECT_EQ(result.errors, message);
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out"))));
    }
}

TEST_F(RenderCommand, BadArgumentsAreUsageErrorsNamingWhatIsWrong)
{
    // Where an option lacks its value, it stands last and only its name is looked for, as the rest
    // of the wording is left open.
    const std::pair<QStringList, QString> cases[] = {
        {{"--render", "pulse"}, "--out is missing"},
        {{"--out", "x"}, "--render is missing"},
        {{"--render", "circle", "--out", "x"}, "unknown demo \"circle\""},
        {{"--render", "pulse", "--show", "all", "--out", "x"}, "unknown output kind \"all\""},
        {{"--render", "pulse", "--out", "x", "extra"}, "unexpected argument \"extra\""},
        {{"--colour"}, "colour"},
        {{"--render"}, "render"},
        {{"--render", "photo", "--out", "x", "--photo"}, "photo"},
        {{"--render", "pulse", "--out"}, "out"},
        {{"--render", "pulse", "--out", "x", "--size"}, "size"},
        {{"--render", "photo", "--out", "x", "--photo", ""}, "--photo needs a file name"},
        {{"--render", "photo", "--out", ""}, "--out needs a folder name"},
        {{"one.png", "two.png"}, "one picture at a time: \"two.png\" is one too many"},
    };
    for (const auto& [arguments, named] : cases) {
        // Run waits without a time limit, so a command line that opened the window instead of
        // being refused would hang the test.
        const Result result = Run(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(result.errors.startsWith("FFT_Demo_KEP: ")) << result.errors.toStdString();
        EXPECT_TRUE(result.errors.contains(named)) << result.errors.toStdString();
    }
    // Must come before the last run of this test, which succeeds and makes the folder x.
    EXPECT_FALSE(QFile::exists(dir.filePath("x")));
    for (const char* option : {"--help", "--version"}) EXPECT_EQ(Run({option}).exitCode, 0) << option;
    // Modulus is the quantity's name; module, the specified radio button's caption, stays.
    EXPECT_EQ(Run({"--render", "square", "--show", "modulus", "--out", "x"}).exitCode, 0);
}

// --help is wrapped at the words to a terminal's 80 columns, not broken mid-sentence.
TEST_F(RenderCommand, HelpFitsEightyColumns)
{
    // Started directly because Run keeps only stderr, and the help goes to stdout.
    QProcess program;
    program.start(QStringLiteral(FFT_DEMO_EXECUTABLE), {"--help"});
    ASSERT_TRUE(program.waitForFinished(-1));
    const QStringList lines = QString::fromLocal8Bit(program.readAllStandardOutput()).split(u'\n');
    // Without this, empty output would pass the loop below.
    ASSERT_GT(lines.size(), 20);
    for (const QString& line : lines) EXPECT_LE(line.size(), 80) << line.toStdString();
}

// Pictures whose readers leave pixels unset give the same bytes whatever the
// memory held before (glibc fills freed and fresh memory with the byte
// MALLOC_PERTURB_ names).
TEST_F(RenderCommand, APictureGivesTheSameBytesWhateverTheMemoryHeld)
{
    // The names are joined to the corpus folder, so these pictures are read in place and not
    // copied.
    for (const char* name : {"bmp_64_rle8_skips.bmp", "bmp_64_rle4_ends_early.bmp", "bmp_16_pixels_inside_palette.bmp",
                             "png_32_rgb16_trns.png", "gif_40x30.gif"}) {
        const QString picture = QStringLiteral(FFT_CORPUS_DIR "/%1").arg(QLatin1String(name));
        QByteArray first;
        // 0 leaves the filling off. 85 and 170 are the bits 01010101 and 10101010, so every bit of
        // a byte left unset would differ between those two runs.
        for (const char* perturb : {"0", "85", "170"}) {
            const Result result = Run({"--render", "photo", "--photo", picture, "--out", "out"},
                                      {QStringLiteral("MALLOC_PERTURB_=%1").arg(QLatin1String(perturb))});
            ASSERT_EQ(result.exitCode, 0) << name << ": " << result.errors.toStdString();
            const QByteArray input = Read(QStringLiteral("out/input.pgm"));
            // The first run sets the reference, and the later ones must repeat it byte for byte.
            if (first.isEmpty()) first = input;
            EXPECT_EQ(input, first) << name << " with MALLOC_PERTURB_=" << perturb;
        }
    }
}

// The picture is given by its full path and the folder as ".", so the program must see that two
// spellings lead to one file.
TEST_F(RenderCommand, ThePictureReadIsNeverOverwritten)
{
    const QImage picture = ColourPicture(40, 30, [](int x, int y) { return qRgb(x * 5, y * 7, 9); });
    // One name from each kind of result, PNG and PGM, and from each surface.
    for (const QString& name : {QStringLiteral("input.png"), QStringLiteral("output.pgm")}) {
        const QString path = SavePicture(picture, dir.filePath(name));
        const QByteArray before = Read(name);
        const Result result = Run({"--render", "photo", "--photo", path, "--out", "."});
        EXPECT_EQ(result.exitCode, 2) << name.toStdString();
        // The two-argument arg fills both places in one pass, so a "%2" inside the path would not
        // be replaced.
        EXPECT_EQ(result.errors, QStringLiteral("FFT_Demo_KEP: the picture \"%1\" would be overwritten by the result "
                                                "%2: choose another folder for --out (see --help)")
                                     .arg(path, name));
        EXPECT_EQ(Read(name), before);
        // Leaves the folder to the next name's picture alone.
        QFile::remove(path);
    }
}

// A write that fails half-way (here the file size limit, as a full disk
// would) is an error, and the results written before stay as they were.
TEST_F(RenderCommand, AFailedWriteIsAnErrorAndLeavesNoPartOfAFile)
{
    // Fills the folder with good results first, so that there is something a failed run could
    // damage.
    ASSERT_EQ(Run({"--render", "square", "--out", "out"}).exitCode, 0);
    const QStringList names{"input.pgm", "output.pgm", "input.png", "output.png"};
    std::map<QString, QByteArray> before;
    // The second run uses another size and --reorder, so a file it did replace would not match the
    // bytes kept here.
    for (const QString& name : names) before[name] = Read("out/" + name);

    // Ignored, SIGXFSZ stays ignored across exec and a write past the limit fails.
    const Result result =
        RunInShell(QStringLiteral("trap '' XFSZ; ulimit -f 16; exec \"$0\" \"$@\""),
                   {"--render", "square", "--size", "20", "--reorder", "--out", "out"});
    // POSIX counts ulimit -f in blocks of 512 bytes, so 16 allows 8192, while a 256 x 256 PGM
    // takes 15 + 65536 = 65551. exec puts the program in the shell's place, so this is the
    // program's own exit code.
    EXPECT_EQ(result.exitCode, 1) << result.errors.toStdString();
    // Ends at the slash, as it is left open which of the results fails first.
    EXPECT_TRUE(result.errors.startsWith(QStringLiteral("Cannot create file \"%1/").arg(dir.filePath("out"))))
        << result.errors.toStdString();
    for (const QString& name : names) EXPECT_EQ(Read("out/" + name), before[name]) << name.toStdString();
    // Catches a temporary or half-written file left beside the results. entryList sorts by name,
    // hence an order other than that of names.
    EXPECT_EQ(QDir(dir.filePath("out")).entryList(QDir::Files), (QStringList{"input.pgm", "input.png", "output.pgm",
                                                                             "output.png"}));
}

// Qt spells file names in UTF-8; names in other bytes open and write all the same.
TEST_F(RenderCommand, FileNamesThatAreNotUtf8OpenAndWrite)
{
    // Saved under a plain name first and copied by the shell, because a QString argument would be
    // encoded as UTF-8 and could not carry the lone byte. The doubled backslash leaves \351 for
    // printf to turn into that byte.
    const QString picture = SavePicture(ColourPicture(40, 30, [](int x, int y) { return qRgb(x * 5, y * 7, 9); }),
                                        dir.filePath("plain.png"));
    // "\351" is e acute in Latin-1, and no UTF-8 sequence.
    const Result result = RunInShell(
        QStringLiteral("cp plain.png \"$(printf '\\351t\\351.png')\" && "
                       "exec \"$0\" --render photo --photo \"$(printf '\\351t\\351.png')\" --out \"$(printf 'r\\351sultats')\""),
        {});
    ASSERT_EQ(result.exitCode, 0) << result.errors.toStdString();
    // The same pixels under an ordinary name give the bytes to expect.
    const Result plain = Run({"--render", "photo", "--photo", picture, "--out", "plain"});
    ASSERT_EQ(plain.exitCode, 0);
    // An octal escape has at most three digits, so the letters after \351 stay letters.
    const RunResultBytes latin1 = ReadRaw(dir.path().toUtf8() + "/r\351sultats/input.pgm");
    EXPECT_TRUE(latin1.found);
    EXPECT_EQ(latin1.bytes, Read("plain/input.pgm"));
    // QTemporaryDir cannot spell these names to remove them.
    const QByteArray folder = dir.path().toUtf8() + "/r\351sultats";
    // The files go first, since remove deletes a folder only when it is empty.
    for (const QString& name : RenderedFileNames()) std::remove((folder + "/" + name.toLatin1()).constData());
    std::remove(folder.constData());
    std::remove((dir.path().toUtf8() + "/\351t\351.png").constData());
}

}  // namespace
