// The program's command line: --render and its options, --help, --version.
#pragma once

#include <QCommandLineParser>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "core/display/Annotated.h"
#include "core/run/DemoCore.h"
#include "core/filters/FilterFiles.h"
#include "core/files/SavedFile.h"

// What --annotate leaves to draw: the finished demo, its folder and the
// other results, written but not yet committed: annotated.png joins them,
// and all take their names together.
// annotated.png draws text, which needs a QGuiApplication; one made before
// the run would change the resolution written into the other pictures, so it
// is drawn afterwards (WriteAnnotation).
struct TPendingAnnotation {
    std::unique_ptr<TDemoCore> demo;
    QString folder;
    TShownOutput output;  // made before the run's values went
    std::unique_ptr<TSavedFiles> files;
};

// The picture to open when the program was started with one argument that
// is not an option (`FFT_Demo_KEP FILE`); empty otherwise.
QString PictureArgument(int argc, char* argv[]);

// `FFT_Demo_KEP FILE [OPTIONS]`: the window on that picture, with the view
// options the window has controls for, before or after the file:
// --reorder, --invfft, --log, --hide-phase, --show KIND, --colormap NAME.
struct TWindowStart {
    QString picture;
    bool reorder = false;
    bool invFFT = false;
    bool log = false;
    bool decibel = false;
    bool hidePhase = false;
    TOutputKind kind = okModule;
    TColourMap colourMap = TColourMap::Grey;
    // Given only when the arguments name them; else the window's own.
    std::optional<TNormalisation> normalisation;
    std::optional<TCalibration> calibration;
};
// None when the arguments are anything else (no file, two files, --render,
// an option the window does not take, a value it does not know): then
// RunRenderCommand says what is wrong.
std::optional<TWindowStart> WindowStartArguments(int argc, char* argv[]);

// True when the program was started with other arguments; then it runs
// RunRenderCommand instead of opening the window.
bool HasCommandLine(int argc, char* argv[]);

// Parses the arguments (argv[0] the program) and renders the demo into
// files; a QCoreApplication must exist. Returns the exit code:
// 0 done, 1 the demo failed or its files could not be written (the message
// on stderr, as the window would show it), 2 bad arguments.
// With --annotate and success, `annotation` takes the demo.
int RunRenderCommand(int argc, char* argv[], TPendingAnnotation* annotation = nullptr);

// Writes the folder's annotated.png and commits it with the other results;
// needs a QGuiApplication. Returns the exit code as RunRenderCommand does (1
// when they cannot be written; then none is).
int WriteAnnotation(TPendingAnnotation& annotation);

// The headless program's output is its own messages: Qt's warnings (a
// reader's, the platform's) would come before them and say less.
void KeepQtWarningsQuiet();
