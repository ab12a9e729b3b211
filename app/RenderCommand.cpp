/*
 * Decides from the arguments whether the program was given a command line, and if so runs one demo
 * without a window. HasCommandLine relies on PictureArgument to tell a lone file name from other
 * arguments. RunRenderCommand parses and checks everything before it starts the demo, so bad
 * arguments return 2 with no demo run. It needs the QCoreApplication to exist already, because the
 * parser works on that instance.
 */
#include "RenderCommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QMap>
#include <cstdio>
#include <exception>

#include "core/ErrorText.h"
#include "core/RenderFiles.h"

namespace {

const QMap<QString, TDemoKind> cDemos{{QStringLiteral("pulse"), TDemoKind::Pulse},
                                      {QStringLiteral("square"), TDemoKind::Square},
                                      {QStringLiteral("photo"), TDemoKind::Photograph}};
const QMap<QString, TOutputKind> cShows{{QStringLiteral("module"), okModule},
                                        {QStringLiteral("phase"), okPhase},
                                        {QStringLiteral("real"), okReal},
                                        {QStringLiteral("imag"), okImag}};

void PrintLine(const QString& text)
{
    // The text goes in as an argument, not as the format, so a percent sign in a file name is
    // printed as it is.
    std::fprintf(stderr, "%s\n", qPrintable(text));
}

int UsageError(const QString& text)
{
    // Both values are filled in by one arg call, so a %1 inside the user's text isn't replaced in
    // turn.
    PrintLine(QStringLiteral("%1: %2 (see --help)").arg(QCoreApplication::applicationName(), text));
    return 2;
}

}  // namespace

QString PictureArgument(int argc, char* argv[])
{
    // The count is tested first, so argv[1] is read only when it exists. One argument "cat.png" is
    // returned, while "--help", an empty argument or two arguments give an empty string.
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') return {};
    return QString::fromLocal8Bit(argv[1]);
}

bool HasCommandLine(int argc, char* argv[])
{
    // With "cat.png" alone this is false; with "--help", or with "cat.png" and one more argument,
    // it is true. No arguments at all is false too.
    return argc > 1 && PictureArgument(argc, argv).isEmpty();
}

int RunRenderCommand()
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "FFT demonstration. Without arguments it opens its window; `FFT_Demo_KEP FILE` opens it on\n"
        "that picture. With --render it runs one demo as the window would and writes\n"
        "DIR/input.pgm, DIR/output.pgm (the image bytes) and\n"
        "DIR/input.png, DIR/output.png (the images as shown). Exit code 1 when the demo fails,\n"
        "with the window's error message on stderr; 2 for bad arguments."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption render(QStringLiteral("render"), QStringLiteral("The demo: pulse, square or photo."),
                                    QStringLiteral("DEMO"));
    const QCommandLineOption size(QStringLiteral("size"), QStringLiteral("Pulse size text (default 8)."),
                                  QStringLiteral("TEXT"), QStringLiteral("8"));
    const QCommandLineOption reorder(QStringLiteral("reorder"), QStringLiteral("Tick \"Reorder\"."));
    const QCommandLineOption invFFT(QStringLiteral("invfft"), QStringLiteral("Tick \"InvFFT\"."));
    const QCommandLineOption show(QStringLiteral("show"),
                                  QStringLiteral("Output shown: module, phase, real or imag (default module)."),
                                  QStringLiteral("KIND"), QStringLiteral("module"));
    const QCommandLineOption photo(
        QStringLiteral("photo"),
        QStringLiteral("A picture of any size and format for the photo demo, as File > Open takes it\n"
                       "(default: vobix.bmp in the current folder, which must be a 256 x 256 BMP)."),
        QStringLiteral("FILE"));
    const QCommandLineOption log(QStringLiteral("log"), QStringLiteral("Show the modulus as log(1 + |X|)."));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Folder for the files."),
                                 QStringLiteral("DIR"));
    parser.addOptions({render, size, reorder, invFFT, show, log, photo, out});
    parser.process(*QCoreApplication::instance());  // --help, --version and unknown options end here

    if (!parser.positionalArguments().isEmpty())
        return UsageError(QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));
    // Tested before the demo's name is looked up, so that a missing option gets its own message
    // instead of an unknown demo with an empty name.
    if (!parser.isSet(render)) return UsageError(QStringLiteral("--render is missing"));
    // QMap::value returns a default value for an unknown key, so the contains tests here and for
    // the output kind must come before the value calls below.
    if (!cDemos.contains(parser.value(render)))
        return UsageError(QStringLiteral("unknown demo \"%1\"").arg(parser.value(render)));
    if (!cShows.contains(parser.value(show)))
        return UsageError(QStringLiteral("unknown output kind \"%1\"").arg(parser.value(show)));
    if (!parser.isSet(out)) return UsageError(QStringLiteral("--out is missing"));

    THeadlessDemo demo;
    // Handed on as text, without a check here; when the option is absent the parser supplies its
    // default, "8".
    demo.Options.sizeText = parser.value(size);
    demo.Options.reorder = parser.isSet(reorder);
    demo.Options.invFFT = parser.isSet(invFFT);
    demo.Options.kind = cShows.value(parser.value(show));
    demo.Options.logScale = parser.isSet(log);
    // Set only when the option was given, so without it the demo keeps the OpenedPicture it was
    // constructed with.
    if (parser.isSet(photo)) demo.OpenedPicture = parser.value(photo);
    try {
        RenderDemo(cDemos.value(parser.value(render)), demo, parser.value(out));
    } catch (const std::exception& error) {
        PrintLine(MessageForErrorBox(QString::fromStdString(error.what())));
        return 1;
    }
    return 0;
}
