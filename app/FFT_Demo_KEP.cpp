// Program module FFT_Demo_KEP: opens the demo window (on a picture when
// started with one file name), or renders a demo into files when started
// with options (see --help).
#include <QApplication>
#include <QGuiApplication>
#include <csignal>
#include <memory>

#include "cli/RenderCommand.h"
#include "UnitMain_KEP.h"
#include "core/run/ProcessSettings.h"

int main(int argc, char* argv[])
{
    // Pictures of 16 bits per channel decode to 8 bytes a pixel: the demo's
    // largest pictures need more than Qt's default allocation limit.
    UsePictureDecodeLimit();
    // Demo runs free and allocate arrays of up to hundreds of MB one after
    // another: kept for reuse, they need not be faulted in again.
    KeepFreedMemoryForTheNextRun();
    // A write past a file size limit (ulimit -f) fails with EFBIG and is
    // reported as a full disk would be, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::optional<TWindowStart> start = WindowStartArguments(argc, argv);
    if (argc > 1 && !start) {
        TPendingAnnotation annotation;
        int exitCode = 0;
        KeepQtWarningsQuiet();
        {
            QCoreApplication app(argc, argv);
            QCoreApplication::setApplicationVersion(QStringLiteral(FFT_DEMO_VERSION));
            exitCode = RunRenderCommand(argc, argv, &annotation);
        }
        if (exitCode != 0 || !annotation.demo) return exitCode;
        // Text needs a GUI application, made only now (see TPendingAnnotation);
        // it draws into a picture, so the offscreen platform serves without a display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return WriteAnnotation(annotation);
    }
    // The application's title, shown on error boxes, is the executable's name.
    QApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(FFT_DEMO_VERSION));
    const auto window = std::make_unique<TForm1>();
    Form1 = window.get();
    Form1->show();
    if (start) Form1->StartWith(*start);
    return QApplication::exec();
}
